/*
 * Drives a screen of two server-fed colony lists and, separately, a popup with one colony's
 * figures. The builders create the object trees and wire the components' fields; once the screen's
 * root is shown, start posts the pseudo to "/army/MesColonies?id=" and the reply may raise a
 * success message. The rows come from the two templates, and their Display copies the values of
 * the row's own record into its texts, while the row buttons build further requests from that same
 * record. The popup takes another path: ListeCombats waits for the reply and appliquer spreads its
 * first record over the texts. Reply keys, object names and fields meet in tables of member
 * pointers, so a new popup figure needs an entry both in its builder and in appliquer.
 */
#include "warfare/colonies.hpp"

#include <glm/glm.hpp>
#include <iterator>
#include <string>
#include <tuple>

#include "common/champs.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/rect_transform.hpp"
#include "shell/list_view/action_ligne.hpp"
#include "shell/list_view/gabarit_ligne.hpp"
#include "shell/list_view/table_view_prefab.hpp"
#include "shell/ligne_valeur.hpp"
#include "shell/panneaux.hpp"

namespace warfare {

namespace ui = engine::ui;

namespace {
constexpr glm::vec4 kVert{0.0f, 1.0f, 0.0f, 1.0f};

// The profile of the row's player, from the list's template, run by the row.
void ouvrirProfil(shell::TableViewCell& ligne) {
    // Without a reply there is no record to take the names from, so a tap before the data is in
    // does nothing.
    if (!ligne.Tableau) return;
    const common::Valeur e = ligne.Element();
    // Both names come from the row's record, not from the screen's login text. With moi "a" and
    // pseudo "b" the request is "/membres?id=a&nom=b". The popup's template and parent are the
    // ones buildMesColonies handed to the list as profil and parents.
    shell::ouvrirPopup(ligne, ligne.profil, ligne.parents.get(),
                       common::RequeteServeur(ligne, "/membres?id=")
                           .valeur(e["moi"].texte())
                           .litteral("&nom=")
                           .valeur(e["pseudo"].texte())
                           .adresse());
}
}  // namespace

// ---- the screen ----

void MesColoniesss::start() {
    // Set before the routine starts, because MesColonies passes this flag to envoyer together with
    // the Chargement object. The pseudo is read from login once, here, so the builder has to wire
    // login before the screen starts.
    test = true;
    startRoutine(MesColonies(common::RequeteServeur(*this, "/army/MesColonies?id=").valeur(common::lire(login)).adresse()));
}

// Takes the address by value: a coroutine keeps its own copy of such a parameter, so the text
// outlives the temporary that start built it from. After the wait, a failed request leaves through
// co_return with Tableau unchanged; otherwise the reply replaces Tableau, a success message is
// shown if there is one, and the loading object is hidden last.
engine::Routine MesColoniesss::MesColonies(std::string url) {
    engine::HttpRequest requete = common::requetePost(std::move(url));
    engine::HttpResult resultat = co_await common::envoyer(requete, test, Chargement);
    if (!common::reussi(*this, resultat)) co_return;
    Tableau = common::ReponseServeur(std::move(resultat.text));
    const std::string succes = Tableau["message"]["messageSuccess"].texte();
    // An empty messageSuccess leaves the panel as it is. With a message, the panel is shown even
    // if no text field is wired, since only the colour and the words depend on MessageSuccessText.
    if (!succes.empty()) {
        if (MessageSuccessText) {
            MessageSuccessText->color = kVert;
            MessageSuccessText->text = succes;
        }
        common::afficher(MessageSuccessPanel, true);
    }
    common::cacherChargement(Chargement);
}

// ---- the rows ----

void MesColonies::Display() {
    // Fills the row from its record and picks one of two layouts. A record whose nb is "0" stands
    // for an empty list: the colony panel gives way to AucunPanel, which shows the sentence sent
    // under "aucune", and the remaining keys are not read. The comparison is on text, so "00" or
    // an empty nb takes the ordinary path.
    if (!Tableau) return;
    const common::Valeur ligne = Element();
    if (ligne["nb"].texte() == "0") {
        common::afficher(ColonisationPanel, false);
        common::afficher(AucunPanel, true);
        common::ecrireApresBlanc(AucunJoueurText, ligne, "aucune");
        return;
    }
    // The keys do not follow the field names here: ColonisationDate shows "ImpotN", and the
    // Cauris, Or and Fer fields show "bois", "terre" and "pierre". The row of the other list reads
    // "cauris", "or" and "fer" instead, so the two sets of keys are not interchangeable.
    common::ecrireApresBlanc(ColonisationNomEmpire, ligne, "nomColonie");
    common::ecrireApresBlanc(ColonisationDate, ligne, "ImpotN");
    common::ecrireApresBlanc(ColonisationCauris, ligne, "bois");
    common::ecrireApresBlanc(ColonisationOr, ligne, "terre");
    common::ecrireApresBlanc(ColonisationFer, ligne, "pierre");
    common::ecrireApresBlanc(ColonisationNourriture, ligne, "nourriture");
    shell::appliquerAvatar(m_avatar, Avatars, ligne["avatar"].entier());
}

void MesColonies::voirProfil() { ouvrirProfil(*this); }

void Colonies::Display() {
    // Unlike the row above, this one has no layout for an empty list. The captions of territory,
    // population and sofas come from the reply too, under the keys ending in T, and so does the
    // action button's caption.
    if (!Tableau) return;
    const common::Valeur ligne = Element();
    common::ecrireApresBlanc(Colonie, ligne, "colonie");
    common::ecrireApresBlanc(ActionButtonText, ligne, "liberer");
    common::ecrire(JoueurNom, ligne, "colonie_domine");
    common::ecrire(territoireData, ligne, "territoire");
    common::ecrire(caurisData, ligne, "cauris");
    common::ecrire(orData, ligne, "or");
    common::ecrire(ferData, ligne, "fer");
    common::ecrire(nourritureData, ligne, "nourriture");
    common::ecrire(populationData, ligne, "population");
    common::ecrire(sofasData, ligne, "sofas");
    common::ecrire(infoTroupes, ligne, "info");
    common::ecrire(territoireTitre, ligne, "territoireT");
    common::ecrire(populationTitre, ligne, "populationT");
    common::ecrire(sofasTitre, ligne, "sofasT");
    shell::appliquerAvatar(m_avatar, Avatars, ligne["avatar"].entier());
}

void Colonies::voirProfil() { ouvrirProfil(*this); }

// Asks the server to free this row's colony, through the same "/army/MesColonies" address the
// screen uses, told apart by the added "&free=". With id "7" and id_colonie "12" the request is
// "/army/MesColonies?id=7&free=12". Nothing in the row is changed here; sending is left to
// lancerActionLigne.
void Colonies::liberer() {
    if (!Tableau) return;
    const common::Valeur e = Element();
    common::RequeteServeur r(*this, "/army/MesColonies?id=");
    r.valeur(e["id"].texte()).litteral("&free=").valeur(e["id_colonie"].texte());
    shell::lancerActionLigne(*this, r);
}

// ---- the detail popup ----

engine::Routine SettingsMesColonies::ListeCombats(std::string url) {
    // The popup can be closed while the request is under way, so the routine holds a Ref to it and
    // goes through that Ref, not through this, once the wait is over.
    engine::Ref<SettingsMesColonies> self(this);
    engine::HttpRequest requete = common::requetePost(std::move(url));
    // An empty Ref: this request has no loading object to show, whereas the screen's own request
    // passes Chargement.
    engine::Ref<engine::Object> sansIncrustation;
    engine::HttpResult resultat = co_await common::envoyer(requete, false, sansIncrustation);
    // Has to come before reussi, which already dereferences self. If the popup is gone, the reply
    // is dropped.
    if (!self) co_return;
    if (!common::reussi(*self, resultat)) co_return;
    self->appliquer(common::ReponseServeur(std::move(resultat.text)));
}

// Writes the first record of the reply into the popup's texts, one table entry per text. The keys
// starting with "lib" or ending in T carry captions and the others carry figures.
void SettingsMesColonies::appliquer(const common::ReponseServeur& reponse) {
    const common::Valeur e = reponse[0];
    // The keys and the fields they fill bear unrelated names, so this table is the one place that
    // pairs them: "tank" goes to OrvanetData and "libtank" to OrvanetTitre, for example. Swapping
    // two entries would still compile, as the fields all have the same type.
    const std::pair<const char*, engine::Ref<engine::Text> SettingsMesColonies::*> textes[] = {
        {"territoire", &SettingsMesColonies::territoireData},
        {"territoireT", &SettingsMesColonies::territoireTitre},
        {"libtank", &SettingsMesColonies::OrvanetTitre},
        {"tank", &SettingsMesColonies::OrvanetData},
        {"libsoldate", &SettingsMesColonies::KelbrinTitre},
        {"soldate", &SettingsMesColonies::KelbrinData},
        {"libtueuse", &SettingsMesColonies::YoltanTitre},
        {"tueuse", &SettingsMesColonies::YoltanData},
        {"libfeu", &SettingsMesColonies::olbareaTitre},
        {"feu", &SettingsMesColonies::olbareaData},
        {"libfugasse", &SettingsMesColonies::RikkamTitre},
        {"fugasse", &SettingsMesColonies::RikkamData},
        {"libbarbare", &SettingsMesColonies::BremutaTitre},
        {"barbare", &SettingsMesColonies::BremutoData},
        {"libconcierge", &SettingsMesColonies::VenhaldanTitre},
        {"concierge", &SettingsMesColonies::VenhaldanData},
        {"or", &SettingsMesColonies::orData},
        {"cauris", &SettingsMesColonies::caurisData},
        {"fer", &SettingsMesColonies::ferData},
        {"nourriture", &SettingsMesColonies::nourritureData},
        {"population", &SettingsMesColonies::populationData},
        {"populationT", &SettingsMesColonies::populationTitre},
        {"sofas", &SettingsMesColonies::sofasData},
        {"sofasT", &SettingsMesColonies::sofasTitre},
    };
    // champ is a pointer to member, resolved against this popup on each turn, which lets one loop
    // fill every field listed.
    for (const auto& [cle, champ] : textes) common::ecrire(this->*champ, e, cle);
}

void SettingsMesColonies::DestroyScriptInstance() { common::fermer(*this); }

// ---- the holder of the liberations' list ----

void ImpotsColonisations::awake() { Colonies(id_colonie); }

// Hands the id to the list's table view. With colonies unset the call does nothing, so
// buildMesColonies has to set both id_colonie and colonies before awake runs.
void ImpotsColonisations::Colonies(const std::string& id) {
    if (colonies) colonies->id_colonie = id;
}

// ---- the templates ----

namespace {

engine::Ref<engine::Text> texteLigne(engine::Scene& s, engine::Object& p, const char* nom,
                                     const ui::Placement& ou) {
    // Gives the plain texts of both row templates the same last argument, so changing it here
    // changes them together.
    return shell::lignes::texte(s, p, nom, ou, 15);
}

}  // namespace

// The function builds nothing itself: it returns a named template whose lambda creates a row under
// the given parent each time it is run. The columns are fractions of the row and touch without
// gaps, from the portrait at 0 to 0.08 up to the last figure at 0.88 to 1, so widening one means
// moving its neighbours.
engine::Prefab ligneMesColoniesPrefab() {
    return engine::Prefab{"MesColonies",
                          [](engine::Scene& s, engine::Object& parent) -> engine::Object& {
                              using shell::lignes::zone;
                              // Filled in by the ligne helper, which returns the component and
                              // gives the row's object through this pointer; it is dereferenced
                              // straight afterwards.
                              engine::Object* ligne = nullptr;
                              auto& l = shell::lignes::ligne<MesColonies>(s, parent, "MesColonies",
                                                                          ligne);
                              engine::Object& row = *ligne;
                              engine::Object& panneau = ui::element(s, row, "ColonisationPanel", ui::fill());
                              l.ColonisationPanel = panneau;
                              auto& portrait = ui::image(s, panneau, "m_avatar", zone(0, 0.08f));
                              // The portrait is decoration and must not catch the pointer ray.
                              portrait.raycastTarget = false;
                              l.m_avatar = portrait;
                              ui::button(s, panneau, "ProfilButton", "Profil", zone(0.08f, 0.18f),
                                         ui::call(l, &MesColonies::voirProfil));
                              l.ColonisationNomEmpire = texteLigne(s, panneau, "ColonisationNomEmpire", zone(0.18f, 0.38f));
                              l.ColonisationDate = texteLigne(s, panneau, "ColonisationDate", zone(0.38f, 0.52f));
                              l.ColonisationCauris = texteLigne(s, panneau, "ColonisationCauris", zone(0.52f, 0.64f));
                              l.ColonisationOr = texteLigne(s, panneau, "ColonisationOr", zone(0.64f, 0.76f));
                              l.ColonisationFer = texteLigne(s, panneau, "ColonisationFer", zone(0.76f, 0.88f));
                              l.ColonisationNourriture =
                                  texteLigne(s, panneau, "ColonisationNourriture", zone(0.88f, 1));
                              // Covers the same full area as ColonisationPanel, so just one of the
                              // two should be active at a time.
                              engine::Object& aucun = ui::element(s, row, "AucunPanel", ui::fill());
                              l.AucunPanel = aucun;
                              l.AucunJoueurText = texteLigne(s, aucun, "AucunJoueurText", zone(0, 1));
                              // Starts hidden because Display switches the panels only for nb "0";
                              // the ordinary path relies on this initial state.
                              aucun.setActive(false);
                              return row;
                          }};
}

// This row has two lines: zones with 0.5 to 1 as their last pair are the upper one, those with 0
// to 0.5 the lower. The portrait, the troop information and the action button take the full
// height.
engine::Prefab ligneColoniesPrefab() {
    return engine::Prefab{"Colonies",
                          [](engine::Scene& s, engine::Object& parent) -> engine::Object& {
                              using shell::lignes::zone;
                              engine::Object* ligne = nullptr;
                              auto& l =
                                  shell::lignes::ligne<Colonies>(s, parent, "Colonies", ligne);
                              engine::Object& row = *ligne;
                              auto& portrait = ui::image(s, row, "m_avatar", zone(0, 0.07f));
                              portrait.raycastTarget = false;
                              l.m_avatar = portrait;
                              engine::Button& profil = ui::button(s, row, "ProfilButton", "Profil", zone(0.07f, 0.15f, 0.5f, 1),
                                                                  ui::call(l, &Colonies::voirProfil));
                              l.ProfilButton = profil;
                              l.JoueurNom = texteLigne(s, row, "JoueurNom", zone(0.07f, 0.3f, 0, 0.5f));
                              l.Colonie = texteLigne(s, row, "Colonie", zone(0.15f, 0.3f, 0.5f, 1));
                              struct Colonne {
                                  const char* titre;
                                  const char* donnee;
                                  engine::Ref<engine::Text> Colonies::*champTitre;
                                  engine::Ref<engine::Text> Colonies::*champDonnee;
                              };
                              // Ties each caption and figure to its object names and fields. The
                              // order matters, because the placements below are matched to it by
                              // index.
                              const Colonne colonnes[] = {
                                  {"territoireTitre", "territoireData", &Colonies::territoireTitre, &Colonies::territoireData},
                                  {"populationTitre", "populationData", &Colonies::populationTitre, &Colonies::populationData},
                                  {"sofasTitre", "sofasData", &Colonies::sofasTitre, &Colonies::sofasData},
                              };
                              // Each label beside its figure: two on the upper line, one on the lower.
                              const ui::Placement places[] = {zone(0.3f, 0.45f, 0.5f, 1), zone(0.45f, 0.6f, 0.5f, 1),
                                                              zone(0.3f, 0.45f, 0, 0.5f)};
                              // The bound comes from colonnes alone, so places needs at least as
                              // many entries. At i = 2 the sofas pair lands at 0.3 to 0.45 on the
                              // lower line, under the territory pair.
                              for (size_t i = 0; i < std::size(colonnes); ++i) {
                                  const Colonne& c = colonnes[i];
                                  shell::LigneValeur lv = shell::ligneValeur(
                                      s, row, c.titre, c.donnee, places[i],
                                      shell::StyleLigne{0.6f, 15, shell::lignes::kEncre});
                                  l.*c.champTitre = lv.titre;
                                  l.*c.champDonnee = lv.valeur;
                              }
                              // The four stocks form a block of two by two between 0.6 and 0.72:
                              // cauris and or above, fer and nourriture below.
                              l.caurisData = texteLigne(s, row, "caurisData", zone(0.6f, 0.66f, 0.5f, 1));
                              l.orData = texteLigne(s, row, "orData", zone(0.66f, 0.72f, 0.5f, 1));
                              l.ferData = texteLigne(s, row, "ferData", zone(0.6f, 0.66f, 0, 0.5f));
                              l.nourritureData = texteLigne(s, row, "nourritureData", zone(0.66f, 0.72f, 0, 0.5f));
                              l.infoTroupes = texteLigne(s, row, "infoTroupes", zone(0.72f, 0.86f));
                              engine::Button& action = ui::button(s, row, "ActionButton", "Libérer", zone(0.86f, 1),
                                                                  ui::call(l, &Colonies::liberer));
                              l.ActionButton = action;
                              // The button's caption is kept as a field so that Display can
                              // replace "Libérer" with the wording sent under "liberer". The null
                              // test covers a button without a caption.
                              if (engine::Text* libelle = ui::captionOf(action)) {
                                  libelle->object().setName("ActionButtonText");
                                  l.ActionButtonText = *libelle;
                              }
                              return row;
                          }};
}

MesColoniesPrefab buildMesColonies(engine::Scene& s, engine::Object& parent, const MesColoniesLiens& liens) {
    engine::Object& racine = ui::element(s, parent, "MesColoniesParent", ui::fill());
    // Hidden first, so that the lists download only once the screen shows.
    racine.setActive(false);
    ui::panel(s, racine, "Fond", ui::fill());
    auto& m = racine.addComponent<MesColoniesss>();
    m.login = liens.login;
    ui::text(s, racine, "MesColoniesTitre", ui::corner({0.5f, 1}, 0, -12, 600, 36), "Mes colonies", 24).alignment =
        engine::TextAnchor::MiddleCenter;

    // Created before the lists because their settings take its panel and text, so both lists and
    // the screen report into the same one. It is moved to the last sibling position further down,
    // since later siblings are drawn over earlier ones.
    shell::PanneauMessage panneau = shell::creerPanneauMessage(s, racine, "MessageSuccessPanel", "MessageSuccessText");
    // Both lists share everything but their parent, name, address and row template, so a setting
    // added here reaches the two of them.
    auto liste = [&](engine::Object& ou, const char* nom, const std::string& lien, engine::Prefab rangee) {
        shell::TableViewSettings t;
        t.name = nom;
        t.lien = lien;
        t.abonnementlogin = liens.login;
        t.zimor = panneau.panel;
        t.MessageSuccessText = panneau.texte;
        t.profil = liens.profil;
        t.parents = liens.parents;
        t.rowTemplate = std::move(rangee);
        return shell::buildTableView(s, ou, t);
    };
    // Upper half of the screen. The height loses 70 and the centre drops by 30, which leaves 35 +
    // 30 = 65 free above, clear of the title that ends at 12 + 36 = 48, and 35 - 30 = 5 below.
    engine::Object& haut = ui::element(s, racine, "MesColoniesListe",
                                       ui::Placement{{0, 0.5f}, {1, 1}, {0.5f, 0.5f}, {0, -30}, {-32, -70}});
    liste(haut, "MesColoniesTableView", liens.lienMesColonies, ligneMesColoniesPrefab());

    engine::Object& bas = ui::element(s, racine, "ImpotsColonisations",
                                      ui::Placement{{0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-32, -16}});
    auto& impots = bas.addComponent<ImpotsColonisations>();
    impots.id_colonie = liens.id_colonie;
    impots.header = ui::text(s, bas, "header", ui::corner({0.5f, 1}, 0, 0, 600, 28), "Colonies et impôts", 18);
    impots.TextExplicatonImpots = ui::text(s, bas, "TextExplicatonImpots", ui::corner({0.5f, 1}, 0, -28, 700, 24),
                                           "Libérer une colonie lui rend son indépendance.", 14);
    // The list leaves room for the two texts above it: 56 off the height and a centre lowered by
    // 26 give 28 + 26 = 54 at the top, against 28 + 24 = 52 taken by the header and the
    // explanation.
    engine::Object& coloniesListe = ui::element(s, bas, "ColoniesListe",
                                                ui::Placement{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -26}, {0, -56}});
    impots.colonies = liste(coloniesListe, "ColoniesTableView", liens.lienColonies, ligneColoniesPrefab()).tableView;

