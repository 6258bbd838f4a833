/*
 * Keeps a three-page subscription screen in step with the server by holding the last reply and
 * redrawing from it. Opening, polling and subscribing all go through Login, whose successful
 * replies reach appliquer, which fills the captions and restarts the countdown that update
 * recomputes each frame. The caption table and the text references share one index, so the builder
 * and appliquer must agree on its order. The screen can be destroyed and built again under its
 * root, so its links live both in the current component and in the template for later copies.
 */
#include "market/abonnement.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

#include "common/carrousel.hpp"
#include "common/champs.hpp"
#include "common/compte_rebours.hpp"
#include "common/libelles_serveur.hpp"
#include "common/messages_statut.hpp"
#include "common/rafraichissement.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/button.hpp"
#include "shell/ecran_reconstruit.hpp"
#include "shell/panneaux.hpp"
#include "shell/screen_manager.hpp"

namespace market {

// ---- the tiers ----

const std::array<TexteAbonnement, 29> kTextesAbonnement{{
    {"bronze", "Bronze", "AbonnementBronzeText"},
    {"bronze", "tempsrecrutementBronze", "Bronze35RecrutementTexts"},
    {"bronze", "productionArgentMiniereBronze",
     "AbonnementBronzeproductionArgentMiniereBronzeText"},
    {"bronze", "contructionEnFileBronse", "AbonnementBronzecontructionEnFileBronseText"},
    {"bronze", "rechercheEnFileBronze", "AbonnementBronzerechercheEnFileBronzeText"},
    {"bronze", "recrutementOuNaissanceEnFileBronze",
     "AbonnementBronzerecrutementOuNaissanceEnFileBronzeText"},
    {"bronze", "remboursementLorsDannulationBronze",
     "AbonnementBronzeremboursementLorsDannulationBronzeText"},
    {"bronze", "SabonnerPremiumBronze", "RegisterAbonnementBronzeButtonText"},
    {"argent", "Argent", "AbonnementArgentText"},
    {"argent", "tempsrecrutementArgent", "Argent35RecrutementTexts"},
    {"argent", "fiabiliteArgent", "ArgentFiabiliteTexts"},
    {"argent", "productionArgentMiniereargent",
     "AbonnementArgentproductionArgentMiniereargentText"},
    {"argent", "contructionEnFileargent", "AbonnementArgentcontructionEnFileargentText"},
    {"argent", "rechercheEnFileargent", "AbonnementArgentrechercheEnFileargentText"},
    {"argent", "possibiliteDeChoisirLeLieuDeRecrutement",
     "AbonnementArgentpossibiliteDeChoisirLeLieuDeRecrutementText"},
    {"argent", "recrutementOuNaissanceEnFile", "AbonnementArgentrecrutementOuNaissanceEnFileText"},
    {"argent", "remboursementLorsDannulation", "AbonnementArgentremboursementLorsDannulationText"},
    {"argent", "SAbonnerargent", "RegisterAbonnementArgentButtonText"},
    {"or", "Or", "AbonnementOrHeaderText"},
    {"or", "tempsrecrutementor", "Or35RecrutementTexts"},
    {"or", "fiabiliteor", "OrFiabiliteTexts"},
    {"or", "attaqueor", "OrAttaqueTexts"},
    {"or", "productionArgentMiniereor", "AbonnementOrproductionArgentMiniereorText"},
    {"or", "contructionEnFileor", "AbonnementOrcontructionEnFileorText"},
    {"or", "rechercheEnFileor", "AbonnementOrrechercheEnFileorText"},
    {"or", "possibiliteDeChoisirLeLieuDeRecrutementor",
     "AbonnementOrpossibiliteDeChoisirLeLieuDeRecrutementorText"},
    {"or", "recrutementOuNaissanceEnFileor", "AbonnementOrrecrutementOuNaissanceEnFileorText"},
    {"or", "remboursementLorsDannulationor", "AbonnementOrremboursementLorsDannulationorText"},
    {"or", "SAbonneror", "RegisterAbonnementOrButtonText"},
}};

namespace {

// One page per tier: its object name, its tier object, the word its subscribe
// button sends and that button's name.
struct PageAbonnement {
    const char *page, *niveau, *mot, *bouton;
};
// The order here is the carousel's page order. The second word of a row must match the tier
// spelling in kTextesAbonnement exactly, since the builder picks a page's captions by that
// comparison; the third is what goes into the request.
constexpr std::array<PageAbonnement, 3> kPages{{
    {"PageBronze", "bronze", "bronze", "RegisterAbonnementBronzeButton"},
    {"PageArgent", "argent", "argent", "RegisterAbonnementArgentButton"},
    {"PageOr", "or", "or", "RegisterAbonnementOrButton"},
}};

}  // namespace

// ---- lifecycle ----

void Abonnement::start() {
    // The builder has already pushed the pages in kPages order, so the initial index 0 stands for
    // the bronze page.
    common::ouvrirCarrousel(elementHistoires, nombreElementHistoire);
    // The opening request leaves `temps` alone: past 5 s of the engine clock
    // the first frame's poll asks again at once.
    startRoutine(Login(adresse()));
}

void Abonnement::update() {
    // A true result ends the frame at once: the rule passed here destroys this screen under its
    // root, so neither the countdown nor a new request may follow.
    if (common::cederAuCadeau(*this, FinirConctruction1, kFermetureCadeau)) return;
    // Until a first reply is applied there is no figure to count from, and the countdown panel
    // stays hidden as it was built.
    if (recu) compterRebours();
    if (common::echeance(time(), temps, kIntervalle)) startRoutine(Login(adresse()));
}

// The panel follows the held figure alone; above 0 it counts down from the
// reply's arrival and holds at zero once the figure has passed.
void Abonnement::compterRebours() {
    const common::Valeur message = Tableau["message"];
    // The held figure is not decremented. What remains is derived from it again each frame, so
    // frame length adds no drift.
    const long long secondes = message["messageInfos"].entier();
    if (secondes <= 0) {
        common::afficher(panelCompteRebours, false);
        return;
    }
    common::afficher(panelCompteRebours, true);
    // With 90 held, 30 seconds after arrival leaves 60; at 100 seconds the difference would be
    // negative and the maximum keeps it at 0. The 0LL gives both arguments of std::max the same
    // type.
    if (MessageTempsTexts)
        MessageTempsTexts->text = common::formeJours(
            std::max(0LL, common::secondesRestantes(secondes, time() - arrivee)));
    common::ecrire(TitreTexts, message, "messagetext");
}

// ---- buttons ----

void Abonnement::Suivant() {
    // Turning a page sends no request, because a reply fills the captions of all three pages,
    // including those not in view.
    common::pageSuivante(elementHistoires, nombreElementHistoire);
}
void Abonnement::Precedent() {
    common::pagePrecedente(elementHistoires, nombreElementHistoire);
}

// For the word "or" the address is "/abonnement?id=", the pseudo, then "&abonner=or"; the calls on
// r must keep that order. The reply passes through the same Login as a poll and so refreshes the
// whole screen.
void Abonnement::BtnAbonnement(std::string titre) {
    common::RequeteServeur r(*this, "/abonnement?id=");
    r.valeur(common::lire(abonnementlogin)).litteral("&abonner=").valeur(titre);
    startRoutine(Login(r.adresse()));
}

// The qualified name is needed: inside the class, plain fermer would find this member, which takes
// no argument. Called without a rule, unlike the gift's close below.
void Abonnement::fermer() {
    common::fermer(*this);
}

void Abonnement::DestroyScriptInstance() {
    common::fermer(*this, kFermetureCadeau);
}

void Abonnement::BtnBonusHebdomadaires() {
    common::ouvrir(BonusHebdomadairesParent);
}

// Without a hub reference the press does nothing.
void Abonnement::BtnAchatDiamant() {
    if (hub) hub->BtnAchatDiamant();
}

// ---- requests ----

std::string Abonnement::adresse() const {
    return common::RequeteServeur(*this, "/abonnement?id=")
        .valeur(common::lire(abonnementlogin))
        .adresse();
}

// The address is taken by value so that the coroutine owns it whatever happens to the caller's
// string. Nothing here waits for an earlier request, so the reply applied last is the one held.
engine::Routine Abonnement::Login(std::string url) {
    engine::HttpRequest requete = common::requetePost(std::move(url));
    // The false goes with this screen's rule of not showing the loading overlay for its requests.
    engine::HttpResult resultat = co_await common::envoyer(requete, false, Chargement);
    // A failed request leaves the previous reply and its arrival time in place, so the countdown
    // goes on from them.
    if (!common::reussi(*this, resultat)) co_return;
    appliquer(common::ReponseServeur(std::move(resultat.text)));
}

// ---- showing a reply ----

void Abonnement::appliquer(const common::ReponseServeur& reponse) {
    // The reply and its arrival time must change together. If 90 came at time 100 and 85 comes at
    // time 105, keeping the old arrival would show 80 instead of 85.
    Tableau = reponse;
    arrivee = time();
    recu = true;
    // The index is the caption's place in the whole table, not its row on a page; construireEcran
    // stores the references under the same index.
    for (size_t i = 0; i < kTextesAbonnement.size(); ++i)
        common::ecrire(textes[i], Tableau[kTextesAbonnement[i].niveau], kTextesAbonnement[i].cle);
    common::ecrire(AcheterDiamantButtonText, Tableau["abonner"], "acheterDesDiamant");
    common::appliquerMessages(Tableau, MessageSuccessPanel, MessageSuccessTexts);
    common::cacherChargement(Chargement);
}

// ---- prefab ----

namespace {

namespace ui = engine::ui;

// A caption of a button made by ui::button, renamed after the text it is.
engine::Ref<engine::Text> legende(engine::Button& bouton, const std::string& nom) {
    // A button without a caption gives an empty reference, and nothing is renamed.
    engine::Text* texte = ui::captionOf(bouton);
    if (texte) texte->object().setName(nom);
    return texte;
}

engine::Object& construireEcran(engine::Scene& s, engine::Object& racine,
                                const LiensAbonnement& liens) {
    // The component is created before the widgets because the button callbacks bind to it and the
    // references are stored in it as each widget is made.
    engine::Object& objet = ui::element(s, racine, "Abonnement", ui::fill());
    Abonnement& e = objet.addComponent<Abonnement>();
    e.abonnementlogin = liens.login;
    e.FinirConctruction1 = liens.cadeau;
    e.hub = liens.hub;
    e.BonusHebdomadairesParent = liens.bonusHebdomadaires;
    ui::panel(s, objet, "Fond", ui::fill());

    // The running subscription across the top: its title, then its countdown.
    e.TitreTexts = ui::text(s, objet, "TitreTexts", ui::corner({0, 1}, 20, -14, 520, 30), "", 20);
    auto& panneau =
        ui::panel(s, objet, "panelCompteRebours", ui::corner({0, 1}, 560, -10, 260, 40));
    // Hidden from the start; compterRebours shows it once a reply carries a figure above 0.
    panneau.object().setActive(false);
    e.panelCompteRebours = panneau.object();
    e.MessageTempsTexts = ui::text(s, panneau.object(), "MessageTempsTexts", ui::fill(), "", 18);
    e.MessageTempsTexts->alignment = engine::TextAnchor::MiddleCenter;
    shell::boutonFermer(s, objet, "fermer", "X", ui::corner({1, 1}, -8, -8, 40, 36),
                        ui::call(e, &Abonnement::fermer));

    // One page per tier: its captions from the top, its subscribe button last.
    engine::Object& pages = ui::element(
        s, objet, "Pages", ui::Placement{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -140}});
    for (const PageAbonnement& p : kPages) {
        engine::Object& page = ui::element(s, pages, p.page, ui::fill());
        float y = -8;
        bool premier = true;  // the tier's name heads its page
        // Each page scans the full table and skips other tiers, so i stays the table index that
        // appliquer uses.
        for (size_t i = 0; i < kTextesAbonnement.size(); ++i) {
            const TexteAbonnement& t = kTextesAbonnement[i];
            // The string_view makes this compare characters; two const char pointers would compare
            // addresses.
            if (std::string_view(t.niveau) != p.niveau) continue;
            const std::string nom = t.texte;
            // The name's ending decides the widget: one entry per tier ends this way and becomes
            // the subscribe button. It is anchored to the page's bottom and skips the code below,
            // so it takes no row in the column of texts.
            if (nom.ends_with("ButtonText")) {
                auto& bouton =
                    ui::button(s, page, p.bouton, "S'abonner", ui::corner({0.5f, 0}, 0, 8, 320, 40),
                               ui::call(e, &Abonnement::BtnAbonnement, std::string(p.mot)));
                e.textes[i] = legende(bouton, nom);
                continue;
            }
            e.textes[i] = ui::text(s, page, nom, ui::corner({0, 1}, 16, y, 1000, premier ? 30 : 26),
                                   "", premier ? 22 : 15);
            // Rows go downward from -8: the heading takes 36 and each later row 30. Bronze's seven
            // texts thus sit at -8, -44, -74 and so on to -194. The heading is simply the tier's
            // first table entry, so that entry must stay first.
            y -= premier ? 36 : 30;
            premier = false;
        }
        e.elementHistoires.push_back(page);
    }

