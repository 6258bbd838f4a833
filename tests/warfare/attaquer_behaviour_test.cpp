// The attack panel of a battle: the fetch and its locks, the slider popup,
// the attack request by purpose and place, the server's answer, and the
// openers that make a battle from an attack popup.
#include <gtest/gtest.h>

#include "common/requete_serveur.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "shell/profil.hpp"
#include "tests/support/ui_driver.hpp"
#include "tests/warfare/combat_fixture.hpp"

namespace {

using testing_support::adresse;
using testing_support::Bataille;
using warfare::AttaquerBehaviour;
using warfare::PanelDetailSofas;

const char* kFetch =
    R"({"colonie":"C7","soldate1":{"bloquer":0},"fugasse1":{"bloquer":0},"feu1":{"bloquer":0},)"
    R"("concierge1":{"bloquer":0},"barbare1":{"bloquer":0},"tueuse1":{"bloquer":1},)"
    R"("soldate":{"maxValue":40,"nom":"Soldates"},"tank":{"maxValue":9,"nom":"Tanks"},)"
    R"("message":{"colonie":"C9"}})";

struct PanneauAttaque : Bataille {
    // The place button, then the fetch's reply.
    AttaquerBehaviour& choisirLieu(int lieu) {
        combat->LieuAttaque(lieu);
        EXPECT_TRUE(h.transport.reply(adresse("/ennemies?id=zoe&colonie=C7"), kFetch));
        h.frame();
        return panneau();
    }
    // Opens the band's popup, moves its slider, closes it.
    void choisir(int k, float valeur, bool entiers = true) {
        panneau().Changeslider(k);
        auto* popup = h.scene().findComponent<PanelDetailSofas>();
        ASSERT_NE(popup, nullptr);
        popup->AttaqueSofasdeSlider->wholeNumbers = entiers;
        popup->AttaqueSofasdeSlider->setValue(valeur);
        popup->Quitter();
        h.frame();
    }
};

TEST_F(PanneauAttaque, TheFetchLocksOnlyTheBandsTheServerMarksAndHidesTheOverlay) {
    lancer();
    EXPECT_TRUE(combat->LieuPanel->activeSelf());
    AttaquerBehaviour& p = choisirLieu(1);
    EXPECT_FALSE(combat->LieuPanel->activeSelf());
    EXPECT_TRUE(combat->PanelChoxSofas->activeSelf());
    for (size_t i = 0; i < 6; ++i) {
        const bool tueuse = i == 5;
        EXPECT_EQ(p.boutons[i]->interactable, !tueuse) << i;
        EXPECT_EQ(p.verrous[i]->activeSelf(), tueuse) << i;
    }
    EXPECT_FALSE(p.Chargement->activeSelf());
    EXPECT_EQ(p.IdMembre, "zoe");
    EXPECT_EQ(p.lieu, 1);
}

TEST_F(PanneauAttaque, ThePopupWritesTheChosenCountTruncatedAndTheBattlesCounter) {
    lancer();
    choisirLieu(2);
    panneau().Changeslider(1);
    auto* popup = h.scene().findComponent<PanelDetailSofas>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Titre->text, "Soldates");
    EXPECT_EQ(popup->nbreTotalSofas, 40);
    EXPECT_EQ(popup->NbreSofas->text, "0/40");
    popup->AttaqueSofasdeSlider->setValue(12);
    EXPECT_EQ(popup->NbreSofas->text, "12/40");
    popup->Quitter();
    h.frame();
    EXPECT_EQ(h.scene().findComponent<PanelDetailSofas>(), nullptr);
    EXPECT_EQ(panneau().choisi("soldate"), 12);
    EXPECT_EQ(combat->SofasNbres[6]->text, "12/40");
    // Dragged to where its handle stops at the right end: the whole band.
    panneau().Changeslider(1);
    auto* glisse = h.scene().findComponent<PanelDetailSofas>();
    ASSERT_NE(glisse, nullptr);
    h.frame();
    const engine::Rect r = engine::rectOf(glisse->AttaqueSofasdeSlider->object())->rect();
    const float y = r.y + r.height / 2, fin = r.x + r.width - engine::Slider::handleRadius(r.height);
    h.scene().input().pressPointer({r.x + r.width / 2, y});
    h.frame();
    h.scene().input().movePointer({fin, y});
    h.frame();
    h.scene().input().releasePointer({fin, y});
    h.frame();
    EXPECT_EQ(glisse->NbreSofas->text, "40/40");
    glisse->Quitter();
    h.frame();
    // A value between two whole numbers records the lower one.
    choisir(1, 7.6f, false);
    EXPECT_EQ(panneau().choisi("soldate"), 7);
    EXPECT_EQ(combat->SofasNbres[6]->text, "7.6/40");
    // An index out of the table keeps the template's values and records nothing.
    panneau().Changeslider(9);
    auto* autre = h.scene().findComponent<PanelDetailSofas>();
    EXPECT_EQ(autre->typesofas, 0);
    autre->Quitter();
    h.frame();
    EXPECT_EQ(panneau().choisi("soldate"), 7);
}

