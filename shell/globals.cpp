/*
 * Shows an empire's figures from the server and builds the screen they stand on. start and update
 * launch ListeGlobal, which waits for the reply and hands it to appliquer; appliquer writes texts,
 * messages and gauges, then hides the loading sign. kFigures ties the two halves together:
 * buildGlobals stores a text in the slot whose name matches, and appliquer fills the slots by the
 * same index. A failed request ends before appliquer, so the figures of the last good reply stay
 * in Tableau.
 */
#include "shell/globals.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "common/champs.hpp"
#include "common/fermeture_cadeau.hpp"
#include "common/messages_statut.hpp"
#include "common/rafraichissement.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "shell/ligne_valeur.hpp"
#include "shell/panneaux.hpp"

namespace shell {

// The row number is the link between a reply key and a text: figures[i] receives the value of row
// i. The second column must equal a name used in buildGlobals, and the size 32 is repeated in the
// declaration of figures, so a new row means changing the table, both sizes and the layout.
const std::array<ChampTexte, 32> Globals::kFigures{{
    {"attaque", "MonEmpirePuissanceA"},
    {"defense", "MonEmpirePuissanceD"},
    {"monEmpire", "MonEmpireHeader"},
    {"nombreOuvrier", "MonpeupleOuvriers"},
    {"nombreSoldat", "MonpeupleSofas"},
    {"nombreRoyal", "MonpeupleRoyales"},
    {"territoire", "Monpeupleterritoire"},
    {"territoireData", "MonpeupleterritoireData"},
    {"consommationUtileDeCombat", "consommationUtileDeCombatText"},
    {"pointEspionnage", "pointEspionnageText"},
    {"ouvrierInnoccupe", "MonpeupleOuvriersInnoccupes"},
    {"ouvrierEnRecolte", "MonpeupleOuvriersEnRecolte"},
    {"ouvrierEnChasse", "MonpeupleOuvriersEnChasse"},
    {"ouvrierNbDePlacesRestantesDansLaChambre", "MonpeupleOuvriersNBplaceRestante"},
    {"SoldatsColonisant", "MonpeupleSofasColonisant"},
    {"SoldatsEnAttaque", "MonpeupleSofasEnAttaque"},
    {"SoldatsNbDePlacesRestantesDansLaChambre", "MonpeupleSofasNBplaceRestante"},
    {"royalPrincesses", "MonpeupleRoyalesPrincesse"},
    {"royalPrince", "MonpeupleRoyalesPrince"},
    {"royalNbDePlacesRestantesDansLaChambre", "MonpeupleRoyalesNBplaceRestante"},
    {"TerritoireNonExploite", "MonpeupleterritoireInexploite"},
    {"ouvrierInnoccupeData", "MonpeupleOuvriersInnoccupesData"},
    {"ouvrierEnRecolteData", "MonpeupleOuvriersEnRecolteData"},
    {"ouvrierEnChasseData", "MonpeupleOuvriersEnChasseData"},
    {"ouvrierNbDePlacesRestantesDansLaChambreData", "MonpeupleOuvriersNBplaceRestanteData"},
    {"SoldatsColonisantData", "MonpeupleSofasColonisantData"},
    {"SoldatsEnAttaqueData", "MonpeupleSofasEnAttaqueData"},
    {"SoldatsNbDePlacesRestantesDansLaChambreData", "MonpeupleSofasNBplaceRestanteData"},
    // The princesses' second figure comes without the prefix of the princes'.
    {"PrincessesData", "MonpeupleRoyalesPrincesseData"},
    {"royalPrinceData", "MonpeupleRoyalesPrinceData"},
    {"royalNbDePlacesRestantesDansLaChambreData", "MonpeupleRoyalesNBplaceRestanteData"},
    {"TerritoireNonExploiteData", "MonpeupleterritoireInexploiteData"},
}};

namespace {

// The whole part of a gauge below 100, toward zero. A value far below any real
// percentage would overflow the integer conversion, so it is written from the
// float itself.
std::string partieEntiere(float r) {
    // Truncation keeps 99.9 at "99%"; rounding would show "100%" on a gauge that appliquer still
    // treats as not full.
    double entiere = std::trunc(static_cast<double>(r));
    // The bound lies just inside the lowest long long, about -9.22e18. No upper test is needed
    // because appliquer calls this for values below 100.
    if (entiere > -9.0e18) return std::to_string(static_cast<long long>(entiere));
    // The largest finite float has 39 digits before the point, so with its sign it needs 40
    // characters and fits.
    char tampon[64];
    auto [fin, erreur] =
        std::to_chars(tampon, tampon + sizeof tampon, entiere, std::chars_format::fixed, 0);
    // An empty result leaves the caller's "%" standing alone.
    if (erreur != std::errc()) return {};
    return std::string(tampon, fin);
}

}  // namespace

// Keeps the message text's own colour, which appliquer passes on so that a red message does not
// leave its colour behind. Without a text the member stays at its white default.
void Globals::awake() {
    if (MessageSuccessTexts) couleurMessages_ = MessageSuccessTexts->color;
}

// The pseudo is read when the address is built, so a changed login is picked up by the next poll.
std::string Globals::adresse() const {
    return common::RequeteServeur(*this, "/globals?id=").valeur(common::lire(globalslogin)).adresse();
}

// test is raised before the routine starts, because envoyer receives the same flag and update
// hands it to echeance.
void Globals::start() {
    test = true;
    startRoutine(ListeGlobal(adresse()));
}

// The gift is looked at first: in a frame where the screen gives way to it, no request is started.
void Globals::update() {
    if (common::cederAuCadeau(*this, FinirConctruction1, kFermetureCadeau)) return;
    if (common::echeance(time(), temps, test, 10.0)) startRoutine(ListeGlobal(adresse()));
}

// Reacts to the one title that buildGlobals binds to its button; another title does nothing.
void Globals::BtnAfficher(const std::string& titre) {
    // Over the figures, which stay open beneath it.
    if (titre == "NomEmpire") common::ouvrir(RenommerPanel);
}

void Globals::BtnClose() { common::fermer(*this); }
void Globals::DestroyScriptInstance() { common::fermer(*this); }

// url is taken by value since the coroutine goes on after the caller's string is gone.
engine::Routine Globals::ListeGlobal(std::string url) {
    engine::HttpRequest requete = common::requetePost(std::move(url));
    engine::HttpResult resultat = co_await common::envoyer(requete, test, Chargement);
    if (!common::reussi(*this, resultat)) co_return;
    appliquer(common::ReponseServeur(std::move(resultat.text)));
}

// Also replaces Tableau, so the stored reply and the visible figures belong together.
void Globals::appliquer(const common::ReponseServeur& reponse) {
    Tableau = reponse;
    common::Valeur empire = reponse["empire"];
    remplirTextes(kFigures, figures, empire);

    // A danger message paints the text red; the others give it back its colour.
    common::appliquerMessagesCouleur(reponse, MessageSuccessPanel, MessageSuccessTexts, couleurMessages_);

    // Gauge k reads the key numbered from one: k = 0 takes "rem1", k = 4 takes "rem5".
    for (int k = 0; k < 5; ++k) {
        float r = empire["rem" + std::to_string(k + 1)].flottant();
        if (engine::Text* t = ProgressIndicator[k].get()) {
            // For example 42.7 gives a black "42%", 50 a white "50%", and 100 or more falls to the
            // word for full.
            if (r < 100.0f) {
                t->text = partieEntiere(r) + "%";
                t->color = r < 50.0f ? engine::ui::kBlack : engine::ui::kWhite;
            } else {
                t->color = engine::ui::kWhite;
                // The first three gauges take the feminine form and the last two the masculine.
                t->text = k < 3 ? "Pleine" : "Plein";
            }
        }
        // The bar is held to its range while the text is not: 120 fills it to 1, and -5 empties it
        // though the text reads "-5%".
        if (engine::Image* bar = LoadingBar[k].get()) bar->fillAmount = std::clamp(r / 100.0f, 0.0f, 1.0f);
    }
    common::cacherChargement(Chargement);
}

GlobalsPrefab buildGlobals(engine::Scene& scene, engine::Object& parent) {
    namespace ui = engine::ui;
    engine::Object& root = ui::element(scene, parent, "GlobalsParent", ui::fill());
    ui::panel(scene, root, "Fond", ui::fill());
    auto& g = root.addComponent<Globals>();

    engine::Object& grille = ui::element(scene, root, "Figures", ui::fill(60));
    // Finds the slot of a text by its name in kFigures, so the layout below may create the texts
    // in an order of its own.
    auto place = [&](const char* nom) -> engine::Ref<engine::Text>& {
        for (size_t i = 0; i < Globals::kFigures.size(); ++i)
            if (std::string_view(nom) == Globals::kFigures[i].texte) return g.figures[i];
        // Reached for a name the table lacks. The index is one past the end, so at() throws
        // std::out_of_range and a misspelt name stops the build instead of leaving a figure blank.
        return g.figures.at(Globals::kFigures.size());
    };
    auto texte = [&](const char* nom, float x, float y, float largeur, int taille) {
        engine::Text& t = ui::text(scene, grille, nom, ui::at(x, y, largeur, 26), "", taille);
        t.alignment = engine::TextAnchor::MiddleLeft;
        place(nom) = t;
    };
    texte("MonEmpireHeader", 0, 205, 940, 22);
    texte("MonEmpirePuissanceA", -245, 175, 470, 16);
    texte("MonEmpirePuissanceD", 245, 175, 470, 16);
    texte("consommationUtileDeCombatText", -245, 148, 470, 15);
    texte("pointEspionnageText", 245, 148, 470, 15);

    // Four groups, each under its heading: a label and its figure a row.
    struct Groupe {
        float x, y;
        const char* entete;  // the heading; null when the first row heads it
        std::vector<std::pair<const char*, const char*>> lignes;
    };
    // Two columns, two groups in each. The first group runs from 110 down to its fourth row at 4;
    // a fifth would stand at -22 and run into the heading at -40.
    const Groupe groupes[] = {
        {-245, 110, "MonpeupleOuvriers",
         {{"MonpeupleOuvriersInnoccupes", "MonpeupleOuvriersInnoccupesData"},
          {"MonpeupleOuvriersEnRecolte", "MonpeupleOuvriersEnRecolteData"},
          {"MonpeupleOuvriersEnChasse", "MonpeupleOuvriersEnChasseData"},
          {"MonpeupleOuvriersNBplaceRestante", "MonpeupleOuvriersNBplaceRestanteData"}}},
        {245, 110, "MonpeupleSofas",
         {{"MonpeupleSofasColonisant", "MonpeupleSofasColonisantData"},
          {"MonpeupleSofasEnAttaque", "MonpeupleSofasEnAttaqueData"},
          {"MonpeupleSofasNBplaceRestante", "MonpeupleSofasNBplaceRestanteData"}}},
        {-245, -40, "MonpeupleRoyales",
         {{"MonpeupleRoyalesPrincesse", "MonpeupleRoyalesPrincesseData"},
          {"MonpeupleRoyalesPrince", "MonpeupleRoyalesPrinceData"},
          {"MonpeupleRoyalesNBplaceRestante", "MonpeupleRoyalesNBplaceRestanteData"}}},
        {245, -40, nullptr,
         {{"Monpeupleterritoire", "MonpeupleterritoireData"},
          {"MonpeupleterritoireInexploite", "MonpeupleterritoireInexploiteData"}}},
    };
    for (const Groupe& groupe : groupes) {
        float y = groupe.y;
        if (groupe.entete) {
            texte(groupe.entete, groupe.x, y, 470, 16);
            y -= 28;
        }
        for (const auto& [titre, valeur] : groupe.lignes) {
            // Under a heading the labels stand in a little.
            const float retrait = groupe.entete ? 20.0f : 0.0f;
            // Shifting by half the indent while narrowing by all of it moves the left edge in by
            // 20 and leaves the right edge where it was, in line with the heading's.
            LigneValeur l = ligneValeur(scene, grille, titre, valeur,
                                        ui::at(groupe.x + retrait / 2, y, 470 - retrait, 26), StyleLigne{0.5f, 15});
            // The label is a slot like its figure, since the reply supplies both texts.
            place(titre) = l.titre;
            place(valeur) = l.valeur;
            y -= 26;
        }
    }
    engine::Object& jauges = ui::element(scene, root, "Jauges", ui::corner({0.5f, 0}, 0, 8, 1000, 60));
    for (int k = 0; k < 5; ++k) {
        // Centres run from -400 to 400 in steps of 200; bars 180 wide leave 20 between them.
        float x = -400.0f + 200.0f * static_cast<float>(k);
        auto& bar = ui::image(scene, jauges, "LoadingBar" + std::to_string(k + 1), ui::at(x, 0, 180, 24), "",
                              glm::vec4(0.2f, 0.7f, 0.3f, 1));
        // Empty until the first reply sets the fill.
        bar.fillAmount = 0;
        g.LoadingBar[k] = bar;
        g.ProgressIndicator[k] = ui::text(scene, jauges, "ProgressIndicator" + std::to_string(k + 1),
                                          ui::at(x, 0, 180, 24), "", 14, ui::kBlack);
    }
    // The bound string must stay equal to the one BtnAfficher tests.
    ui::button(scene, root, "NomEmpire", "Renommer", ui::corner({1, 1}, -56, -8, 160, 36),
               ui::call(g, &Globals::BtnAfficher, std::string("NomEmpire")));
    boutonFermer(scene, root, "BtnClose", "X", ui::corner({1, 1}, -8, -8, 40, 36),
                 ui::call(g, &Globals::BtnClose));

    PanneauMessage panneau = creerPanneauMessage(scene, root);
    g.MessageSuccessPanel = panneau.panel;
    g.MessageSuccessTexts = panneau.texte;

    g.Chargement = creerChargement(scene, root);
    return {&root, &g};
}

}  // namespace shell
