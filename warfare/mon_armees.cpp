/*
 * Presents the player's army as a grid of unit panels and keeps it up to date from the server. The
 * start and the timer both send the same request through ListeArmees, and appliquer turns a good
 * reply into captions, locks, the tutorial arrow and messages. Panels, captions and locks are
 * three arrays sharing one index, that of common::kTypesUnite, so the builder and appliquer must
 * walk the table in the same order. A tap carries the kind's key to the detail popup.
 */
#include "warfare/mon_armees.hpp"

#include <utility>

#include "common/champs.hpp"
#include "common/libelles_serveur.hpp"
#include "common/messages_statut.hpp"
#include "common/rafraichissement.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/image.hpp"
#include "shell/panneaux.hpp"
#include "shell/popup_requete.hpp"
#include "warfare/setting_detail_armee.hpp"

namespace warfare {

namespace {
constexpr const char* kChemin = "/myarmy?id=";
constexpr const char* kCheminDetail = "/army/detailarmy?id=";
}  // namespace

// ---- lifecycle -----------------------------------------------------------

void MonArmees::start() {
    // Raised before the routine starts, as ListeArmees passes it on with the overlay.
    test = true;
    startRoutine(ListeArmees(adresse()));
}

void MonArmees::update() {
    // Tested before the timer: in a step where the screen gives way to the gift, no periodic
    // request is started.
    if (common::cederAuCadeau(*this, FinirConctruction1, kFermetureCadeau)) return;
    if (common::echeance(time(), temps, test, kIntervalle)) startRoutine(ListeArmees(adresse()));
}

std::string MonArmees::adresse() const {
    return common::RequeteServeur(*this, kChemin).valeur(common::lire(myarmylogin)).adresse();
}

// ---- buttons -------------------------------------------------------------

void MonArmees::BteArmee(const std::string& nomconquerant) {
    // The detail's first request is this screen's: hidden before the reply
    // comes, the screen drops it and the detail stays empty.
    const std::string url =
        common::RequeteServeur(*this, kCheminDetail).valeur(common::lire(myarmylogin)).adresse();
    // The address holds the pseudo alone; the kind's key goes separately as the last argument.
    // Without `parents` the detail is created beside this screen, under the same parent.
    shell::ouvrirPopup<SettingdetailarmeeBehaviourScript>(
        *this, SettingdetailarmeeBehaviourScripts, {parents ? parents.get() : object().parent()}, {}, url,
        nomconquerant);
}

void MonArmees::DestroyScriptInstance() {
    // Despite the method's name the screen is hidden, not destroyed, so its last reply and its
    // timer are still there when it is shown again.
    common::fermer(*this);
}

// ---- request -------------------------------------------------------------

engine::Routine MonArmees::ListeArmees(std::string url) {
    // The address is a by-value parameter, so it stays valid in the routine while the caller has
    // long returned.
    engine::HttpRequest requete = common::requetePost(std::move(url));
    engine::HttpResult resultat = co_await common::envoyer(requete, test, Chargement);
    // A failed request leaves the panels and locks as the previous reply set them.
    if (!common::reussi(*this, resultat)) co_return;
    appliquer(common::ReponseServeur(std::move(resultat.text)));
}

void MonArmees::appliquer(const common::ReponseServeur& reponse) {
    // Stored before anything is read, because `tuto`, `langue` and the lock flags below are taken
    // from the member and not from the parameter, which is a temporary of ListeArmees.
    Tableau = reponse;
    const common::Valeur tuto = Tableau["tuto"];
    // The arrow needs all three conditions: tutorial running, no worker yet, and the army's stage.
    // With `nbOuvrier` 0 and `TutoStade` 6 it shows; the first worker makes it disappear at the
    // next reply.
    common::afficher(TutoArmeOuvrierFleche, tuto["TutoEnCour"].entier() != 0 &&
                                                tuto["nbOuvrier"].entier() == 0 &&
                                                tuto["TutoStade"].entier() == kStadeArmee);
    const common::Valeur langue = Tableau["langue"];
    // The three arrays have 12 places, so the table of kinds must not grow past that without them.
    for (size_t i = 0; i < common::kTypesUnite.size(); ++i) {
        const std::string_view cle = common::kTypesUnite[i].cle;
        common::ecrire(legendes[i], langue, cle);
        // The kind's key is used twice: under `langue` it gives the caption, at the top of the
        // reply it gives the object holding the lock flag. Any value but 1 leaves the panel open.
        const bool bloque = Tableau[cle]["bloquer"].entier() == 1;
        if (panneaux[i]) panneaux[i]->interactable = !bloque;
        common::afficher(verrous[i], bloque);
    }
    common::appliquerMessages(Tableau, MessageSuccessPanel, MessageSuccessText);
    // Taken away last, once the panels already show the new state.
    common::cacherChargement(Chargement);
}

// ---- prefab --------------------------------------------------------------

namespace {

namespace ui = engine::ui;

// The captions shown until the first reply writes the server's.
constexpr std::array<const char*, 12> kLegendesDefaut{
    "Ouvrières",        "Sofas de Kelbrun", "Sofas de Rikkam", "Sofas d'Olbarek",
    "Sofas de Venhald", "Sofas de Bremuto", "Sofas de Yoltan", "Sofas de Telvio",
    "Sorcières",        "Niagouwas",        "Marabouts",       "Griots"};

}  // namespace

MonArmeesPrefab buildMonArmees(engine::Scene& scene, engine::Object& parent) {
    using M = MonArmees;
    engine::Object& racine = ui::element(scene, parent, "armeeParent", ui::fill());
    ui::panel(scene, racine, "Fond", ui::fill());
    auto& m = racine.addComponent<M>();
    ui::text(scene, racine, "MonArmeeTitre", ui::corner({0.5f, 1}, 0, -12, 600, 36), "Mon armée",
             24)
        .alignment = engine::TextAnchor::MiddleCenter;

    // Four columns of three panels, from the screen's centre.
    constexpr float kLargeur = 230, kHauteur = 110, kPasX = 250, kPasY = 130;
    for (size_t i = 0; i < common::kTypesUnite.size(); ++i) {
        const common::TypeUnite& t = common::kTypesUnite[i];
        // Centres four columns on the screen: the remainders 0 to 3 give x = -375, -125, 125 and
        // 375. With panels 230 wide this leaves gaps of 20.
        const float x = (static_cast<float>(i % 4) - 1.5f) * kPasX;
        const float y = (1.0f - static_cast<float>(i / 4)) * kPasY - 20.0f;
        // The button gets its own copy of the key, the same one appliquer looks up in the reply.
        engine::Button& panneau =
            ui::button(scene, racine, std::string(t.panneau), "", ui::at(x, y, kLargeur, kHauteur),
                       ui::call(m, &M::BteArmee, std::string(t.cle)));
        m.panneaux[i] = panneau;
        // Default captions are matched by position, so kLegendesDefaut must be reordered whenever
        // the table of kinds is.
        engine::Text& legende =
            ui::text(scene, panneau.object(), std::string(t.legende),
                     ui::Placement{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-12, -12}},
                     kLegendesDefaut[i], 17);
        legende.alignment = engine::TextAnchor::MiddleCenter;
        m.legendes[i] = legende;
        // A kind without a lock name gets no image and its place in `verrous` stays empty; its
        // panel can still be closed by the flag.
        if (!t.verrou.empty()) {
            auto& verrou =
                ui::image(scene, panneau.object(), std::string(t.verrou),
                          ui::corner({1, 1}, -6, -6, 28, 28), "", {0.85f, 0.75f, 0.3f, 1});
            // The lock sits on the button's corner; it is not a pointer target, so it does not
            // take the tap meant for the panel.
            verrou.raycastTarget = false;
            verrou.placeholder = {
                engine::Placeholder::Shape::Initial, {0.85f, 0.75f, 0.3f, 1}, "Verrou"};
            verrou.object().setActive(false);
            m.verrous[i] = verrou.object();
        }
        // The tutorial's arrow points at the workers' panel.
        if (i == 0) {
            // Relies on the workers being the first entry of the table. It starts hidden, and
            // appliquer decides when it shows.
            auto& fleche =
                ui::text(scene, panneau.object(), "TutoArmeOuvrierFleche",
                         ui::corner({0.5f, 0}, 0, -4, 60, 30), "^", 28, {1, 0.85f, 0.2f, 1});
            fleche.alignment = engine::TextAnchor::MiddleCenter;
            fleche.object().setActive(false);
            m.TutoArmeOuvrierFleche = fleche.object();
        }
    }

    shell::boutonFermer(scene, racine, "DestroyScriptInstance", "X",
                        ui::corner({1, 1}, -8, -8, 40, 36), ui::call(m, &M::DestroyScriptInstance));
    // Message panel and overlay are created after the unit panels so that they lie over them.
    shell::PanneauMessage message = shell::creerPanneauMessage(scene, racine);
    m.MessageSuccessPanel = message.panel;
    m.MessageSuccessText = message.texte;
    m.Chargement = shell::creerChargement(scene, racine);
    racine.setActive(false);
    return {racine, m};
}

}  // namespace warfare
