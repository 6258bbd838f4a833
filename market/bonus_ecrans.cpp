// Sections: the tables; lifecycle; buttons; requests; showing a reply; prefab.
#include "market/bonus_ecrans.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

#include "common/champs.hpp"
#include "common/compte_rebours.hpp"
#include "common/messages_statut.hpp"
#include "common/rafraichissement.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "shell/ecran_reconstruit.hpp"
#include "shell/list_view/ligne_texte.hpp"
#include "shell/panneaux.hpp"
#include "shell/popup_requete.hpp"
#include "town/settings_detail_batiment.hpp"

namespace market {

// ---- the tables ----

struct TexteBonus {
    std::string element, cle;  // the text's name, its key in the reply's section
};
// One condition of a figure. The first three fields name the objects the prefab creates; niveau,
// cleVerte and cleRouge are keys read in the reply's section; mot must be a word of the family's
// batiments, since Btbatiment looks it up there.
struct ExigenceBonus {
    std::string ligne, valider, aller;  // line, check image, go button
    std::string niveau;                 // the level the gate is compared with
    std::string cleVerte, cleRouge;     // the line's text, met and not met
    std::string mot;                    // what its go button passes to Btbatiment
};
// One figure, described once for both halves of the code: construirePage builds its objects from
// the names here, and appliquer fills them from the keys here. The two meet by position, so the
// order of textes and of exigences counts on both sides.
struct FigureBonus {
    std::string page;
    std::vector<TexteBonus> textes;
    // Both are keys in the reply's section. A value of exactly 1 under verrou locks the figure;
    // any value other than 0 under nombre means the bonus is held, so that the prolong button
    // takes the place of the activate button.
    std::string verrou, nombre;
    // The level that both conditions have to reach, whichever building each of them reads.
    long long porte;
    std::array<ExigenceBonus, 2> exigences;
    std::string activer, prolonger, bonus;  // buttons, and the bonus word they send
    std::string panneau, compte, cleCompte;  // own countdown; empty for a shared one
};
struct BatimentBonus {
    std::string_view mot, kind, plot;
};
// Everything that sets one screen apart from the other. BonusEcran works from this table alone,
// except for the countdown, whose place in the reply differs between the two. chemin serves the
// opening request and the polls, cheminBouton the activate and prolong buttons.
struct FamilleBonus {
    std::string racine, nom, section, chemin, cheminBouton;
    bool ouvertureFixeTemps;  // the opening request counts as a poll
    std::array<BatimentBonus, 2> batiments;
    std::vector<FigureBonus> figures;
};

namespace {

// s goes into the object names and k into the reply's keys, because the two spell a figure
// differently ("Malisadjo", "MaliSadjo"). The red keys and the countdown key follow no common
// pattern, so each row spells them out. A null description stands for the derived key.
struct LigneAttaque {
    const char *s, *k, *verrou, *nombre;
    long long porte;
    const char *rougeLabo, *rougeRoyale, *compte, *description;
    std::vector<std::pair<const char*, const char*>> autres;  // more particularity lines
};

// Expands each row into a full figure. The first row, for instance, gives the text
// "BonusAttaqueMalisadjoHeader" with the key "armeDeMaliSadjo", and a first condition that shows
// "LaboDeMaliSadjo" when met and "LaboDeMaliSadjo10" when not.
FamilleBonus familleAttaque() {
    const LigneAttaque lignes[] = {
        {"Malisadjo", "MaliSadjo", "bloquer", "nbMaliSadjo", 3, "LaboDeMaliSadjo10", "RoyaleDeMaliSadjo5",
         "messageMali_sadjo", "attaqueDeMaliSadjoText", {{"ParticulariteLabel1", "attaqueArmeDeMaliSadjo1"}}},
        {"Dougamassa", "Dougamassa", "bloquer1", "nbDougamassa", 7, "LaboDeDougamassa15",
         "RoyaleDeDougamassa10", "messageDougamassa", nullptr, {}},
        {"Wagadousaba", "WagadouSaBa", "bloquer2", "nbWagadouSaBa", 12, "LaboDeWagadouSaBa20",
         "RoyaleDeWagadouSaBa15", "messageWagadou_sa_ba", nullptr, {}},
        {"Kondjoba", "Kondjoba", "bloquer3", "nbKondjoba", 20, "LaboDeKondjoba25", "RoyaleDeKondjoba20",
         "messageKondjoba", nullptr, {}},
        {"NGaban", "NGaban", "bloquer4", "nbNGaban", 25, "LaboDeNGaban30", "RoyaleDeNGaban25",
         "messageKon_bara_bara", nullptr,
         {{"ParticulariteLabel1", "attaqueArmeDeNGaban1"},
          {"ParticulariteLabel2", "attaqueArmeDeNGaban2"},
          {"ParticulariteLabel3", "attaqueArmeDeNGaban3"}}},
    };
    FamilleBonus f{"BonusAttaqueParent", "BonusAttaque", "attaque", "/myarmy/bonusAttaque?id=",
                   "/myarmy/bonusattaque?id=", false,
                   {{{"Royale", "chambre_sexuees", "113"}, {"Assemblee", "laboratoire", "112"}}}, {}};
    for (const LigneAttaque& l : lignes) {
        const std::string s = l.s, k = l.k, e = "BonusAttaque" + s;
        FigureBonus fig;
        fig.page = "Page" + s;
        // The header has to come first and the description second: construirePage gives index 0
        // the large type and index 1 the tall box.
        fig.textes = {{e + "Header", "armeDe" + k},
                      {e + "Text", l.description ? l.description : "attaqueArmeDe" + k + "Text"},
                      {e + "ParticulariteLabel", "attaqueArmeDe" + k}};
        for (const auto& [element, cle] : l.autres) fig.textes.push_back({e + element, cle});
        fig.textes.push_back({e + "ActiverButtonText", "activerDe" + k});
        fig.textes.push_back({e + "ProlongerButtonText", "prolongerDe" + k});
        fig.verrou = l.verrou;
        fig.nombre = l.nombre;
        fig.porte = l.porte;
        // The same word serves twice here: as the key of the level in the reply, and as the
        // building its go button opens. The prediction family uses two different words for these.
        fig.exigences = {ExigenceBonus{e + "LaboLabel", s + "Valider1", s + "Aller1", "Assemblee",
                                       "LaboDe" + k, l.rougeLabo, "Assemblee"},
                         ExigenceBonus{e + "RoyalemedicinalesLabel", s + "Valider2", s + "Aller2", "Royale",
                                       "RoyaleDe" + k, l.rougeRoyale, "Royale"}};
        fig.activer = e + "ActiverButton";
        fig.prolonger = e + "ProlongerButton";
        fig.bonus = k;
        fig.panneau = "Message" + s;
        fig.compte = "Message" + s + "Texts";
        fig.cleCompte = l.compte;
        f.figures.push_back(std::move(fig));
    }
    return f;
}

// Three spellings of one figure: f builds the reply's keys, g the names of the texts and buttons,
// h the names of the check images and go buttons. For the second row these are "ColoMassa",
// "Colomassa" and "Colo", while mot, "Colo_massa", is what the server is sent and what it answers
// in "offre".
struct LignePrediction {
    const char *f, *g, *h, *verrou;
    long long porte;
    const char *rouge1, *rouge2, *nombre, *mot;
};

// Builds the four prediction figures. Their panneau, compte and cleCompte stay empty, so
// construirePage gives them no countdown of their own; the screen has a single one for all of
// them.
FamilleBonus famillePrediction() {
    const LignePrediction lignes[] = {
        {"Mori", "Mori", "Mori", "bloquer3", 20, "espionnerMoriFeticheur30", "espionnerMoriFeuilleMedecinale25",
         "nbMori", "Mori"},
        {"ColoMassa", "Colomassa", "Colo", "bloquer2", 12, "espionnerColoMassaFeticheur25",
         "espionnerColoMassaFeuilleMedecinale20", "nbColomassa", "Colo_massa"},
        {"TourabouMassa", "Touraboumassa", "Tourabou", "bloquer1", 7, "espionnerTourabouMassaFeticheur20",
         "espionnerTourabouMassaFeuilleMedecinale18", "nbTouraboumassa", "Tourabou_massa"},
        {"DjineTigi", "Djinetigi", "Djine", "bloquer", 3, "espionnerDjineTigiFeticheur15",
         "espionnerDjineTigiFeuilleMedecinale15", "nbDjinetigi", "Djine_tigi"},
    };
    FamilleBonus f{"BonusPredictionParent", "BonusPrediction", "espionner", "/conquerants/bonusPrediction?id=",
                   "/conquerants/bonusPrediction?id=", true,
                   {{{"tour_espionnage", "tour_espionnage", "110"}, {"ambassade", "ambassade", "3"}}}, {}};
    size_t i = 0;
    for (const LignePrediction& l : lignes) {
        const std::string F = l.f, h = l.h, e = std::string("BonusPrediction") + l.g, c = "espionner" + F;
        FigureBonus fig;
        // Page names are taken by position, so kPages must list the figures in the order of the
        // rows above and hold at least as many entries.
        fig.page = BonusPrediction::kPages[i++];
        fig.textes = {{e + "Header", c},
                      {e + "Text", c + "Text"},
                      {e + "ParticulariteLabel", c + "Part"},
                      {e + "ActiverButtonText", c + "Button"},
                      {e + "ProlongerButtonText", c + "ProlongerButton"}};
        fig.verrou = l.verrou;
        fig.nombre = l.nombre;
        fig.porte = l.porte;
        fig.exigences = {ExigenceBonus{e + "FeticheurLabel", h + "FeticheurValider", h + "AllerButtonFeticheur",
                                       "niveauFeticheur", c + "Feticheur", l.rouge1, "tour_espionnage"},
                         ExigenceBonus{e + "FeuillesmedicinalesLabel", h + "FeuilleValider",
                                       h + "AllerButtonFeuille", "niveauFeuilleMedecinale",
                                       c + "FeuilleMedecinale", l.rouge2, "ambassade"}};
        fig.activer = e + "ActiverButton";
        fig.prolonger = e + "ProlongerButton";
        fig.bonus = l.mot;
        f.figures.push_back(std::move(fig));
    }
    return f;
}

// Built on the first call and kept until the program ends, so every screen of the family, rebuilt
// or not, reads the same table.
const FamilleBonus& tableAttaque() {
    static const FamilleBonus f = familleAttaque();
    return f;
}
const FamilleBonus& tablePrediction() {
    static const FamilleBonus f = famillePrediction();
    return f;
}

// Tells whether a reply's "offre" names a prediction bonus. The comparison is exact: "Colo_massa"
// matches, "ColoMassa" does not, and neither does an empty text.
bool estMotDePanneau(const std::string& offre) {
    for (const FigureBonus& f : tablePrediction().figures)
        if (f.bonus == offre) return true;
    return false;
}

using common::ecrire;

}  // namespace

BonusAttaque::BonusAttaque() : BonusEcran(tableAttaque()) {}
BonusPrediction::BonusPrediction() : BonusEcran(tablePrediction()) {}

// ---- lifecycle ----

void BonusEcran::start() {
    // Liste hands this flag to envoyer, so it has to be set before the routine starts. update
    // clears it at each frame, which leaves the timed polls without it.
    test = true;
    startRoutine(Liste(adresseEtat()));
    // Counting the opening request as a poll makes the next one wait a full interval. Without it,
    // a screen first shown late in the session would poll again on its first frame.
    if (famille_.ouvertureFixeTemps) temps = time();
}

// The gift comes first: once the screen has given way to it, nothing is counted down, polled or
// turned in that frame. The countdown waits for a first reply, since before it there is neither a
// Tableau nor an arrival time to count from.
void BonusEcran::update() {
    if (common::cederAuCadeau(*this, FinirConctruction1, kFermetureCadeau)) return;
    if (recu) compterRebours();
    test = false;
    if (common::echeance(time(), temps, test, kIntervalle)) startRoutine(Liste(adresseEtat()));
    if (feu) feu->transform().rotateLocal({0, 0, 1}, kDegresParSeconde * static_cast<float>(clock().deltaTime()));
}

// Works out the time left afresh at each frame, from the seconds in the stored reply and the time
// since it arrived, rather than lowering a stored value. Errors therefore do not add up from frame
// to frame, and each new reply sets the count right. The result never goes below zero.
void BonusEcran::compterRebours() {
    const double ecoule = time() - arrivee;
    const auto jours = [ecoule](long long secondes) {
        return common::formeJours(std::max(0LL, common::secondesRestantes(secondes, ecoule)));
    };
    // The prediction screen has one countdown, whose seconds lie in "message" inside the family's
    // section. The attack screen has one per figure, under the figure's key in the "message" at
    // the top of the reply.
    if (auto* p = dynamic_cast<BonusPrediction*>(this)) {
        const long long s = Tableau[famille_.section]["message"].entier();
        if (s >= 1) ecrire(p->MessageBonusPredictionTexts, jours(s));
        return;
    }
    for (size_t i = 0; i < figures.size() && i < famille_.figures.size(); ++i) {
        const long long s = Tableau["message"][famille_.figures[i].cleCompte].entier();
        // Seconds below 1 write nothing, so the text keeps what it had; whether its panel shows is
        // decided in appliquer, not here.
        if (s >= 1) ecrire(figures[i].compte, jours(s));
    }
}

// ---- buttons ----

void BonusEcran::Btbatiment(std::string titre) {
    // Turns the button's word into the kind and plot the popup needs: "Royale" gives
    // "chambre_sexuees" on plot "113". Both are members and outlast the call, so a word that
    // matches nothing leaves the earlier choice in place.
    for (const BatimentBonus& b : famille_.batiments)
        if (b.mot == titre) {
            TypeBatiment = std::string(b.kind);
            emplacement = std::string(b.plot);
        }
    // A word the screen does not know, before any it knows: nothing to open.
    if (TypeBatiment.empty() || !SettingsDetailBatiment) return;
    const std::string url =
        common::RequeteServeur(*this, "/batiments/detailbatiments?id=").valeur(common::lire(login)).adresse();
    shell::ouvrirPopup<town::SettingsDetailBatiment>(*this, SettingsDetailBatiment, {parents.get()}, {}, url,
                                                     TypeBatiment, emplacement);
}

// Shows one page and hides the others, then records it as the place Suivant and Precedent start
// from. An index outside the list changes nothing; the negative test must come before the cast,
// which would turn -1 into a huge number.
void BonusEcran::afficherPage(int index) {
    if (index < 0 || static_cast<size_t>(index) >= elementHistoires.size()) return;
    for (size_t i = 0; i < elementHistoires.size(); ++i)
        common::afficher(elementHistoires[i], static_cast<int>(i) == index);
    nombreElementHistoire = index;
}

void BonusEcran::Suivant() {
    const int n = static_cast<int>(elementHistoires.size());
    if (n == 0) return;
    // The clamp brings a stray index back into the list before the step, and the remainder wraps
    // the end round: with 5 pages, 4 leads to 5 % 5 = 0. The early return on an empty list is
    // needed, as both the clamp and the remainder require n to be at least 1.
    afficherPage((std::clamp(nombreElementHistoire, 0, n - 1) + 1) % n);
}

void BonusEcran::Precedent() {
    const int n = static_cast<int>(elementHistoires.size());
    if (n == 0) return;
    // Adding n - 1 steps back by one without ever going negative, where % would give a negative
    // index: with 5 pages, 0 leads to 4 % 5 = 4, and 3 leads to 7 % 5 = 2.
    afficherPage((std::clamp(nombreElementHistoire, 0, n - 1) + n - 1) % n);
}

// Closes the way the screen does when it gives way to the gift. The close buttons of both screens
// go through fermerRacine instead, which names no mode.
void BonusEcran::DestroyScriptInstance() {
    common::fermer(*this, kFermetureCadeau);
}

void BonusEcran::fermerRacine() {
    common::fermer(*this);
}

// Activating and prolonging send the same request, so only the server tells them apart. For the
// first attack figure it is "/myarmy/bonusattaque?id=", the login, then "&bonus=MaliSadjo". The
// reply goes through Liste like that of a poll and refreshes the whole screen.
void BonusEcran::activer(const std::string& titre) {
    test = true;
    common::RequeteServeur r(*this, famille_.cheminBouton);
    r.valeur(common::lire(login)).litteral("&bonus=").valeur(titre);
    startRoutine(Liste(r.adresse()));
}

void BonusAttaque::BtnMali_sadjo(std::string titre) { activer(titre); }
void BonusAttaque::BtnDougamassaa(std::string titre) { activer(titre); }
void BonusAttaque::BtnWagadou_sa_ba(std::string titre) { activer(titre); }
void BonusAttaque::BtnKondjoba(std::string titre) {
    log().debug(titre);
    activer(titre);
}
void BonusAttaque::BtnKon_bara_bara(std::string titre) { activer(titre); }
// The text is ignored; the prefab binds an empty one only to suit the signature.
void BonusAttaque::Fermer(std::string) { fermerRacine(); }

void BonusPrediction::BtnBonus(std::string titre) { activer(titre); }
void BonusPrediction::fermer() { fermerRacine(); }

// ---- requests ----

std::string BonusEcran::adresseEtat() const {
    // Built anew for each request, so a login text that changes is followed from the next poll on.
    return common::RequeteServeur(*this, famille_.chemin).valeur(common::lire(login)).adresse();
}

// The one path of the opening request, the polls and the buttons. url is taken by value because
// the routine goes on after its caller has returned. The overlay flag is read before the wait, so
// update may clear it meanwhile. After a failed request the last reply and its arrival time stay,
// and the countdown runs on from them.
engine::Routine BonusEcran::Liste(std::string url) {
    engine::HttpRequest requete = common::requetePost(std::move(url));
    engine::HttpResult resultat = co_await common::envoyer(requete, test, Chargement);
    if (!common::reussi(*this, resultat)) co_return;
    appliquer(common::ReponseServeur(std::move(resultat.text)));
}

// ---- showing a reply ----

void BonusEcran::appliquer(const common::ReponseServeur& reponse) {
    // The reply and its arrival time must change together, since compterRebours subtracts one from
    // the other. The section is then read from the stored copy.
    Tableau = reponse;
    arrivee = time();
    recu = true;
    const common::Valeur section = Tableau[famille_.section];
    // The table and the prefab's elements should be equally long; taking the shorter keeps the
    // loops below within both, even on a screen that has no figures wired.
    const size_t n = std::min(figures.size(), famille_.figures.size());
    for (size_t i = 0; i < n; ++i) {
        const FigureBonus& f = famille_.figures[i];
        for (size_t j = 0; j < f.textes.size() && j < figures[i].textes.size(); ++j)
            ecrire(figures[i].textes[j], section[f.textes[j].cle].texte());
    }
    // Only the panels are shown or hidden here; their time is written by compterRebours. The
    // shared panel needs an "offre" that is one of the prediction words, a figure's own panel a
    // message that is not an empty text.
    if (auto* p = dynamic_cast<BonusPrediction*>(this)) {
        common::afficher(p->MessageBonusPrediction, estMotDePanneau(section["offre"].texte()));
    } else {
        for (size_t i = 0; i < n; ++i)
            common::afficher(figures[i].panneau, !Tableau["message"][famille_.figures[i].cleCompte].estTexteVide());
    }
    for (size_t i = 0; i < n; ++i) {
        const FigureBonus& f = famille_.figures[i];
        ElementsBonus& e = figures[i];
        const bool verrouille = section[f.verrou].entier() == 1;
        for (size_t k = 0; k < 2; ++k) {
            const ExigenceBonus& x = f.exigences[k];
            // An unlocked figure counts both conditions as met, whatever the levels say. For a
            // locked one with a gate of 3, levels of 2 and 3 give a red first line with its go
            // button and a green second line with its check image.
            const bool remplie = !verrouille || section[x.niveau].entier() >= f.porte;
            if (verrouille) common::afficher(e.exigences[k].aller, !remplie);
            common::afficher(e.exigences[k].valider, remplie);
            if (const auto& ligne = e.exigences[k].ligne) {
                common::ecrire(ligne, section, remplie ? x.cleVerte : x.cleRouge);
                ligne->color = remplie ? kVert : kRouge;
                common::afficher(ligne, true);
            }
        }
        // A locked figure shows neither button, an unlocked one exactly one of them, which is why
        // the page can lay both in the same place.
        const bool tenu = section[f.nombre].entier() != 0;
        common::afficher(e.prolonger, !verrouille && tenu);
        common::afficher(e.activer, !verrouille && !tenu);
    }
    common::appliquerMessages(Tableau, MessageSuccessPanel, MessageSuccessTexts);
    common::cacherChargement(Chargement);
}

// ---- prefab ----

namespace {

namespace ui = engine::ui;

// One figure's page: texts from the top, the two requirement lines with their
// check image and go button, then activate and prolong in one place (never
// both shown), and the figure's own countdown when it has one.
template <class Ecran>
using Bouton = void (Ecran::*)(std::string);

// Builds one page and fills e so that e.textes has the same indexes as f.textes. Captions belong
// to buttons made further down, so an empty entry holds their place until then; skipping it would
// shift each text after it to the wrong key.
template <class Ecran>
void construirePage(engine::Scene& s, engine::Object& page, Ecran& ecran, const FigureBonus& f,
                    ElementsBonus& e, Bouton<Ecran> bouton) {
    float y = -10;
    for (size_t j = 0; j < f.textes.size(); ++j) {
        const TexteBonus& t = f.textes[j];
        const bool legende = t.element.ends_with("ButtonText");
        if (legende) {
            e.textes.push_back({});  // set once the buttons exist
            continue;
        }
        const float haut = j == 1 ? 70 : 26;
        e.textes.push_back(ui::text(s, page, t.element, ui::corner({0, 1}, 20, y, 700, haut), "", j == 0 ? 22 : 15));
        y -= haut + 6;
    }
    // Keeps the condition lines at the same height on most pages, and lower only when the texts
    // need it. Three texts end at -150 and are brought down to -230; the six of NGaban end at -246
    // and push the lines to that height.
    y = std::min(y, -230.0f);
    for (size_t k = 0; k < 2; ++k) {
        const ExigenceBonus& x = f.exigences[k];
        auto& ligne = ui::text(s, page, x.ligne, ui::corner({0, 1}, 20, y, 560, 28), "", 15, BonusEcran::kRouge);
        e.exigences[k].ligne = ligne;
        auto& valider = ui::image(s, page, x.valider, ui::corner({0, 1}, 600, y, 28, 28));
        valider.placeholder = {engine::Placeholder::Shape::Round, BonusEcran::kVert, "Atteint"};
        valider.object().setActive(false);
        e.exigences[k].valider = valider.object();
        auto& aller = ui::button(s, page, x.aller, "Aller", ui::corner({0, 1}, 640, y, 120, 30),
                                 ui::call(ecran, &BonusEcran::Btbatiment, x.mot));
        // Check images, go buttons and both action buttons start hidden, as nothing is known of
        // the figure before the first reply decides.
        aller.object().setActive(false);
        e.exigences[k].aller = aller.object();
        y -= 40;
    }
    // The captions are the buttons' own, which the server's texts replace.
    auto& activer = ui::button(s, page, f.activer, "Activer", ui::corner({0, 1}, 20, y - 10, 220, 40),
                               ui::call(ecran, bouton, f.bonus));
    auto& prolonger = ui::button(s, page, f.prolonger, "Prolonger", ui::corner({0, 1}, 20, y - 10, 220, 40),
                                 ui::call(ecran, bouton, f.bonus));
    for (auto* b : {&activer, &prolonger}) b->object().setActive(false);
    e.activer = activer.object();
    e.prolonger = prolonger.object();
    for (size_t j = 0; j < f.textes.size(); ++j) {
        const TexteBonus& t = f.textes[j];
        if (!t.element.ends_with("ButtonText")) continue;
        // A caption's name is its button's name followed by "Text", so the prefix tells which of
        // the two buttons it belongs to.
        engine::Text* legende = ui::captionOf(t.element.starts_with(f.activer) ? activer : prolonger);
        if (!legende) continue;
        legende->object().setName(t.element);
        e.textes[j] = *legende;
    }
    if (!f.panneau.empty()) {
        auto& panneau = ui::panel(s, page, f.panneau, ui::corner({0, 1}, 260, y - 10, 260, 40));
        panneau.object().setActive(false);
        e.panneau = panneau.object();
        e.compte = ui::text(s, panneau.object(), f.compte, ui::fill(), "", 16);
    }
}

// `boutons`: the activate and prolong method of each figure, in table order.
template <class Ecran, size_t N>
engine::Object& construireEcran(engine::Scene& s, engine::Object& racine, const LiensBonus& liens,
                                const FamilleBonus& famille, const std::array<Bouton<Ecran>, N>& boutons) {
    engine::Object& objet = ui::element(s, racine, famille.nom, ui::fill());
    Ecran& ecran = objet.template addComponent<Ecran>();
    ecran.login = liens.login;
    ecran.FinirConctruction1 = liens.cadeau;
    ecran.parents = liens.parents;
    ecran.SettingsDetailBatiment = liens.detail;
    ui::panel(s, objet, "Fond", ui::fill());
    // It turns about its centre, which lies far enough from the screen's top
    // edge and its close button that its corners stay clear at every angle.
    auto& feu = ui::image(s, objet, famille.nom + "Feu",
                          ui::Placement{{1, 1}, {1, 1}, {0.5f, 0.5f}, {-110, -90}, {60, 60}});
    feu.placeholder = {engine::Placeholder::Shape::Initial, {1.0f, 0.5f, 0.1f, 1.0f}, "Feu"};
    feu.raycastTarget = false;
    ecran.feu = feu.object();
    // Sized before the loop, because construirePage fills each entry through a reference that
    // growing the vector could leave dangling.
    ecran.figures.resize(famille.figures.size());
    engine::Object& pages = ui::element(s, objet, "Pages", ui::fill(20));
    for (size_t i = 0; i < famille.figures.size(); ++i) {
        engine::Object& page = ui::element(s, pages, famille.figures[i].page, ui::fill());
        // With five methods each attack figure gets its own; with one, i % 1 is always 0 and all
        // the prediction figures share BtnBonus.
        construirePage(s, page, ecran, famille.figures[i], ecran.figures[i], boutons[i % N]);
        page.setActive(i == 0);
        ecran.elementHistoires.push_back(page);
    }
    ui::button(s, objet, "Precedent", "<", ui::corner({0, 0}, 12, 12, 60, 40), ui::call(ecran, &BonusEcran::Precedent));
    ui::button(s, objet, "Suivant", ">", ui::corner({1, 0}, -12, 12, 60, 40), ui::call(ecran, &BonusEcran::Suivant));
    auto& message = ui::panel(s, objet, "MessageSuccessPanel", ui::corner({0.5f, 0}, 0, 12, 500, 40));
    message.object().setActive(false);
    ecran.MessageSuccessPanel = message.object();
    ecran.MessageSuccessTexts = ui::text(s, message.object(), "MessageSuccessTexts", ui::fill(), "", 15);
    ecran.Chargement = &shell::creerChargement(s, objet);
    return objet;
}

// The recipe for a whole screen, kept by the root so that it can be run after this call has
// returned. That is why the lambda holds its own copy of liens, and why a change of links has to
// replace the recipe, as relierBonus does.
engine::Prefab modeleEcran(const LiensBonus& liens, bool prediction) {
    return engine::Prefab{prediction ? "BonusPrediction" : "BonusAttaque",
                          [liens, prediction](engine::Scene& s, engine::Object& p) -> engine::Object& {
                              if (!prediction) {
                                  constexpr std::array<Bouton<BonusAttaque>, 5> boutons{
                                      &BonusAttaque::BtnMali_sadjo, &BonusAttaque::BtnDougamassaa,
                                      &BonusAttaque::BtnWagadou_sa_ba, &BonusAttaque::BtnKondjoba,
                                      &BonusAttaque::BtnKon_bara_bara};
                                  engine::Object& o = construireEcran(s, p, liens, tableAttaque(), boutons);
                                  auto& e = *o.getComponent<BonusAttaque>();
                                  shell::boutonFermer(
                                      s, o, "Fermer", "X", ui::corner({1, 1}, -8, -8, 40, 36),
                                      ui::call(e, &BonusAttaque::Fermer, std::string()));
                                  return o;
                              }
                              constexpr std::array<Bouton<BonusPrediction>, 1> bouton{&BonusPrediction::BtnBonus};
                              engine::Object& o = construireEcran(s, p, liens, tablePrediction(), bouton);
                              auto& e = *o.getComponent<BonusPrediction>();
                              // Placed on the screen and not on a page, so the shared countdown
                              // stays in view while the player turns the pages.
                              auto& panneau = ui::panel(s, o, "MessageBonusPrediction",
                                                        ui::corner({1, 1}, -160, -20, 260, 40));
                              panneau.object().setActive(false);
                              e.MessageBonusPrediction = panneau.object();
                              e.MessageBonusPredictionTexts =
                                  ui::text(s, panneau.object(), "MessageBonusPredictionTexts", ui::fill(), "", 16);
                              shell::boutonFermer(s, o, "fermer", "X",
                                                  ui::corner({1, 1}, -8, -8, 40, 36),
                                                  ui::call(e, &BonusPrediction::fermer));
                              return o;
                          }};
}

BonusPrefab construireRacine(engine::Scene& s, engine::Object& parent, const LiensBonus& liens, bool prediction) {
    engine::Object& racine =
        ui::element(s, parent, prediction ? "BonusPredictionParent" : "BonusAttaqueParent", ui::fill());
    auto& r = racine.addComponent<shell::EcranReconstruit>();
    // The recipe must be in place before courant() is asked for the screen below.
    r.modele = modeleEcran(liens, prediction);
    if (prediction) racine.addComponent<PagesPrediction>();
    engine::Object* ecran = r.courant();
    racine.setActive(false);
    return BonusPrefab{racine, ecran ? ecran->getComponent<BonusEcran>() : nullptr};
}

}  // namespace

BonusPrefab buildBonusAttaque(engine::Scene& scene, engine::Object& parent, const LiensBonus& liens) {
    return construireRacine(scene, parent, liens, false);
}
BonusPrefab buildBonusPrediction(engine::Scene& scene, engine::Object& parent, const LiensBonus& liens) {
    return construireRacine(scene, parent, liens, true);
}

// Opens the root, then turns the current screen to the page, an index in table order: 0 is Mori, 3
// is DjineTigi. With no screen to be had the root still opens, and an index outside the pages
// leaves the page as it was.
void PagesPrediction::ouvrirPage(int page) {
    common::ouvrir(engine::Ref<engine::Object>(object()));
    auto* reconstruit = object().getComponent<shell::EcranReconstruit>();
    engine::Object* ecran = reconstruit ? reconstruit->courant() : nullptr;
    if (auto* bonus = ecran ? ecran->getComponent<BonusPrediction>() : nullptr) bonus->afficherPage(page);
}

// Links are set twice: in the recipe, for screens built from now on, and in the screen that exists
// already, if there is one. The root's name decides which recipe it gets, so any name other than
// "BonusPredictionParent" yields the attack screen. A root without EcranReconstruit is left alone.
void relierBonus(engine::Object& racine, const LiensBonus& liens) {
    auto* r = racine.getComponent<shell::EcranReconstruit>();
    if (!r) return;
    r->modele = modeleEcran(liens, racine.name() == "BonusPredictionParent");
    if (!r->ecran) return;
    if (auto* e = r->ecran->getComponent<BonusEcran>()) {
        e->login = liens.login;
        e->FinirConctruction1 = liens.cadeau;
        e->parents = liens.parents;
        e->SettingsDetailBatiment = liens.detail;
    }
}

}  // namespace market