// The band's popup lies over the troop choice, of the same ground: its frame
// shows where it ends, and it takes the pointer over the choice.
TEST_F(PanneauAttaque, TheBandsPopupIsFramedOverTheTroopChoice) {
    lancer();
    choisirLieu(1);
    panneau().Changeslider(1);
    auto* popup = h.scene().findComponent<PanelDetailSofas>();
    ASSERT_NE(popup, nullptr);
    h.frame();
    EXPECT_TRUE(testing_support::framed(h, popup->object()));
    const engine::Rect r = engine::rectOf(popup->object())->rect();
    const engine::Rect choix = engine::rectOf(*combat->PanelChoxSofas)->rect();
    EXPECT_TRUE(r.xMin() >= choix.xMin() && r.xMax() <= choix.xMax() && r.yMin() >= choix.yMin() &&
                r.yMax() <= choix.yMax());
    engine::Graphic* dessus = h.events().raycast(h.scene(), r.center() + glm::vec2(0, 60));
    ASSERT_NE(dessus, nullptr);
    EXPECT_TRUE(dessus->object().isChildOf(popup->object()) ||
                &dessus->object() == &popup->object())
        << dessus->object().path();
}

TEST_F(PanneauAttaque, TheAttackAddressFollowsThePurposeAndThePlace) {
    struct Cas {
        int type;
        int lieu;
        const char* attendu;
    };
    const Cas cas[] = {
        {warfare::kAttaqueEmpire, 2,
         "/ennemies/"
         "attaques?id=zoe&colonie=C7&lieu=dome&percent=30&soldate=10&fugasse=0&feu=0&concierge=0"
         "&barbare=0&tueuse=0&tank=3"},
        {warfare::kAttaqueEmpire, 3,
         "/ennemies/"
         "attaques?id=zoe&colonie=C7&lieu=loge&percent=30&soldate=10&fugasse=0&feu=0&concierge=0"
         "&barbare=0&tueuse=0&tank=3"},
        // A liberation goes to the field whatever the place.
        {warfare::kLiberation, 3,
         "/colonisations/"
         "decoloniser?id=zoe&colonie=C7&lieu=terrain&percent=30&soldate=10&fugasse=0&feu=0"
         "&concierge=0&barbare=0&tueuse=0&tank=3"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.attendu);
        lancer(c.type);
        if (c.type == warfare::kLiberation) {
            ASSERT_TRUE(
                h.transport.reply(adresse("/colonisations/decoloniser?id=zoe&colonie=C7"), kFetch));
            h.frame();
            panneau().lieu = c.lieu;
        } else {
            choisirLieu(c.lieu);
        }
        choisir(1, 10);
        choisir(7, 3);
        h.transport.clearRecords();
        panneau().BtnAttaquer("");
        ASSERT_NE(h.transport.last(), nullptr);
        EXPECT_EQ(h.transport.last()->url, adresse(c.attendu));
        EXPECT_TRUE(h.transport.last()->body.empty());
        EXPECT_TRUE(panneau().PanelVie->activeSelf());
        EXPECT_FALSE(combat->PanelChoxSofas->activeSelf());
        combat->AnnulerAttaque();
        h.frame();
    }
}

TEST_F(PanneauAttaque, AnAcceptedAttackAsksForThePowersWithItsSixtyFourBitId) {
    lancer();
    choisirLieu(1);
    panneau().BtnAttaquer("");
    ASSERT_TRUE(
        h.transport.reply(adresse("/ennemies/attaques"),
                          R"({"message":{"id_attaque":9000000000,"messageSuccess":"En route"}})"));
    h.frame();
    h.frame();
    EXPECT_EQ(combat->id_attaque, 9000000000LL);
    EXPECT_EQ(h.transport.countTo(adresse("/conquerants/Puisasances?id=zoe&id_attaque=9000000000")),
              1u);
    EXPECT_TRUE(combat->boolean);
}

