/*
 * Shows the state of the territory, sends workers hunting and opens the popup for the harvest
 * workers. start, the periodic check in update and BtnChasser all go through Recolter, and a good
 * reply reaches appliquer, which refreshes texts, slider limit, durations and messages together; a
 * hunting order therefore needs no separate refresh. Two tables tie the reply's fields to the
 * texts, and their indexes are shared with the text arrays the builder fills. The protection panel
 * is a second view under the same root, swapped with the territory without a request.
 */
#include "town/territoire_behaviour_script.hpp"

#include <utility>
#include <vector>

#include "common/champs.hpp"
#include "common/duree_chasse.hpp"
#include "common/libelles_serveur.hpp"
#include "common/messages_statut.hpp"
#include "common/rafraichissement.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "common/types_ville.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "shell/panneaux.hpp"
#include "shell/popup_requete.hpp"
#include "town/ouviers_recolte.hpp"

namespace town {

// Each pair is a reply field and the name of the text it fills, at the same index in
// textesRecolte. "abonner" appears twice because one value fills two lines, one on the harvest
// side and one on the hunting side. Index 2 must remain ouvrieresLibresText: the builder takes the
// slider's line from there by number.
const std::array<shell::ChampTexte, 9> TerritoireBehaviourScript::kTextesRecolte{{
    {"titre", "RecolterHeader"},
    {"description", "RecolterText"},
    {"ouvrieresLibres", "ouvrieresLibresText"},
    {"territoireInexploite", "territoireInexploiteText"},
    {"ouvrierEnChasse", "LesOuvriersEnChasse"},
    {"Reduire", "ChasseReduire"},
    {"Augmenter", "RecolteAugmenter"},
    {"abonner", "RecolteAbonner"},
    {"abonner", "ChasseAbonner"},
}};

// Paired in the same way with textesChasse. Index 2 must remain the hunting button's caption,
// which the builder binds by number, not by name.
const std::array<shell::ChampTexte, 5> TerritoireBehaviourScript::kTextesChasse{{
    {"titre", "ChasserHeader"},
    {"description", "ChasserText"},
    {"chasser", "ChasserButtonText"},
    {"soustitre", "ChasserPossedeTerritoireText"},
    {"terre", "ChasserPossedeTerritoireDataText"},
}};

namespace {
constexpr const char* kChemin = "/territoire?id=";
constexpr const char* kCheminOuvriers = "/territoire/ouviersrecolte?id=";
}  // namespace

// ---- lifecycle -----------------------------------------------------------

void TerritoireBehaviourScript::start() {
    // The interval of the periodic fetch counts from the opening, this first request being sent
    // without waiting for it.
    temps = time();
    test = true;
    startRoutine(Recolter(adresse()));
}

void TerritoireBehaviourScript::update() {
    if (common::cederAuCadeau(*this, FinirConctruction1, kFermetureCadeau)) return;
    // The flag raised by start or BtnChasser lasts only until this line, so the periodic check
    // begins with it down.
    test = false;
    if (common::echeance(time(), temps, test, kIntervalle)) startRoutine(Recolter(adresse()));
}

// Carries the pseudo alone, so start and the periodic fetch read the state without giving a
// hunting order.
std::string TerritoireBehaviourScript::adresse() const {
    return common::RequeteServeur(*this, kChemin).valeur(common::lire(territoirelogin)).adresse();
}

// ---- buttons -------------------------------------------------------------

void TerritoireBehaviourScript::BtnChasser() {
    // Raised again because update lowers it: an order pressed by the player shows the loading
    // panel.
    test = true;
    // Without a slider the order goes out with 0 workers, and without a list with kAucune as its
    // duration.
    const float ouvrieres = ChasserSlider ? ChasserSlider->value() : 0.0f;
    // What is sent is the position in the list, not a length of time: appliquer puts the prompt at
    // 0, so the first real duration is sent as 1.
    const int duree = m_dropdown ? m_dropdown->value() : common::DureeChasse::kAucune;
    startRoutine(Recolter(common::RequeteServeur(*this, kChemin)
                              .valeur(common::lire(territoirelogin))
                              .litteral("&combien_vont_chasser=")
                              .valeur(ouvrieres)
                              .litteral("&temps=")
                              .valeur(duree)
                              .adresse()));
}

void TerritoireBehaviourScript::BtnOuvrierRecolte(const std::string& kind) {
    // An unknown kind leaves nom as it was. The popup below is therefore given nom, the last valid
    // resource, and not kind.
    if (common::typeRessource(kind)) nom = kind;
    // The popup's first request is this screen's: hiding the screen drops it,
    // and destroying the popup stops it.
    const std::string url = common::RequeteServeur(*this, kCheminOuvriers)
                                .valeur(common::lire(territoirelogin))
                                .adresse();
    // Without parents the popup is created beside this screen, under the same parent object.
    shell::ouvrirPopup<OuviersRecolte>(*this, OuviersRecoltes, {parents ? parents.get() : object().parent()}, {},
                                       url, nom);
}

void TerritoireBehaviourScript::OnchangeSlider() {
    if (!ChasserSlider || !ouvrieresLibresText) return;
    // With 3 workers chosen out of 12, the line joins 3 and 12 with a slash. It replaces the text
    // written from "ouvrieresLibres" until the next reply writes that field again.
    ouvrieresLibresText->text = common::texteFlottant(ChasserSlider->value()) + "/" +
                                common::texteFlottant(ChasserSlider->maxValue);
}

void TerritoireBehaviourScript::afficherProtection(const engine::Ref<engine::Object>& etre) {
    common::afficher(TrerritoireParent, false);
    common::afficher(BonusProtectionParent, true);
    // Compares objects, not names, and sets all five on each call, so the being shown before is
    // hidden in the same pass.
    for (const engine::Ref<engine::Object>* e :
         {&MaliSadjo, &Wagadousaba, &Dougamassa, &Konjoba, &Nganba})
        common::afficher(*e, e->get() == etre.get());
}

void TerritoireBehaviourScript::BtnAfficherMaliSadjo() {
    afficherProtection(MaliSadjo);
}
void TerritoireBehaviourScript::BtnAfficherWagadousaba() {
    afficherProtection(Wagadousaba);
}

void TerritoireBehaviourScript::BtnAfficherTerritoire() {
    // The being stays active under its hidden parent; the next afficherProtection sets all of them
    // anew.
    common::afficher(BonusProtectionParent, false);
    common::afficher(TrerritoireParent, true);
}

void TerritoireBehaviourScript::DestroyScriptInstance() {
    common::fermer(*this);
}

// ---- request -------------------------------------------------------------

engine::Routine TerritoireBehaviourScript::Recolter(std::string url) {
    // url was taken by value, so the routine owns it whatever becomes of the caller's string, and
    // can give it away without a copy.
    engine::HttpRequest requete = common::requetePost(std::move(url));
    engine::HttpResult resultat = co_await common::envoyer(requete, test, Chargement);
    // A failed request never reaches appliquer: the texts, the slider's limit and the durations
    // keep the values of the last good reply.
    if (!common::reussi(*this, resultat)) co_return;
    appliquer(common::ReponseServeur(std::move(resultat.text)));
}

void TerritoireBehaviourScript::appliquer(const common::ReponseServeur& reponse) {
    // The two members do not follow the two halves of the screen: the count of workers out hunting
    // and the labels of the hunting durations come from the harvest member.
    const common::Valeur recolte = reponse["RecolterDesRessources"];
    const common::Valeur chasse = reponse["ChasserDuTerritoire"];
    shell::remplirTextes(kTextesRecolte, textesRecolte, recolte);
    shell::remplirTextes(kTextesChasse, textesChasse, chasse);
    if (ChasserSlider) ChasserSlider->maxValue = chasse["max"].flottant();
    // The prompt takes position 0 and the durations follow in the order of kDurees. BtnChasser
    // sends the position, so changing this order changes what an order means to the server.
    std::vector<std::string> durees{std::string(common::DureeChasse::kChoisir)};
    for (const auto& d : common::DureeChasse::kDurees) durees.push_back(recolte[d.cle].texte());
    common::remplirListeEnGardant(m_dropdown, durees);
    common::appliquerMessages(reponse, MessageSuccessPanel, MessageSuccessTexts);
    common::cacherChargement(Chargement);
    // The next periodic fetch comes 60 seconds after this reply.
    temps = time();
}

// ---- prefab --------------------------------------------------------------

namespace {

namespace ui = engine::ui;

// nom is both the name given to the object and the one placer looks up in a table.
struct Ligne {
    const char* nom;
    ui::Placement at;
    int taille;
};

template <size_t N>
void placer(engine::Scene& scene, engine::Object& parent,
            const std::array<shell::ChampTexte, N>& champs,
            std::array<engine::Ref<engine::Text>, N>& textes, const Ligne& ligne) {
    engine::Text& t = ui::text(scene, parent, ligne.nom, ligne.at, "", ligne.taille);
    // The index comes from the name, so a layout list may use its own order: RecolteAugmenter is
    // the fifth line laid out and lands at index 6. A name absent from the table still makes a
    // text, but one that replies do not fill. The string_view compares characters, where two plain
    // pointers would compare addresses.
    for (size_t i = 0; i < N; ++i)
        if (std::string_view(champs[i].texte) == ligne.nom) textes[i] = t;
}

}  // namespace

TerritoirePrefab buildTerritoire(engine::Scene& scene, engine::Object& parent) {
    using T = TerritoireBehaviourScript;
    engine::Object& racine = ui::element(scene, parent, "TerritoireParent", ui::fill());
    ui::panel(scene, racine, "Fond", ui::fill());
    auto& t = racine.addComponent<T>();

    // The territory: harvest on the left, hunting on the right. The free
    // workers' line stands right above the hunting slider, whose count and
    // maximum (the free workers) it shows while the player moves it.
    engine::Object& territoire = ui::element(scene, racine, "TrerritoireParent", ui::fill());
    t.TrerritoireParent = territoire;
    const Ligne recolte[] = {
        {"RecolterHeader", ui::at(-270, 240, 500, 30), 20},
        {"RecolterText", ui::at(-270, 195, 500, 50), 14},
        {"ouvrieresLibresText", ui::at(270, 32, 400, 24), 16},
        {"territoireInexploiteText", ui::at(-270, 150, 500, 26), 16},
        {"RecolteAugmenter", ui::at(-270, 120, 500, 26), 14},
        {"RecolteAbonner", ui::at(-270, 90, 500, 26), 14},
        {"LesOuvriersEnChasse", ui::at(270, 120, 500, 26), 16},
        {"ChasseReduire", ui::at(270, 90, 500, 26), 14},
        {"ChasseAbonner", ui::at(270, 60, 500, 26), 14},
    };
    for (const Ligne& l : recolte) placer(scene, territoire, T::kTextesRecolte, t.textesRecolte, l);
    // A second handle on the same text: replies write it through the table, OnchangeSlider through
    // this field.
    t.ouvrieresLibresText = t.textesRecolte[2];
    // ChasserButtonText has no line here, since that text is the caption of the hunting button
    // made further down.
    const Ligne chasse[] = {
        {"ChasserHeader", ui::at(270, 240, 500, 30), 20},
        {"ChasserText", ui::at(270, 195, 500, 50), 14},
        {"ChasserPossedeTerritoireText", ui::at(170, 150, 300, 26), 16},
        {"ChasserPossedeTerritoireDataText", ui::at(420, 150, 200, 26), 16},
    };
    for (const Ligne& l : chasse) placer(scene, territoire, T::kTextesChasse, t.textesChasse, l);

    // One button per resource, opening its workers popup.
    const std::pair<const char*, const char*> ressources[] = {
        {"bois", "Bois"}, {"terre", "Terre"}, {"pierre", "Pierre"}, {"nourriture", "Nourriture"}};
    // Parity gives the column and the half gives the row: "pierre", index 2, stands at x = -390, y
    // = -55, under "bois".
    for (size_t i = 0; i < 4; ++i) {
        const float x = i % 2 == 0 ? -390.0f : -150.0f;
        const float y = i < 2 ? 0.0f : -55.0f;
        ui::button(scene, territoire, std::string("BtnOuvrierRecolte_") + ressources[i].first,
                   ressources[i].second, ui::at(x, y, 220, 44),
                   ui::call(t, &T::BtnOuvrierRecolte, std::string(ressources[i].first)));
    }

    // The range stays 0 to 0 until a reply brings "max", so no worker can be chosen before the
    // server has said how many there are.
    engine::Slider& curseur =
        ui::slider(scene, territoire, "ChasserSlider", ui::at(270, 0, 400, 30), 0, 0);
    // Workers are sent whole, so the slider must not stop between two numbers.
    curseur.wholeNumbers = true;
    t.ChasserSlider = curseur;
    curseur.onValueChanged.addListener(ui::callOnChange(t, &T::OnchangeSlider));
    engine::Dropdown& durees =
        ui::dropdown(scene, territoire, "m_dropdown", ui::at(270, -45, 300, 36));
    t.m_dropdown = durees;
    engine::Button& chasser = ui::button(scene, territoire, "BtnChasser", "",
                                         ui::at(270, -100, 260, 44), ui::call(t, &T::BtnChasser));
    // The button was made with an empty caption; the reply's "chasser" fills it through index 2 of
    // kTextesChasse.
    t.textesChasse[2] = ui::captionOf(chasser);

    ui::button(scene, territoire, "BtnAfficherMaliSadjo", "Mali Sadjo", ui::at(-150, -200, 240, 44),
               ui::call(t, &T::BtnAfficherMaliSadjo));
    ui::button(scene, territoire, "BtnAfficherWagadousaba", "Wagadou sa ba",
               ui::at(150, -200, 240, 44), ui::call(t, &T::BtnAfficherWagadousaba));

    // The protection panel, one being at a time.
    engine::Object& protection = ui::element(scene, racine, "BonusProtectionParent", ui::fill());
    t.BonusProtectionParent = protection;
    // Each name goes with a pointer to the field that keeps its object, so one loop can build
    // every being and store it through t.*champ. The name also serves as the title, and a new
    // being needs its entry in afficherProtection's list too.
    const std::pair<const char*, engine::Ref<engine::Object> T::*> etres[] = {
        {"MaliSadjo", &T::MaliSadjo},
        {"Wagadousaba", &T::Wagadousaba},
        {"Dougamassa", &T::Dougamassa},
        {"Konjoba", &T::Konjoba},
        {"Nganba", &T::Nganba}};
    for (const auto& [nomEtre, champ] : etres) {
        engine::Object& etre = ui::element(scene, protection, nomEtre, ui::fill(40));
        ui::text(scene, etre, "Titre", ui::top(40, -10), nomEtre, 22).alignment =
            engine::TextAnchor::MiddleCenter;
        etre.setActive(false);
        t.*champ = etre;
    }
    ui::button(scene, protection, "BtnAfficherTerritoire", "Retour",
               ui::corner({0.5f, 0}, 0, 20, 220, 44), ui::call(t, &T::BtnAfficherTerritoire));
    // Only this half is hidden, so the screen opens on the territory; the two are swapped by
    // afficherProtection and BtnAfficherTerritoire.
    protection.setActive(false);

    shell::boutonFermer(scene, racine, "DestroyScriptInstance", "X",
                        ui::corner({1, 1}, -8, -8, 40, 36), ui::call(t, &T::DestroyScriptInstance));
    shell::PanneauMessage message = shell::creerPanneauMessage(scene, racine);
    t.MessageSuccessPanel = message.panel;
    t.MessageSuccessTexts = message.texte;
    t.Chargement = shell::creerChargement(scene, racine);
    racine.setActive(false);
    // territoirelogin, parents and OuviersRecoltes are not set here; the login must be in place
    // before start() runs, as its first request reads it.
    return {racine, t};
}

}  // namespace town
