// The market's screens: the bonus screens, the shop, the subscriptions, the
// market with its two panels, and the convoy popup.
#include "market/ecrans.hpp"

#include <memory>
#include <string>

#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "market/abonnement.hpp"
#include "market/achat_diamant.hpp"
#include "market/achat_ressources.hpp"
#include "market/bonus_ecrans.hpp"
#include "market/bonus_hebdomadaires.hpp"
#include "market/convoiter.hpp"
#include "market/echange.hpp"
#include "market/manding.hpp"
#include "market/marche.hpp"
#include "shell/listes_ecrans.hpp"

namespace market {

using engine::Object;
using engine::Scene;
using shell::Construit;
using shell::Contexte;
using shell::Ecran;
using shell::modele;
namespace ui = engine::ui;

namespace {

// The market screen, whose overlay, message panel and tier texts its two
// panels share (its row comes before theirs).
market::Marche* marcheConstruit(const Contexte& c) {
    engine::Ref<Object> racine = c.racine("MarcheParent");
    return racine ? racine->getComponent<market::Marche>() : nullptr;
}

// A bonus screen: its root, which builds the screen afresh once the close
// rule destroyed it; the detail panel's template comes in its wiring step.
market::LiensBonus liensBonus(const Contexte& c) {
    return market::LiensBonus{c.pseudo, c.finirConstruction, c.popups, c.modeles.detailBatiment};
}
Ecran bonus(const char* composant, const char* racine, const char* chemin,
            market::BonusPrefab (*construire)(Scene&, Object&, const market::LiensBonus&)) {
    return Ecran{composant,
                 racine,
                 std::string(shell::kEcrans) + racine,
                 {chemin},
                 [construire](Scene& s, Object& p, const Contexte& c) {
                     auto w = construire(s, p, liensBonus(c));
                     return Construit{w.racine, w.ecran};
                 },
                 [](const Contexte& c, const Construit& b) {
                     if (b.racine) market::relierBonus(*b.racine, liensBonus(c));
                 }};
}

// The bonus screens, the shop and the subscriptions, menu screens in
// "Canvas/Ecrans".
void ajouterEcransMenu(std::vector<Ecran>& e) {
    e.push_back(bonus("BonusPrediction", "BonusPredictionParent", "/conquerants/bonusPrediction",
                      &market::buildBonusPrediction));
    e.push_back({"Manding",
                 "MandingParent",
                 "Canvas/Ecrans/MandingParent",
                 {"/manding"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = market::buildManding(s, p);
                     w.manding->mandinglogin = c.pseudo;
                     w.manding->FinirConctruction1 = c.finirConstruction;
                     return Construit{w.root, w.manding};
                 },
                 nullptr});
    e.push_back({"AchatDiamant",
                 "AchatDiamantParent",
                 "Canvas/Ecrans/AchatDiamantParent",
                 {"/acheter"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = market::buildAchatDiamant(s, p);
                     w.shop->AcheterLogin = c.pseudo;
                     w.shop->FinirConctruction1 = c.finirConstruction;
                     return Construit{w.root, w.shop};
                 },
                 nullptr});
    // The subscriptions, a screen under its root like the bonus screens; its
    // button shows the weekly bonuses, whose root comes next.
    e.push_back(
        {"Abonnement",
         "AbonnementParent",
         "Canvas/Ecrans/AbonnementParent",
         {"/abonnement"},
         [](Scene& s, Object& p, const Contexte& c) {
             auto w = market::buildAbonnement(
                 s, p, market::LiensAbonnement{c.pseudo, c.finirConstruction, c.hub, nullptr});
             return Construit{w.racine, w.ecran};
         },
         [](const Contexte& c, const Construit& b) {
             if (b.racine)
                 market::relierAbonnement(
                     *b.racine, market::LiensAbonnement{c.pseudo, c.finirConstruction, c.hub,
                                                        c.racine("BonusHebdomadairesParent")});
         }});
    e.push_back({"BonusHebdomadaires",
                 "BonusHebdomadairesParent",
                 "Canvas/Ecrans/BonusHebdomadairesParent",
                 {"/abonnement/bonushebdomadaire"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = market::buildBonusHebdomadaires(s, p, c.pseudo);
                     return Construit{w.racine, w.ecran};
                 },
                 nullptr});
    e.push_back(bonus("BonusAttaque", "BonusAttaqueParent", "/myarmy/bonusAttaque",
                      &market::buildBonusAttaque));
}

void ajouterMarche(std::vector<Ecran>& e) {
    // The market, which the building panels show with one of its tabs; the
    // hub's buttons leave it as it is.
    e.push_back({"Marche",
                 "MarcheParent",
                 "Canvas/Ecrans/MarcheParent",
                 {"/marche", "/marche/offres", "/marche/ventes"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = market::buildMarche(s, p, {c.pseudo, c.modeles.profil, c.popups});
                     return Construit{w.root, w.marche};
                 },
                 nullptr});
    // Two panels on the market's tabs, each fetching once when its tab first
    // shows; they report through the market's overlay, and the exchange panel
    // through its message panel too.
    e.push_back({"Echange",
                 "Echange",
                 "Canvas/Ecrans/MarcheParent/MarcheEchangesParent/Echange",
                 {"/marche/echange"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = market::buildEchange(s, p, c.pseudo);
                     return Construit{w.root, w.echange};
                 },
                 [](const Contexte& c, const Construit& b) {
                     auto* e = dynamic_cast<market::Echange*>(b.composant.get());
                     market::Marche* m = marcheConstruit(c);
                     if (!e || !m) return;
                     e->Chargement = m->Chargement;
                     e->MessageSuccessPanel = m->MessageSuccessPanel;
                     e->MessageSuccessTexts = m->MessageSuccessTexts;
                 }});
    e.push_back({"AchatRessources",
                 "AchatRessources",
                 "Canvas/Ecrans/MarcheParent/MarcheAchatParent/AchatRessources",
                 {"/marche/achat"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = market::buildAchatRessources(s, p, c.pseudo);
                     return Construit{w.root, w.achat};
                 },
                 [](const Contexte& c, const Construit& b) {
                     auto* a = dynamic_cast<market::AchatRessources*>(b.composant.get());
                     market::Marche* m = marcheConstruit(c);
                     if (!a || !m) return;
                     a->Chargement = m->Chargement;
                     a->paliers = m->paliers;
                 }});
}

// The convoy popup, a template that the profile and the enemy rows open.
void ajouterModeles(std::vector<Ecran>& e) {
    e.push_back({"Convoiter",
                 "Convoiter",
                 "",
                 {"/marche/convoiter"},
                 [](Scene& s, Object& p, const Contexte& c) {
                     auto w = market::buildConvoiter(s, p, c.pseudo);
                     return Construit{w.root, w.popup};
                 },
                 nullptr});
}

}  // namespace

const std::vector<Ecran>& ecrans() {
    static const std::vector<Ecran> liste =
        shell::assemblerEcrans({ajouterEcransMenu, ajouterMarche, ajouterModeles});
    return liste;
}

}  // namespace market