    // Along the bottom: back, the buy-diamonds button, the weekly bonuses, next.
    ui::button(s, objet, "Precedent", "<", ui::corner({0, 0}, 12, 12, 60, 40),
               ui::call(e, &Abonnement::Precedent));
    auto& diamants =
        ui::button(s, objet, "AcheterDiamantButton", "Acheter des diamants",
                   ui::corner({0, 0}, 90, 12, 260, 40), ui::call(e, &Abonnement::BtnAchatDiamant));
    e.AcheterDiamantButtonText = legende(diamants, "AcheterDiamantButtonText");
    ui::button(s, objet, "BonusHebdomadairesButton", "Bonus de la semaine",
               ui::corner({1, 0}, -90, 12, 260, 40),
               ui::call(e, &Abonnement::BtnBonusHebdomadaires));
    ui::button(s, objet, "Suivant", ">", ui::corner({1, 0}, -12, 12, 60, 40),
               ui::call(e, &Abonnement::Suivant));

    shell::PanneauMessage message = shell::creerPanneauMessage(s, objet);
    e.MessageSuccessPanel = message.panel;
    e.MessageSuccessTexts = message.texte;
    e.Chargement = &shell::creerChargement(s, objet);
    return objet;
}

engine::Prefab modeleEcran(const LiensAbonnement& liens) {
    // The links are captured by value, so the template can outlive the caller's structure. Each
    // copy gets the links as they were at capture, and changing them takes a new template.
    return engine::Prefab{"Abonnement",
                          [liens](engine::Scene& s, engine::Object& p) -> engine::Object& {
                              return construireEcran(s, p, liens);
                          }};
}

}  // namespace