TEST_F(PanneauAttaque, ARefusedAttackShowsItsMessageAndComesBackToTheTroopChoice) {
    const char* refus[] = {
        R"({"message":{"id_attaque":0}})",
        R"({"message":{"id_attaque":5,"messageDanger":"Pas assez de troupes"}})",
        R"({"message":{"id_attaque":5,"messageWarning":"Cible protégée"}})",
    };
    for (const char* r : refus) {
        SCOPED_TRACE(r);
        lancer();
        choisirLieu(1);
        panneau().BtnAttaquer("");
        ASSERT_TRUE(h.transport.reply(adresse("/ennemies/attaques"), r));
        h.frame();
        h.frame();
        EXPECT_FALSE(combat->ok);
        EXPECT_EQ(h.transport.countTo(adresse("/conquerants/")), 0u);
        EXPECT_TRUE(combat->PanelChoxSofas->activeSelf());
        EXPECT_FALSE(panneau().PanelVie->activeSelf());
        const std::string attendu =
            std::string(r).find("Danger") != std::string::npos    ? "Pas assez de troupes"
            : std::string(r).find("Warning") != std::string::npos ? "Cible protégée"
                                                                  : "";
        EXPECT_EQ(combat->MessageSuccessPanel->activeSelf(), !attendu.empty());
        if (!attendu.empty()) {
            EXPECT_EQ(combat->MessageSuccessText->text, attendu);
        }
        combat->AnnulerAttaque();
        h.frame();
    }
}

// Every place choice asks for the bands again, so that a choice made after a
// refusal reads the server's answer of now: its locks, maxima and colony.
TEST_F(PanneauAttaque, EveryPlaceChoiceFetchesAndTheTroopChoiceTakesTheNewReply) {
    const std::string fetch = adresse("/ennemies?id=zoe&colonie=C7");
    lancer();
    choisirLieu(1);
    EXPECT_EQ(h.transport.countTo(fetch), 1u);
    combat->quittersofas();
    choisirLieu(2);
    EXPECT_EQ(h.transport.countTo(fetch), 2u);

    // Refused from the loge, back to the place choice, then the field.
    combat->quittersofas();
    choisirLieu(3);
    choisir(1, 10);
    panneau().BtnAttaquer("");
    ASSERT_TRUE(h.transport.reply(adresse("/ennemies/attaques"),
                                  R"({"message":{"id_attaque":0,"messageDanger":"Non"}})"));
    h.frame();
    ASSERT_TRUE(combat->PanelChoxSofas->activeSelf());
    combat->quittersofas();
    combat->LieuAttaque(1);
    ASSERT_EQ(h.transport.countTo(fetch), 4u);
    ASSERT_TRUE(h.transport.reply(
        fetch, R"({"colonie":"C8","soldate1":{"bloquer":1},"tueuse1":{"bloquer":0},)"
               R"("soldate":{"maxValue":5,"nom":"Soldates"},"tank":{"maxValue":2,"nom":"Tanks"}})"));
    h.frame();
    AttaquerBehaviour& p = panneau();
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(p.boutons[i]->interactable, i != 0) << i;
        EXPECT_EQ(p.verrous[i]->activeSelf(), i == 0) << i;
    }
    EXPECT_EQ(p.legendes[0]->text, "Soldates (5)");
    EXPECT_EQ(p.legendes[6]->text, "Tanks (2)");
    p.Changeslider(7);
    auto* popup = h.scene().findComponent<PanelDetailSofas>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->nbreTotalSofas, 2);
    popup->Quitter();
    h.frame();
    h.transport.clearRecords();
    p.BtnAttaquer("");
    ASSERT_NE(h.transport.last(), nullptr);
    EXPECT_EQ(h.transport.last()->url.rfind(adresse("/ennemies/attaques?id=zoe&colonie=C8&lieu=terrain"), 0),
              0u)
        << h.transport.last()->url;
}

TEST_F(PanneauAttaque, NoPlaceOrNoBattleSendsNothingAndTheTroopChoiceStays) {
    lancer();
    choisirLieu(1);
    panneau().lieu = 0;
    h.transport.clearRecords();
    panneau().BtnAttaquer("");
    EXPECT_TRUE(h.transport.requests().empty());
    EXPECT_TRUE(combat->PanelChoxSofas->activeSelf());
    EXPECT_FALSE(panneau().PanelVie->activeSelf());

    // A panel on its own has no battle to hand an acceptance to.
    auto& seul = h.scene().create("Seul").addComponent<AttaquerBehaviour>();
    seul.lieu = 1;
    h.frame();
    seul.BtnAttaquer("");
    EXPECT_TRUE(h.transport.requests().empty());
}

