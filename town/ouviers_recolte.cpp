/*
 * Shows a number the server holds on a slider and sends back the one the player picks. Polling and
 * Valider each build an address and run it through ouviersrecolte, which adds "&nom=", posts it
 * and hands a successful reply to appliquer. Replies and the player's moves meet in choixJoueur_:
 * Onchanges raises it, Valider clears it, and appliquer reads it to decide whether the slider
 * keeps its number or takes the server's. buildOuviersRecolte makes the tree and ties the
 * component to its texts, slider and buttons.
 */
#include "town/ouviers_recolte.hpp"

#include <utility>

#include "common/fermeture_cadeau.hpp"
#include "common/champs.hpp"
#include "common/rafraichissement.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "shell/panneaux.hpp"

namespace town {

namespace {
constexpr const char* kChemin = "/territoire/ouviersrecolte?id=";
}

void OuviersRecolte::update() {
    // A poll's address has no "&value=", so it reads the server's number without sending the one
    // on the slider.
    if (common::echeance(time(), temps, kIntervalle)) startRoutine(ouviersrecolte(adresse(), noms));
}

std::string OuviersRecolte::adresse() const {
    return common::RequeteServeur(*this, kChemin).valeur(common::lire(accueillogin)).adresse();
}

void OuviersRecolte::Valider() {
    if (!mainSlider) return;
    const std::string url = common::RequeteServeur(*this, kChemin)
                                .valeur(common::lire(accueillogin))
                                .litteral("&value=")
                                .valeur(mainSlider->value())
                                .adresse();
    // Sent: the next reply shows the server's number.
    choixJoueur_ = false;
    startRoutine(ouviersrecolte(url, noms));
}

void OuviersRecolte::Onchanges() {
    if (!mainSlider) return;
    choixJoueur_ = true;
    if (NombresText)
        NombresText->text = common::texteFlottant(mainSlider->value()) + " /" +
                            common::texteFlottant(mainSlider->maxValue);
}

void OuviersRecolte::fermerZimor() {
    common::afficher(MessageSuccessPanel, false);
}

void OuviersRecolte::DestroyScriptInstance() {
    common::fermer(*this);
}

engine::Routine OuviersRecolte::ouviersrecolte(std::string url, std::string nom) {
    // Keeps the opener's kind for the later requests; polls and Valider pass a copy of noms, so
    // storing it back changes nothing.
    noms = std::move(nom);
    engine::HttpRequest requete = common::RequeteServeur::prolonger(url).litteral("&nom=").valeur(noms).post();
    engine::HttpResult resultat = co_await engine::send(requete);
    if (!common::reussi(*this, resultat)) co_return;
    appliquer(common::ReponseServeur(std::move(resultat.text)));
}

void OuviersRecolte::appliquer(const common::ReponseServeur& reponse) {
    Tableau = reponse;
    const float maximum = reponse["maxivalue"].flottant();
    const float valeur = reponse["value"].flottant();
    // The player's unsent number stays while the server offers the same range.
    const bool garder = choixJoueur_ && recu_ && maximum == maximum_;
    // Updated after garder, which compares with the previous maximum. On the first reply recu_ is
    // still false, so a maximum of 0 does not pass for an unchanged one although maximum_ starts
    // at 0.
    recu_ = true;
    maximum_ = maximum;
    float montre = valeur;
    if (engine::Slider* s = mainSlider.get()) {
        s->maxValue = maximum;
        // Setting it without notification keeps Onchanges from running and marking the server's
        // number as the player's choice. With 20 unsent and the server at 10, a maximum still at
        // 50 keeps 20; a maximum now at 60 shows 10.
        s->setValueWithoutNotify(garder ? s->value() : valeur);
        s->minValue = 0;
        if (garder) montre = s->value();
    }
    if (!garder) choixJoueur_ = false;
    if (NombresText)
        NombresText->text =
            " " + common::texteFlottant(montre) + " / " + common::texteFlottant(maximum);
    const std::string succes = reponse["message"]["messageSuccess"].texte();
    // Without a success message the panel is left alone, so a poll does not close one still being
    // read.
    if (succes.empty()) return;
    common::afficher(MessageSuccessPanel, true);
    if (MessageSuccessTexts) MessageSuccessTexts->text = succes;
}

OuviersRecoltePrefab buildOuviersRecolte(engine::Scene& scene, engine::Object& parent) {
    namespace ui = engine::ui;
    engine::Object& racine =
        ui::panel(scene, parent, "OuviersRecolte", ui::at(0, 0, 560, 300)).object();
    auto& o = racine.addComponent<OuviersRecolte>();
    ui::text(scene, racine, "Titre", ui::top(40, -12), "Ouvrières à la récolte", 20).alignment =
        engine::TextAnchor::MiddleCenter;
    engine::Slider& curseur = ui::slider(scene, racine, "mainSlider", ui::at(0, 20, 420, 30), 0, 0);
    curseur.wholeNumbers = true;
    o.mainSlider = curseur;
    // The component is given its slider first, since Onchanges does nothing without mainSlider.
    curseur.onValueChanged.addListener(ui::callOnChange(o, &OuviersRecolte::Onchanges));
    engine::Text& nombres = ui::text(scene, racine, "NombresText", ui::at(0, 70, 300, 30), "", 18);
    nombres.alignment = engine::TextAnchor::MiddleCenter;
    o.NombresText = nombres;
    ui::button(scene, racine, "Valider", "Valider", ui::corner({0.5f, 0}, 0, 20, 220, 48),
               ui::call(o, &OuviersRecolte::Valider));
    shell::boutonFermer(scene, racine, "DestroyScriptInstance", "X",
                        ui::corner({1, 1}, -8, -8, 40, 40),
                        ui::call(o, &OuviersRecolte::DestroyScriptInstance));
    shell::PanneauMessage message = shell::creerPanneauMessage(scene, racine);
    if (auto* rt = engine::rectOf(*message.panel)) rt->setSizeDelta({520, 180});
    o.MessageSuccessPanel = message.panel;
    o.MessageSuccessTexts = message.texte;
    return {racine, o};
}

}  // namespace town