    // Above the lists.
    panneau.panel->setSiblingIndex(static_cast<int>(racine.childCount()) - 1);
    m.MessageSuccessPanel = panneau.panel;
    m.MessageSuccessText = panneau.texte;
    m.Chargement = shell::creerChargement(s, racine);
    // The root is still inactive at this point; the screen begins its work when it is activated.
    return {&racine, &m, &impots};
}

// Builds the popup and wires its texts but sends no request; the reply's figures appear once
// ListeCombats has been run.
SettingsMesColoniesPrefab buildSettingsMesColonies(engine::Scene& s, engine::Object& parent) {
    engine::Object& root = ui::panel(s, parent, "SettingsMesColonies", ui::at(0, 0, 640, 520)).object();
    auto& c = root.addComponent<SettingsMesColonies>();
    using S = SettingsMesColonies;
    // One line per entry, caption first and figure second, in the order shown from top to bottom.
    // This order is independent of the table in appliquer, which matches by key.
    const std::pair<const char*, engine::Ref<engine::Text> S::*> lignes[][2] = {
        {{"territoireTitre", &S::territoireTitre}, {"territoireData", &S::territoireData}},
        {{"populationTitre", &S::populationTitre}, {"populationData", &S::populationData}},
        {{"sofasTitre", &S::sofasTitre}, {"sofasData", &S::sofasData}},
        {{"KelbrinTitre", &S::KelbrinTitre}, {"KelbrinData", &S::KelbrinData}},
        {{"RikkamTitre", &S::RikkamTitre}, {"RikkamData", &S::RikkamData}},
        {{"olbareaTitre", &S::olbareaTitre}, {"olbareaData", &S::olbareaData}},
        {{"VenhaldanTitre", &S::VenhaldanTitre}, {"VenhaldanData", &S::VenhaldanData}},
        {{"BremutaTitre", &S::BremutaTitre}, {"BremutoData", &S::BremutoData}},
        {{"YoltanTitre", &S::YoltanTitre}, {"YoltanData", &S::YoltanData}},
        {{"OrvanetTitre", &S::OrvanetTitre}, {"OrvanetData", &S::OrvanetData}},
    };
    // Lines go down from 220 in steps of 36: the tenth sits at 220 - 9 * 36 = -104, and y leaves
    // the loop at -140, where the stocks begin. Adding a line therefore pushes the stocks down by
    // 36 within the fixed height of 520.
    float y = 220;
    for (const auto& l : lignes) {
        shell::LigneValeur lv = shell::ligneValeur(s, root, l[0].first, l[1].first, ui::at(0, y, 520, 30),
                                                   shell::StyleLigne{0.55f, 16});
        c.*l[0].second = lv.titre;
        c.*l[1].second = lv.valeur;
        y -= 36;
    }
    // The colony's stocks, which the reply sends without a caption.
    const std::tuple<const char*, const char*, engine::Ref<engine::Text> S::*> ressources[] = {
        {"Bois", "caurisData", &S::caurisData},
        {"Terre", "orData", &S::orData},
        {"Pierre", "ferData", &S::ferData},
        {"Nourriture", "nourritureData", &S::nourritureData}};
    // Lays the stocks out in two columns. The integer division i / 2 gives the row: i = 0 and 1
    // sit at y = -140, i = 2 and 3 at -174, with even indexes on the left.
    for (size_t i = 0; i < std::size(ressources); ++i) {
        const auto& [legende, nom, champ] = ressources[i];
        const float x = i % 2 == 0 ? -135.0f : 135.0f;
        const float yr = y - 34.0f * static_cast<float>(i / 2);
        // Only the figure is kept in a field, as the caption is fixed text. The caption's object
        // name is derived from the figure's, for example "caurisDataTitre".
        c.*champ = shell::ligneValeur(s, root, std::string(nom) + "Titre", nom, ui::at(x, yr, 250, 30),
                                      shell::StyleLigne{0.5f, 16}, legende)
                       .valeur;
    }
    shell::boutonFermer(s, root, "DestroyScriptInstance", "X", ui::corner({1, 1}, -8, -8, 40, 40),
                        ui::call(c, &S::DestroyScriptInstance));
    return {&root, &c};
}

}  // namespace warfare
