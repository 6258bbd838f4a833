/*
 * Runs the spying popup and the list row of an espionage under way. A press on a spy button builds
 * an address from the login, the colony named in the last reply and either a typed count or a
 * figure's key, then starts the fetch coroutine. A successful reply is stored, rewrites the texts,
 * locks or unlocks the four figures and takes the loading overlay away. The buttons do nothing
 * until a first reply has come, because the colony is read from it. The row keeps no reply of its
 * own: it redraws itself from its table element.
 */
#include "warfare/espionnage.hpp"

#include <glm/glm.hpp>

#include "common/champs.hpp"
#include "common/messages_statut.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "common/types_espionnage.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/rect_transform.hpp"
#include "shell/formulaire.hpp"
#include "shell/list_view/gabarit_ligne.hpp"
#include "shell/panneaux.hpp"

namespace warfare {

namespace {
// The colours of a locked figure's text: green once the spy level is reached, red below it.
constexpr glm::vec4 kVertPur{0.0f, 1.0f, 0.0f, 1.0f};
constexpr glm::vec4 kRougePur{1.0f, 0.0f, 0.0f, 1.0f};

}  // namespace

// ---- the fetch ----

engine::Routine Espionnage::Espionner(std::string url) {
    // The popup can be destroyed while the request is pending. This weak handle is tested after
    // the wait, before any member is touched; using a member first would read a dead object.
    engine::Ref<Espionnage> self(this);
    // Logged before the move below, which leaves url with unspecified content.
    log().debug(url);
    engine::HttpRequest requete = common::requetePost(std::move(url));
    engine::HttpResult resultat = co_await common::envoyer(requete, true, Chargement);
    if (!self) co_return;
    // On a failure the coroutine ends here, so the previous reply, its texts and recu_ stay as
    // they were.
    if (!common::reussi(*self, resultat)) co_return;
    self->appliquer(common::ReponseServeur(std::move(resultat.text)));
}

// Order matters little among the texts, but the reply is stored first: the buttons later take the
// colony from obj, and recu_ is what lets them act.
void Espionnage::appliquer(const common::ReponseServeur& reponse) {
    obj = reponse;
    recu_ = true;
    const common::Valeur e = reponse["espionner"];
    common::ecrire(EspionnageText, e, "EspionnerLArme");
    common::ecrire(EspionnageEmpireText, e, "EspionnerL");
    common::ecrire(EspionnagePointText, e, "vousPosseder");
    common::ecrire(EspionnageInputPlaceholder, e, "inputNombrePlaceholder");
    common::ecrire(LancerEspionnageButtonText, e, "Espionner");
    for (size_t i = 0; i < figures.size(); ++i) {
        // Each figure's keys derive from one root: the root alone for the header, then with "Part"
        // and "Button" added. The index pairs figures[i] with kTypesEspionnage[i], so both must
        // keep the same order.
        const std::string racine(common::kTypesEspionnage[i].racine);
        common::ecrire(figures[i].Header, e, racine);
        common::ecrire(figures[i].ParticulariteLabel, e, racine + "Part");
        common::ecrire(figures[i].EspionnerButtonText, e, racine + "Button");
    }
    // The messages are read from the whole reply, not from its "espionner" part like the texts
    // above.
    common::appliquerMessages(reponse, MessageSuccessPanel, MessageSuccessTexts);
    const long long niveau = e["niveau"].entier();
    for (size_t i = 0; i < figures.size(); ++i) {
        const common::TypeEspionnage& t = common::kTypesEspionnage[i];
        FigureEspionnage& f = figures[i];
        // Only the value 1 locks; any other number leaves the figure open. The label and the
        // button get opposite states, so a figure offers one or the other.
        const bool verrouille = e[std::string(t.verrou)].entier() == 1;
        common::afficher(f.ServiceSecretLabel, verrouille);
        common::afficher(f.EspionnerButton, !verrouille);
        if (!verrouille || !f.ServiceSecretLabel) continue;
        const std::string secret = std::string(t.racine) + "Secret";
        // The level is inclusive. For a figure asking level 3, a reply with niveau 3 gives the
        // green text under the root plus "Secret"; with niveau 2 it gives the red one, whose key
        // also carries the figure's suffix.
        if (niveau >= t.niveau) {
            f.ServiceSecretLabel->color = kVertPur;
            common::ecrire(f.ServiceSecretLabel, e, secret);
        } else {
            f.ServiceSecretLabel->color = kRougePur;
            common::ecrire(f.ServiceSecretLabel, e, secret + std::string(t.suffixeSecret));
        }
    }
    common::cacherChargement(Chargement);
}

// ---- the actions ----

void Espionnage::BtnEspionner(const std::string&) {
    // Without a reply, obj holds no colony to put in the address.
    if (!recu_) return;
    common::RequeteServeur r(*this, "/espionner?id=");
    // The login and the count are read at the press, not kept from earlier. With login A, colony 7
    // and 12 typed, the address is "/espionner?id=A&colonie=7&envoyer&nombre=12"; "envoyer" is a
    // bare flag without a value.
    r.valeur(common::lire(espionnerlogin))
        .litteral("&colonie=")
        .valeur(obj["espionner"]["colonie"].texte())
        .litteral("&envoyer&nombre=")
        .valeur(common::lire(EspionnageInput));
    startRoutine(Espionner(r.adresse()));
}

// Shared by the four figures' handlers. The address carries the figure's key under "espionnage"
// and has neither the "envoyer" flag nor a count, which sets it apart from sending spies.
void Espionnage::BtnFigure(const std::string& titre) {
    if (!recu_) return;
    common::RequeteServeur r(*this, "/espionner?id=");
    r.valeur(common::lire(espionnerlogin))
        .litteral("&espionnage=")
        .valeur(titre)
        .litteral("&colonie=")
        .valeur(obj["espionner"]["colonie"].texte());
    startRoutine(Espionner(r.adresse()));
}

void Espionnage::DestroyScriptInstance() {
    common::fermer(*this);
}

// Hides the message alone; the popup stays open with its last reply.
void Espionnage::FermerZimor() {
    common::afficher(MessageSuccessPanel, false);
}

// ---- the popup's tree ----

EspionnagePrefab buildEspionnage(engine::Scene& scene, engine::Object& parent,
                                 engine::Ref<engine::Text> espionnerlogin) {
    namespace ui = engine::ui;
    engine::Object& root = ui::panel(scene, parent, "Espionnage", ui::at(0, 0, 720, 560)).object();
    // The component is added before the children because the buttons below bind their calls to it.
    auto& c = root.addComponent<Espionnage>();
    c.espionnerlogin = espionnerlogin;
    // Texts start empty, since the reply supplies their words, and are centred in their box.
    auto texte = [&](engine::Object& p, const std::string& nom, ui::Placement ou, int taille) {
        auto& t = ui::text(scene, p, nom, ou, "", taille);
        t.alignment = engine::TextAnchor::MiddleCenter;
        return engine::Ref<engine::Text>(t);
    };
    c.EspionnageText = texte(root, "EspionnageText", ui::at(0, 250, 660, 30), 20);
    c.EspionnageEmpireText = texte(root, "EspionnageEmpireText", ui::at(0, 218, 660, 26), 17);
    c.EspionnagePointText = texte(root, "EspionnagePointText", ui::at(0, 188, 660, 26), 16);
    engine::InputField& champ = ui::input(scene, root, "EspionnageInput", ui::at(-110, 146, 260, 40));
    c.EspionnageInput = champ;
    if (champ.placeholder) {
        champ.placeholder->object().setName("EspionnageInputPlaceholder");
        c.EspionnageInputPlaceholder = champ.placeholder;
    }
    engine::Button& lancer = ui::button(scene, root, "LancerEspionnageButton", "Espionner",
                                        ui::at(150, 146, 200, 40),
                                        ui::call(c, &Espionnage::BtnEspionner, std::string()));
    shell::envoyerParEntree(lancer, {&champ});
    if (engine::Text* libelle = ui::captionOf(lancer)) {
        libelle->object().setName("LancerEspionnageButtonText");
        c.LancerEspionnageButtonText = *libelle;
    }
    // Names, handlers, figures and kTypesEspionnage are four parallel lists read with the same
    // index. Reordering one alone would make a button send another figure's key.
    const char* noms[] = {"Djinetigi", "Touraboumassa", "Colomassa", "Mori"};
    void (Espionnage::*boutons[])(const std::string&) = {&Espionnage::BtnDjine_tigi, &Espionnage::BtnTourabou_massa,
                                                        &Espionnage::BtnColo_massa, &Espionnage::BtnMori};
    // The blocks sit at 80, 4, -72 and -148: a step of 76 for a height of 70 leaves 6 between
    // them.
    float y = 80;
    for (size_t i = 0; i < 4; ++i) {
        const std::string n = std::string("Espionnage") + noms[i];
        FigureEspionnage& f = c.figures[i];
        engine::Object& bloc = ui::element(scene, root, n, ui::at(0, y, 680, 70));
        f.Header = texte(bloc, n + "Header", ui::at(-240, 14, 200, 28), 17);
        f.ParticulariteLabel = texte(bloc, n + "ParticulariteLabel", ui::at(-20, 14, 240, 28), 14);
        f.ServiceSecretLabel = texte(bloc, n + "ServiceSecretLabel", ui::at(0, -18, 660, 28), 14);
        // Hidden until a reply marks the figure locked. Its button is visible from the start, but
        // does nothing before that reply.
        f.ServiceSecretLabel->object().setActive(false);
        // The figure's type key is the text its button hands over.
        engine::Button& b =
            ui::button(scene, bloc, n + "EspionnerButton", "Espionner", ui::at(230, 14, 180, 36),
                       ui::call(c, boutons[i], std::string(common::kTypesEspionnage[i].type)));
        f.EspionnerButton = b;
        if (engine::Text* libelle = ui::captionOf(b)) {
            libelle->object().setName(n + "EspionnerButtonText");
            f.EspionnerButtonText = *libelle;
        }
        y -= 76;
    }
    shell::PanneauMessage panneau = shell::creerPanneauMessage(scene, root);
    c.MessageSuccessPanel = panneau.panel;
    c.MessageSuccessTexts = panneau.texte;
    shell::fermerPanneauPar(panneau, ui::call(c, &Espionnage::FermerZimor));
    // Created after the message panel and before the close button; this order decides which one
    // covers the other.
    c.Chargement = shell::creerChargement(scene, root);
    // Above the overlay: a screen whose reply never came can still be closed.
    shell::boutonFermer(scene, root, "DestroyScriptInstance", "X",
                        ui::corner({1, 1}, -8, -8, 40, 40),
                        ui::call(c, &Espionnage::DestroyScriptInstance));
    return {&root, &c};
}

// ---- the row ----

void Espionnages::Display() {
    // Display also runs from update() in every frame, so it has to cope with a cell that has no
    // table yet.
    if (!Tableau) return;
    const common::Valeur ligne = Element();
    // Compared as text: an absent or empty count is not the placeholder.
    const bool aucune = ligne["nb"].texte() == "0";
    // Both panels are set on each pass, so a cell reused for another element switches back
    // correctly.
    common::afficher(EspionnagesEncoursPanel, !aucune);
    common::afficher(AucuneEspionnagesEncoursPanel, aucune);
    if (aucune) {
        common::ecrireApresBlanc(AucuneEspionnagesEncoursText, ligne, "aucune");
        return;
    }
    common::ecrireApresBlanc(EspionnagesVousAvezText, ligne, "VousAvez");
    common::ecrireApresBlanc(EspionnagesContreText, ligne, "contre");
    common::ecrireApresBlanc(EspionnagesVousObtiendrezText, ligne, "VousObtiendrez");
}

engine::Prefab ligneEspionnagesPrefab() {
    namespace ui = engine::ui;
    return engine::Prefab{
        "Espionnages", [](engine::Scene& scene, engine::Object& parent) -> engine::Object& {
            namespace lignes = shell::lignes;
            using lignes::zone;
            // Filled by the call below, which returns the component and hands the row's object
            // back through this pointer; it is null until then.
            engine::Object* ligne = nullptr;
            auto& l = lignes::ligne<Espionnages>(scene, parent, "Espionnages", ligne);
            engine::Object& row = *ligne;
            engine::Object& encours = ui::element(scene, row, "EspionnagesEncoursPanel", ui::fill());
            l.EspionnagesEncoursPanel = encours;
            // The three texts share the width without a gap, at 0 to 0.34, 0.34 to 0.67 and 0.67
            // to 1.
            l.EspionnagesVousAvezText =
                lignes::texte(scene, encours, "EspionnagesVousAvezText", zone(0, 0.34f));
            l.EspionnagesContreText =
                lignes::texte(scene, encours, "EspionnagesContreText", zone(0.34f, 0.67f));
            l.EspionnagesVousObtiendrezText =
                lignes::texte(scene, encours, "EspionnagesVousObtiendrezText", zone(0.67f, 1));
            engine::Object& vide = ui::element(scene, row, "AucuneEspionnagesEncoursPanel", ui::fill());
            l.AucuneEspionnagesEncoursPanel = vide;
            l.AucuneEspionnagesEncoursText =
                lignes::texte(scene, vide, "AucuneEspionnagesEncoursText", zone(0, 1));
            // The row starts on the panel of an espionage under way, so the two panels do not
            // overlap before the first Display.
            vide.setActive(false);
            return row;
        }};
}

}  // namespace warfare