AbonnementPrefab buildAbonnement(engine::Scene& scene, engine::Object& parent,
                                 const LiensAbonnement& liens) {
    engine::Object& racine = ui::element(scene, parent, "AbonnementParent", ui::fill());
    auto& r = racine.addComponent<shell::EcranReconstruit>();
    // The template has to be set before courant() is asked for the screen on the next line. The
    // root is hidden only afterwards.
    r.modele = modeleEcran(liens);
    engine::Object* ecran = r.courant();
    racine.setActive(false);
    // If no screen came back, the prefab still carries the root, with an empty screen reference.
    return AbonnementPrefab{racine, ecran ? ecran->getComponent<Abonnement>() : nullptr};
}

void relierAbonnement(engine::Object& racine, const LiensAbonnement& liens) {
    auto* r = racine.getComponent<shell::EcranReconstruit>();
    if (!r) return;
    // Replacing the template reaches only screens built from now on; the one already standing is
    // updated separately below.
    r->modele = modeleEcran(liens);
    // With no screen standing, the new template is enough, as the next copy takes its links from
    // it.
    if (!r->ecran) return;
    if (auto* e = r->ecran->getComponent<Abonnement>()) {
        // These four assignments mirror those in construireEcran. A link added to LiensAbonnement
        // must be set in both places, or the current screen would keep its old value until it is
        // rebuilt.
        e->abonnementlogin = liens.login;
        e->FinirConctruction1 = liens.cadeau;
        e->hub = liens.hub;
        e->BonusHebdomadairesParent = liens.bonusHebdomadaires;
    }
}

}  // namespace market
