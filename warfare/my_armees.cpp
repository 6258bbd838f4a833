/*
 * Moves troops of one kind between two places, with a slider for how many. ListeMonArmee is the
 * one way to the server, for the opening, the periodic refresh and the move itself; it also
 * records the kind in TypeSofas, so it must have run before the other methods can find a count.
 * The last reply stays in Tableau, which lets a change of origin adjust the slider without a new
 * request. Each good reply refreshes the place lists first and the slider after them, since the
 * slider's limit depends on the chosen origin.
 */
#include "warfare/my_armees.hpp"

#include <utility>
#include <vector>

#include "common/fermeture_cadeau.hpp"
#include "common/champs.hpp"
#include "common/libelles_serveur.hpp"
#include "common/lieux_troupes.hpp"
#include "common/messages_statut.hpp"
#include "common/rafraichissement.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "shell/panneaux.hpp"
#include "shell/zone_ecrans.hpp"

namespace warfare {

namespace {
// Refresh and move share this path; the "&move" part is what makes a request a move.
constexpr const char* kChemin = "/myarmy/deplacement?id=";
// A shade lighter than the unit detail it opens over.
constexpr glm::vec4 kFondDeplacement{0.24f, 0.2f, 0.15f, 1.0f};
}  // namespace

// ---- lifecycle ----

void MyArmees::start() {
    // The opening request went out from the unit detail before this step,
    // without the overlay; the move's requests show it.
    test = true;
}

void MyArmees::update() {
    // Repeats the request for the kind now shown, without the move part, so a refresh does not
    // send the troops again.
    if (common::echeance(time(), temps, test, kIntervalle))
        startRoutine(ListeMonArmee(adresse(), TypeSofas));
}

std::string MyArmees::adresse() const {
    return common::RequeteServeur(*this, kChemin).valeur(common::lire(myarmylogin)).adresse();
}

bool MyArmees::compteA(int origine, float& compte) const {
    // An index that matches no place gives false and leaves `compte` untouched, so callers can
    // keep their own default.
    const common::LieuTroupes* lieu = common::lieuDeplacement(origine);
    if (!lieu) return false;
    // Counts are looked up by place first, then by kind of unit, in the last reply received.
    compte = Tableau[lieu->compte][TypeSofas].flottant();
    return true;
}

// ---- buttons ----

void MyArmees::BtnDeplacer() {
    test = true;
    // A widget that is not wired counts as 0, which in the two lists is the blank entry.
    const float nombre = DeplacementSlider ? DeplacementSlider->value() : 0.0f;
    const int origine = DeplacementDeLaDropdown ? DeplacementDeLaDropdown->value() : 0;
    const int destination = DeplacementVersDropdown ? DeplacementVersDropdown->value() : 0;
    // Origin and destination are sent as positions in the lists: the blank is 0, so the first
    // place is 1. ListeMonArmee still adds "&TypeSofa=" at the end, which is why the kind appears
    // twice in the final address.
    const std::string url = common::RequeteServeur(*this, kChemin)
                                .valeur(common::lire(myarmylogin))
                                .litteral("&move&nombre=")
                                .valeur(nombre)
                                .litteral("&type=")
                                .valeur(TypeSofas)
                                .litteral("&origine=")
                                .valeur(origine)
                                .litteral("&destination=")
                                .valeur(destination)
                                .adresse();
    startRoutine(ListeMonArmee(url, TypeSofas));
    temps = time();
}

// Runs when the origin changes. With the blank origin there is no count, and the slider keeps its
// former limit.
void MyArmees::Deplacement() {
    float compte = 0;
    if (!DeplacementSlider || !DeplacementDeLaDropdown ||
        !compteA(DeplacementDeLaDropdown->value(), compte))
        return;
    // The limit goes first, and the value is then set again so that the new limit applies to it:
    // 50 chosen at one place becomes 20 if the new origin holds 20.
    DeplacementSlider->maxValue = compte;
    DeplacementSlider->setValue(DeplacementSlider->value());
}

void MyArmees::Changeslider() {
    if (NbreSofasdeplaces && DeplacementSlider)
        NbreSofasdeplaces->text = common::texteFlottant(DeplacementSlider->value());
}

void MyArmees::FermerZimor() {
    common::afficher(MessageSuccessPanel, false);
}

void MyArmees::DestroyScriptInstance() {
    common::fermer(*this);
}

// ---- request ----

engine::Routine MyArmees::ListeMonArmee(std::string url, std::string cle) {
    // Recorded before the wait, so the timer and the counts already refer to this kind. Both
    // arguments are by value because callers pass TypeSofas itself, and the routine outlives their
    // local address.
    TypeSofas = cle;
    // Extends an address that already has its parameters, so the addition starts with "&" and not
    // "?".
    engine::HttpRequest requete = common::RequeteServeur::prolonger(url).litteral("&TypeSofa=").valeur(cle).post();
    engine::HttpResult resultat = co_await common::envoyer(requete, test, Chargement);
    // After a failure the lists, the slider and the last reply stay as they were.
    if (!common::reussi(*this, resultat)) co_return;
    appliquer(common::ReponseServeur(std::move(resultat.text)));
}

void MyArmees::appliquer(const common::ReponseServeur& reponse) {
    // Replaced first, because compteA reads the member further down and would otherwise give the
    // count of the previous reply.
    Tableau = reponse;
    const common::Valeur langue = Tableau["langue"];
    // The blank entry holds position 0 for "no choice" and shifts the places by one: position 1 is
    // the first of common::kLieuxTroupes.
    std::vector<std::string> lieux{""};
    for (const common::LieuTroupes& l : common::kLieuxTroupes)
        lieux.push_back(langue[l.legende].texte());
    // A choice not sent yet survives a reply that offers the same places.
    common::remplirListeEnGardant(DeplacementDeLaDropdown, lieux);
    common::remplirListeEnGardant(DeplacementVersDropdown, lieux);

    common::ecrire(DeplacementDeplacerButtonText, langue, "Deplacer");
    common::ecrire(DeplacementDeLaDropdownLabel, langue, "DeLaDu");
    common::ecrire(DeplacementVersDropdownLabel, langue, "Vers");
    common::ecrire(SofaNobre, langue, "NombreDeSoldat");
    if (DeplacementSlider) {
        // The count at the kept origin, from this reply; with no origin, the
        // caption read as a number (a text reads 0).
        float maximum = 0;
        // Must be read after the lists are refilled, so that it is the choice that was really
        // kept.
        const int origine = DeplacementDeLaDropdown ? DeplacementDeLaDropdown->value() : 0;
        if (!compteA(origine, maximum)) maximum = langue["NombreDeSoldat"].flottant();
        // Done at every reply, since the count at the origin may have fallen since the last one;
        // the value is set again to bring it within the new limit.
        DeplacementSlider->maxValue = maximum;
        DeplacementSlider->setValue(DeplacementSlider->value());
    }
    if (SofaHeader) SofaHeader->text = "Deplacement de " + Tableau[TypeSofas]["nom"].texte();
    common::appliquerMessages(Tableau, MessageSuccessPanel, MessageSuccessText);
    common::cacherChargement(Chargement);
}

// ---- prefab ----

MyArmeesPrefab buildMyArmees(engine::Scene& scene, engine::Object& parent) {
    namespace ui = engine::ui;
    using P = MyArmees;
    engine::Object& root =
        ui::panel(scene, parent, "MyArmees", ui::at(0, 0, 700, 440), kFondDeplacement).object();
    root.setActive(false);
    auto& p = root.addComponent<P>();

    p.SofaHeader = ui::text(scene, root, "SofaHeader", ui::at(0, 180, 560, 36), "", 22);
    p.SofaHeader->alignment = engine::TextAnchor::MiddleCenter;
    p.DeplacementDeLaDropdownLabel =
        ui::text(scene, root, "DeplacementDeLaDropdownLabel", ui::at(-160, 120, 280, 28), "", 16);
    p.DeplacementVersDropdownLabel =
        ui::text(scene, root, "DeplacementVersDropdownLabel", ui::at(160, 120, 280, 28), "", 16);
    engine::Dropdown& de =
        ui::dropdown(scene, root, "DeplacementDeLaDropdown", ui::at(-160, 80, 280, 40));
    p.DeplacementDeLaDropdown = de;
    // Only the origin has a listener: the destination has no effect on how many troops can leave.
    de.onValueChanged.addListener(ui::callOnChange(p, &P::Deplacement));
    p.DeplacementVersDropdown =
        ui::dropdown(scene, root, "DeplacementVersDropdown", ui::at(160, 80, 280, 40));

    p.SofaNobre = ui::text(scene, root, "SofaNobre", ui::at(-160, 10, 280, 28), "", 16);
    p.NbreSofasdeplaces =
        ui::text(scene, root, "NbreSofasdeplaces", ui::at(160, 10, 280, 28), "0", 16);
    // Built with zeros, as no count is known yet; appliquer and Deplacement give it its maximum.
    engine::Slider& curseur =
        ui::slider(scene, root, "DeplacementSlider", ui::at(0, -40, 560, 30), 0, 0);
    // Troops move as whole units, although the slider's value is a float.
    curseur.wholeNumbers = true;
    p.DeplacementSlider = curseur;
    curseur.onValueChanged.addListener(ui::callOnChange(p, &P::Changeslider));

    engine::Button& deplacer = ui::button(scene, root, "BtnDeplacer", "Déplacer",
                                          ui::at(0, -110, 260, 48), ui::call(p, &P::BtnDeplacer));
    // Kept so that appliquer can replace the built-in caption with the one from the server.
    p.DeplacementDeplacerButtonText = ui::captionOf(deplacer);
    shell::boutonFermer(scene, root, "DestroyScriptInstance", "X",
                        ui::corner({1, 1}, -8, -8, 40, 36), ui::call(p, &P::DestroyScriptInstance));

    // Created after the controls, so that messages, and then the overlay, cover them.
    shell::PanneauMessage panneau = shell::creerPanneauMessage(scene, root);
    p.MessageSuccessPanel = panneau.panel;
    p.MessageSuccessText = panneau.texte;
    p.Chargement = shell::creerChargement(scene, root);
    return {root, p};
}

}  // namespace warfare