TEST_F(PanneauAttaque, TheDecolonisationChoiceRefetchesForTheRepliesColony) {
    lancer();
    const std::string bouton = combat->object().path() + "/CanvasCombat/PanelChoxSofas/ForceInterventionAttaquer";
    choisirLieu(1);
    // Offered by a reply that names a colony to intervene in, and pressed.
    ASSERT_TRUE(panneau().ForceInterventionButton->activeSelf());
    h.transport.clearRecords();
    ASSERT_TRUE(testing_support::pressButton(h, bouton));
    ASSERT_NE(h.transport.last(), nullptr);
    EXPECT_EQ(h.transport.last()->url, adresse("/ennemies?id=zoe&colonie=C9&decolonisation=oui"));
    // A reply without one hides it.
    ASSERT_TRUE(h.transport.reply(adresse("/ennemies?id=zoe&colonie=C9"), R"({"colonie":"C9"})"));
    h.frame();
    EXPECT_FALSE(panneau().ForceInterventionButton->activeSelf());
}

// The band buttons read the bands' names and counts, not their keys.
TEST_F(PanneauAttaque, TheBandButtonsShowTheBandsNamesAndCounts) {
    lancer();
    choisirLieu(1);
    EXPECT_EQ(panneau().legendes[0]->text, "Soldates (40)");
    EXPECT_EQ(panneau().legendes[6]->text, "Tanks (9)");
    // A band the reply names without a count, or not at all.
    EXPECT_EQ(panneau().legendes[1]->text, "");
    for (const auto& l : panneau().legendes) EXPECT_EQ(l->text.find("soldate"), std::string::npos);
}

TEST_F(PanneauAttaque, ClosingTheBattlesPanelLeavesTheBattleAndShowsWhatItHid) {
    camera2->setActive(false);  // from the town: the map camera was off
    lancer();
    for (auto* o : {carte.get(), canvas.get(), camera1.get(), camera2.get()})
        EXPECT_FALSE(o->activeSelf());
    panneau().Fermer();
    h.frame();
    EXPECT_FALSE(combat);
    EXPECT_TRUE(carte->activeSelf());
    EXPECT_TRUE(canvas->activeSelf());
    EXPECT_TRUE(camera1->activeSelf());
    EXPECT_FALSE(camera2->activeSelf());
}

TEST_F(PanneauAttaque, TheProfilesAttackOpensABattleForTheCardsMemberAndColony) {
    shell::ProfilLiens pl;
    pl.AttaquerBehaviours = warfare::combatPrefab(liens);
    auto profil = shell::buildProfil(h.scene(), *canvas, pl);
    profil.profil->appliquer(
        common::ReponseServeur(R"({"membre":{"moi":"zoe","id_colonie":"C7","peutAttaquer":1}})"));
    profil.profil->Attaquer();
    auto* c = h.scene().findComponent<warfare::Combat>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->login, "zoe");
    EXPECT_EQ(c->idcolonie, "C7");
    EXPECT_EQ(c->object().getComponent<AttaquerBehaviour>()->IdMembre, "zoe");
    EXPECT_EQ(h.transport.last()->url, adresse("/ennemies?id=zoe&colonie=C7"));
    h.frame();
    // Out of the interface it hides, at the place choice.
    EXPECT_EQ(c->object().parent(), parents.get());
    EXPECT_FALSE(canvas->activeSelf());
    EXPECT_TRUE(c->LieuPanel->activeSelf());
    // The card went with the interface, but the fetch is the battle's: the
    // place uses its reply and asks nothing more.
    ASSERT_TRUE(h.transport.reply(adresse("/ennemies?id=zoe&colonie=C7"), kFetch));
    h.frame();
    c->LieuAttaque(1);
    h.frame();
    EXPECT_EQ(h.transport.countTo(adresse("/ennemies?id=zoe&colonie=C7")), 1u);
    EXPECT_TRUE(c->PanelChoxSofas->activeSelf());
    EXPECT_FALSE(c->object().getComponent<AttaquerBehaviour>()->boutons[5]->interactable);
    // A later place choice asks again.
    c->quittersofas();
    c->LieuAttaque(2);
    EXPECT_EQ(h.transport.countTo(adresse("/ennemies?id=zoe&colonie=C7")), 2u);

    c->AnnulerAttaque();
    h.frame();
    EXPECT_TRUE(canvas->activeSelf());
}

}  // namespace
