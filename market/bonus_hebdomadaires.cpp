/*
 * Keeps the weekly-bonus screen in step with the server and turns its buttons into requests. One
 * table, kBonusHebdomadaires, drives it: its index pairs each bonus's reply keys and element names
 * with the Elements the prefab builder fills. The opening, the polls and the buttons go through
 * ListeBonusHebdomadaires, which hands a successful reply to appliquer; that stores it, notes its
 * arrival time and refreshes texts, panels and buttons. Between replies, update redraws the
 * countdowns from the stored reply and that time. A click changes no bonus by itself: the new
 * state comes with the reply.
 */
#include "market/bonus_hebdomadaires.hpp"

#include <algorithm>
#include <tuple>
#include <utility>

#include "common/champs.hpp"
#include "common/compte_rebours.hpp"
#include "common/messages_statut.hpp"
#include "common/rafraichissement.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/button.hpp"
#include "shell/list_view/ligne_texte.hpp"
#include "shell/panneaux.hpp"

namespace market {

// ---- the bonuses ----

const std::array<BonusHebdomadaire, 7> kBonusHebdomadaires{{
    {"BonnusProductionCaurisParticulariteLabel", "ProductionBois",
     "BonnusProductionCaurisActiverButtonText", "activerProductionBois",
     "BonnusProductionCaurisProlongerButtonText", "prolongerProductionBois", "Probois",
     "MessageBonusCaurisTexts", "message1", "MessageBonusCauris",
     "BonnusProductionCaurisActiverButton", "BonnusProductionCaurisProlongerButton", "bois"},
    {"BonnusProductionOrParticulariteLabel", "ProductionTerre",
     "BonnusProductionOrActiverButtonText", "activerProductionTerre",
     "BonnusProductionOrProlongerButtonText", "prolongerProductionTerre", "Proterre",
     "MessageBonusOrTexts", "message2", "MessageBonusOr", "BonnusProductionOrActiverButton",
     "BonnusProductionOrProlongerButton", "terre"},
    {"BonnusProductionFerParticulariteLabel", "ProductionPierre",
     "BonnusProductionFerActiverButtonText", "activerProductionPierre",
     "BonnusProductionFerProlongerButtonText", "prolongerProductionPierre", "Propierre",
     "MessageBonusferTexts", "message4", "MessageBonusfer", "BonnusProductionFerActiverButton",
     "BonnusProductionFerProlongerButton", "pierre"},
    {"BonnusProductionNourritureParticulariteLabel", "ProductionNourriture",
     "BonnusProductionNourritureActiverButtonText", "activerProductionNourriture",
     "BonnusProductionNourritureProlongerButtonText", "prolongerProductionNourriture",
     "Pronourriture", "MessageBonusNourriturTexts", "message3", "MessageBonusNourritur",
     "BonnusProductionNourritureActiverButton", "BonnusProductionNourritureProlongerButton",
     "nourriture"},
    {"Bunnus35RecrutementText", "Recrutement35", "Bunnus35RecrutementActiverButtonText",
     "RecrutementActiver35", "Bunnus35RecrutementProlongerButtonText", "RecrutementProlonger35",
     "Proponte_35", "MessageBonus35RecrutementTexts", "message5", "MessageBonus35Recrutement",
     "Bunnus35RecrutementActiverButton", "Bunnus35RecrutementProlongerButton", "ponte_35"},
    {"BonnusFiabiliteParticulariteLabel", "fiabiliteRapportEspionnage",
     "BonnusFiabiliteActiverButtonText", "fiabiliteRapportEspionnageActiver",
     "BonnusFiabiliteProlongerButtonText", "fiabiliteRapportEspionnageProlonger",
     "Proespionnage_50", "MessageBonusFiabiliteTexts", "message6", "MessageBonusFiabilite",
     "BonnusFiabiliteActiverButton", "BonnusFiabiliteProlongerButton", "espionnage_50"},
    {"BonnusAttaqueParticulariteLabel", "bonusDAttaque", "BonnusAttaqueActiverButtonText",
     "bonusDAttaqueActiver", "BonnusAttaqueProlongerButtonText", "bonusDAttaqueProlonger",
     "Proattaque", "MessageBonusAttaqueTexts", "message7", "MessageBonusAttaque",
     "BonnusAttaqueActiverButton", "BonnusAttaqueProlongerButton", "attaque"},
}};

// ---- lifecycle ----

void BonusHebdomadaires::start() {
    // Raised before the routine is created, since ListeBonusHebdomadaires passes this flag to
    // envoyer to ask for the overlay.
    test = true;
    // The opening request leaves `temps` alone: past 5 s of the engine clock
    // the first frame's poll asks again at once.
    startRoutine(ListeBonusHebdomadaires(adresse()));
}

void BonusHebdomadaires::update() {
    // No gift rule: the weekly bonuses stay open, and poll, under the gift.
    if (recu) compterRebours();
    // start and the buttons raise this flag for their own request; lowering it before the check
    // keeps the periodic requests from bringing up the overlay.
    test = false;
    if (common::echeance(time(), temps, test, kIntervalle))
        startRoutine(ListeBonusHebdomadaires(adresse()));
}

// Figures of 1 or more count down from the reply's arrival and hold at zero
// once passed; 0 or less leaves the text as it was.
void BonusHebdomadaires::compterRebours() {
    // The stored reply is not altered: what remains is worked out afresh each frame from the
    // arrival time, so a slow frame adds no drift. A figure of 90 shows 60 seconds left after 30
    // s, and after 100 s the max holds it at 0.
    const common::Valeur section = Tableau["bonus"];
    const double ecoule = time() - arrivee;
    for (size_t i = 0; i < bonus.size(); ++i) {
        const long long secondes = section[kBonusHebdomadaires[i].cleCompte].entier();
        if (secondes >= 1 && bonus[i].compte)
            bonus[i].compte->text =
                common::formeJours(std::max(0LL, common::secondesRestantes(secondes, ecoule)));
    }
}

// ---- buttons ----

void BonusHebdomadaires::BtnBonusHebdomadaires(std::string titre) {
    test = true;
    common::RequeteServeur r(*this, "/abonnement/bonushebdomadaire?id=");
    // With "bois" the address ends in "&bonus=bois". Activate and prolong send the same word, so
    // the request does not say which of the two was pressed.
    r.valeur(common::lire(abonnementlogin)).litteral("&bonus=").valeur(titre);
    startRoutine(ListeBonusHebdomadaires(r.adresse()));
}

// kFermeture is Cacher, so despite the name the object survives with its last reply: when shown
// again it counts on from the stored arrival time, even before a new reply comes.
void BonusHebdomadaires::DestroyScriptInstance() {
    common::fermer(*this);
}

// ---- requests ----

std::string BonusHebdomadaires::adresse() const {
    // The pseudo is read from the shared text at each call, so the next poll follows a change of
    // it without this screen being told.
    return common::RequeteServeur(*this, "/abonnement/bonushebdomadaire?id=")
        .valeur(common::lire(abonnementlogin))
        .adresse();
}

// `url` is taken by value because the callers pass temporaries and the routine outlives their
// call; the request, a local, likewise stays in the routine's frame during the wait.
engine::Routine BonusHebdomadaires::ListeBonusHebdomadaires(std::string url) {
    engine::HttpRequest requete = common::requetePost(std::move(url));
    engine::HttpResult resultat = co_await common::envoyer(requete, test, Chargement);
    // On a failure the routine ends before appliquer, so Tableau and arrivee still belong together
    // and the countdowns run on from the last good reply.
    if (!common::reussi(*this, resultat)) co_return;
    appliquer(common::ReponseServeur(std::move(resultat.text)));
}

// ---- showing a reply ----

void BonusHebdomadaires::appliquer(const common::ReponseServeur& reponse) {
    Tableau = reponse;
    // Must change together with Tableau: the figures are seconds left when the reply came, so
    // measuring new ones against an older arrival would take off time that had already passed.
    arrivee = time();
    recu = true;
    const common::Valeur section = Tableau["bonus"];
    common::ecrire(BonusHebdomadairesTextHeader, section, "bonusHebdomadaire");
    for (size_t i = 0; i < bonus.size(); ++i) {
        const BonusHebdomadaire& b = kBonusHebdomadaires[i];
        common::ecrire(bonus[i].description, section, b.cleDescription);
        common::ecrire(bonus[i].activerTexte, section, b.cleActiver);
        common::ecrire(bonus[i].prolongerTexte, section, b.cleProlonger);
    }
    // In table order, which is the key order "message1", "message2",
    // "message4", "message3", ...: a number, 0 included, is not empty text.
    for (size_t i = 0; i < bonus.size(); ++i)
        common::afficher(bonus[i].panneau,
                         !section[kBonusHebdomadaires[i].cleCompte].estTexteVide());
    // One button of each pair shows: prolong for a nonzero flag, activate for zero. They occupy
    // the same place, so both are switched together.
    for (size_t i = 0; i < bonus.size(); ++i) {
        const bool prolonger = section[kBonusHebdomadaires[i].drapeau].entier() != 0;
        common::afficher(bonus[i].prolonger, prolonger);
        common::afficher(bonus[i].activer, !prolonger);
    }
    common::appliquerMessages(Tableau, MessageSuccessPanel, MessageSuccessTexts);
    common::cacherChargement(Chargement);
}

// ---- prefab ----

namespace {

namespace ui = engine::ui;

constexpr float kHauteurLigne = 62;

// One bonus's row: its description, activate and prolong in one place (never
// both shown), and its countdown panel.
void construireLigne(engine::Scene& s, engine::Object& lignes, BonusHebdomadaires& e, size_t i) {
    const BonusHebdomadaire& b = kBonusHebdomadaires[i];
    BonusHebdomadaires::Elements& x = e.bonus[i];
    // Rows go down from the container's top: 0 for the first, -62 for the second, -372 for the
    // seventh. A description 54 high leaves 8 between rows.
    const float y = -static_cast<float>(i) * kHauteurLigne;
    x.description = ui::text(s, lignes, b.description, ui::corner({0, 1}, 0, y, 560, 54), "", 15);
    const auto bouton = [&](const char* nom, const char* legende, const char* nomLegende) {
        auto& btn =
            ui::button(s, lignes, nom, legende, ui::corner({0, 1}, 580, y - 6, 220, 40),
                       ui::call(e, &BonusHebdomadaires::BtnBonusHebdomadaires, std::string(b.mot)));
        // Both buttons begin hidden, because only a reply's flag tells which one belongs on the
        // screen.
        btn.object().setActive(false);
        // A button may have no caption: nothing is renamed then, and the row keeps a null text
        // reference.
        engine::Text* texte = ui::captionOf(btn);
        if (texte) texte->object().setName(nomLegende);
        return std::pair<engine::Ref<engine::Object>, engine::Ref<engine::Text>>{btn.object(),
                                                                                 texte};
    };
    std::tie(x.activer, x.activerTexte) = bouton(b.activer, "Activer", b.activerTexte);
    std::tie(x.prolonger, x.prolongerTexte) = bouton(b.prolonger, "Prolonger", b.prolongerTexte);
    // The countdown text is a child of this panel, so appliquer shows or hides it through the
    // panel alone; compterRebours writes the text without looking at whether the panel shows.
    auto& panneau = ui::panel(s, lignes, b.panneau, ui::corner({0, 1}, 820, y - 6, 220, 40));
    panneau.object().setActive(false);
    x.panneau = panneau.object();
    x.compte = ui::text(s, panneau.object(), b.compteTexte, ui::fill(), "", 16);
    x.compte->alignment = engine::TextAnchor::MiddleCenter;
}

}  // namespace

BonusHebdomadairesPrefab buildBonusHebdomadaires(engine::Scene& s, engine::Object& parent,
                                                 engine::Ref<engine::Text> login) {
    engine::Object& racine = ui::element(s, parent, "BonusHebdomadairesParent", ui::fill());
    BonusHebdomadaires& e = racine.addComponent<BonusHebdomadaires>();
    e.abonnementlogin = std::move(login);
    ui::panel(s, racine, "Fond", ui::fill());
    e.BonusHebdomadairesTextHeader = ui::text(s, racine, "BonusHebdomadairesTextHeader",
                                              ui::corner({0, 1}, 20, -12, 800, 32), "", 22);
    shell::boutonFermer(s, racine, "DestroyScriptInstance", "X", ui::corner({1, 1}, -8, -8, 40, 36),
                        ui::call(e, &BonusHebdomadaires::DestroyScriptInstance));
    // 7 * 62 makes 434, the height of the seven rows. This 7 is written by hand: a further bonus
    // needs it changed along with the sizes of the table and of the `bonus` array.
    engine::Object& lignes =
        ui::element(s, racine, "Bonus",
                    ui::Placement{{0, 1}, {1, 1}, {0, 1}, {20, -56}, {-40, 7 * kHauteurLigne}});
    for (size_t i = 0; i < kBonusHebdomadaires.size(); ++i) construireLigne(s, lignes, e, i);
    shell::PanneauMessage message = shell::creerPanneauMessage(s, racine);
    e.MessageSuccessPanel = message.panel;
    e.MessageSuccessTexts = message.texte;
    e.Chargement = &shell::creerChargement(s, racine);
    racine.setActive(false);
    return BonusHebdomadairesPrefab{racine, e};
}

}  // namespace market
