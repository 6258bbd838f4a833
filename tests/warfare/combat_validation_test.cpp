// The battle's result: the address by purpose, the form's 17 fields, the
// verdict's panels, the report and the re-attack.
#include <gtest/gtest.h>

#include "tests/warfare/combat_fixture.hpp"

namespace {

using testing_support::adresse;
using testing_support::Bataille;
using testing_support::reponsePuissances;
using warfare::Combat;

// Brings a battle to the point where its result can be sent. pret() launches it and delivers the
// powers, then finir() empties the enemy's power and runs the one step that sends the result.
// Between the two, a test may change the counts or powers that the form will carry.
struct Resultat : Bataille {
    // A battle past its power reply, the fighters kept out of it.
    void pret(int type = warfare::kAttaqueEmpire,
              const std::string& joueur = "\"soldate\":10,\"tank\":3",
              const std::string& ennemi = "\"soldate\":4,\"feu\":2") {
        lancer(type);
        accepter();
        puissances(reponsePuissances(500, 400, joueur, ennemi));
        for (auto* f : h.scene().findComponents<warfare::ScriptTourabouMassa>())
            f->setEnabled(false);
    }
    // The enemy's power runs out: the result leaves.
    const engine::ScriptedTransport::Record& finir() {
        // Only the enemy's power is touched, so with power left to the player this is a victory.
        // The time limit plays no part in it.
        combat->puissanceennemi = 0;
        h.frame(0.02);
        EXPECT_NE(resultat(), nullptr);
        return *resultat();
    }
};

// The purpose changes only the address; the body is the same for all four rows. A rival king
// shares the address of an empire attack, and an enemy's attack has its own, with troupes before
// id_attaque.
TEST_F(Resultat, TheAddressFollowsThePurposeAndTheFormHoldsSeventeenFieldsInOrder) {
    struct Cas {
        int type;
        const char* adresse;
    };
    const Cas cas[] = {
        {warfare::kAttaqueEmpire, "/conquerants/validercombat?id=zoe&id_attaque=77&troupes=5"},
        {warfare::kLiberation,
         "/conquerants/validercombatdecoloniser?id=zoe&id_attaque=77&troupes=5"},
        {warfare::kRoiRival, "/conquerants/validercombat?id=zoe&id_attaque=77&troupes=5"},
        {warfare::kValidationEnnemi,
         "/conquerants/Validercombatennemi?id=zoe&troupes=5&id_attaque=77"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.adresse);
        pret(c.type);
        const auto& r = finir();
        EXPECT_EQ(r.url, adresse(c.adresse));
        // Counts missing from the reply are sent as 0 and not left out. The player's fields start
        // with soldate, while the enemy's, prefixed with "en", end with it. The troupes=12 of the
        // form comes from the power reply and is not the 5 of the address, and puissanceennemi is
        // the 0 set by finir().
        EXPECT_EQ(
            r.body,
            "soldate=10&fugasse=0&feu=0&concierge=0&tueuse=0&barbare=0&tank=3&troupes=12"
            "&puissancesjoueur=500&puissanceennemi=0&enfugasse=0&enfeu=2&enconcierge=0&entueuse=0"
            "&enbarbare=0&entank=0&ensoldate=4");
        EXPECT_EQ(resultats().size(), 1u);
        EXPECT_TRUE(h.transport.reply(r.url, "{}"));
        combat->AnnulerAttaque();
        h.frame();
        h.transport.clearRecords();
    }
}

// Powers are written with at most seven significant digits and no useless zeros, and large ones
// take an exponent of two digits. The plus sign of that exponent has to be escaped, because a bare
// one in a form body is read as a space.
TEST_F(Resultat, PowersAreWrittenInTheGeneralFormAndThePlusIsEncoded) {
    // 12345678 has eight digits, so it is rounded to 1.234568 and written 1.234568E+07, the plus
    // becoming %2B.
    const std::pair<float, const char*> cas[] = {
        {0.0f, "0"}, {1500.0f, "1500"}, {1234.5f, "1234.5"}, {12345678.0f, "1.234568E%2B07"}};
    for (const auto& [puissance, texte] : cas) {
        pret();
        // With 0 here both powers are 0 when finir() runs its step. The outcome is then the
        // player's defeat, but a result is sent all the same and its form is what counts.
        combat->puissancesjoueur = puissance;
        const auto& r = finir();
        // The & on both sides pins the whole value, so 1234.5 could not pass as the start of a
        // longer number.
        EXPECT_NE(r.body.find(std::string("&puissancesjoueur=") + texte + "&"), std::string::npos)
            << r.body;
        EXPECT_TRUE(h.transport.reply(r.url, "{}"));
        combat->AnnulerAttaque();
        h.frame();
        h.transport.clearRecords();
    }
}

// Counts that have gone below zero are corrected when the form is built, in the battle's own
// fields as well as in the text sent. The troops of the reply must cross the whole path without
// being narrowed.
TEST_F(Resultat, NegativeCountsAreSentAsZeroAndKeptZeroAndTroopsKeepSixtyFourBits) {
    lancer();
    accepter();
    std::string r = reponsePuissances(500, 400, "\"soldate\":2", "\"feu\":1");
    // 4294967297 is 2^32 + 1; kept in 32 bits it would wrap to 1.
    const std::string grand = "\"troupes\":4294967297";
    // The second 12 is the length of the text replaced, "troupes" with its quotes, the colon and
    // the two digits. It is not the count.
    r.replace(r.find("\"troupes\":12"), 12, grand);
    puissances(r);
    for (auto* f : h.scene().findComponents<warfare::ScriptTourabouMassa>()) f->setEnabled(false);
    combat->soldate = -3;
    ennemi().feu = -1;
    const auto& rec = finir();
    EXPECT_NE(rec.body.find("soldate=0&"), std::string::npos);
    EXPECT_NE(rec.body.find("&troupes=4294967297&"), std::string::npos);
    EXPECT_NE(rec.body.find("&enfeu=0&"), std::string::npos);
    EXPECT_EQ(combat->soldate, 0);
    EXPECT_EQ(ennemi().feu, 0);
}

// A loss is the number chosen minus the number left when the result was sent. The verdict's reply
// brings the texts and the bonuses, but the losses come from what the battle itself kept.
TEST_F(Resultat, TheVerdictShowsItsPanelAndTheReportCountsTheLossesAsSent) {
    pret();
    // The slots of this list are not those of the report: soldate is slot 0 here and row 1 there,
    // tank slot 6 here and row 3 there.
    panneau().choisis = {10, 0, 0, 0, 0, 0, 3};  // soldate 10, tank 3
    panneau().obj =
        common::ReponseServeur(R"({"soldate":{"nom":"Soldates"},"tank":{"nom":"Tanks"}})");
    combat->soldate = 4;
    finir();
    // Deaths after the send change nothing of the report.
    combat->soldate = 1;
    ASSERT_TRUE(h.transport.reply(
        adresse("/conquerants/validercombat"),
        R"({"etatAttaque":1,"Victoire":"Victoire !","messageVictoire":"Bien joué",)"
        R"("bois":"+120","terre":"+80","pierre":"+5","nourriture":"+9","terrain":"2",)"
        R"("ouvriers":"3"})"));
    h.frame();
    EXPECT_TRUE(combat->PanelVictoireDefaite->activeSelf());
    EXPECT_TRUE(combat->VictoireAttaque->activeSelf());
    EXPECT_FALSE(combat->DefaitAttaque->activeSelf());
    EXPECT_EQ(combat->victoire->text, "Victoire !");
    EXPECT_EQ(combat->messageVictoire->text, "Bien joué");
    // finircombat was 2 when the enemy's power ran out. The reply's etatAttaque replaces it with
    // the server's 1.
    EXPECT_EQ(combat->finircombat, 1);
    // The report is opened from the victory panel by this call; the verdict alone does not fill
    // it.
    combat->BonusBte();
    EXPECT_TRUE(combat->PanelRapport->activeSelf());
    EXPECT_EQ(combat->BonusLabels[0]->text, "+120");
    EXPECT_EQ(combat->BonusLabels[5]->text, "3");
    EXPECT_EQ(combat->SofasNames[1]->text, "Soldates");
    EXPECT_EQ(combat->SofasEnages[1]->text, "10");
    // 10 chosen minus the 4 left at the send gives 6. Counted from the 1 left now, it would
    // wrongly be 9.
    EXPECT_EQ(combat->SofasMorts[1]->text, "6");
    // Tank: 3 chosen, 3 left; never below 0 where more are left than chosen.
    EXPECT_EQ(combat->SofasEnages[3]->text, "3");
    EXPECT_EQ(combat->SofasMorts[3]->text, "0");
    combat->quitterRapport();
    EXPECT_FALSE(combat->PanelRapport->activeSelf());
}

// Only an etatAttaque of 1 is a victory. An empty reply is read as state 0 with empty texts and so
// shows the defeat panel, whereas a failed request shows no panel at all.
TEST_F(Resultat, AnyOtherVerdictShowsTheDefeatAndAFailureIsNotRetried) {
    const char* verdicts[] = {R"({})",
                              R"({"etatAttaque":2,"Defaite":"Défaite","messagedefaite":"Repli"})"};
    for (const char* v : verdicts) {
        pret();
        finir();
        ASSERT_TRUE(h.transport.reply(adresse("/conquerants/validercombat"), v));
        h.frame();
        EXPECT_TRUE(combat->DefaitAttaque->activeSelf());
        EXPECT_FALSE(combat->VictoireAttaque->activeSelf());
        // The state is copied as it is: 2 when the server says so, and 0 when the field is absent,
        // in place of the 2 left by the end of the fight.
        EXPECT_EQ(combat->finircombat, std::string(v) == "{}" ? 0 : 2);
        EXPECT_EQ(combat->defaites->text, std::string(v) == "{}" ? "" : "Défaite");
        combat->AnnulerAttaque();
        h.frame();
        h.transport.clearRecords();
    }
    pret();
    finir();
    ASSERT_TRUE(h.transport.fail(adresse("/conquerants/validercombat"), "HTTP 500"));
    // Three seconds leave time for a second send, if there were one, to appear among the results
    // counted below.
    h.runFor(3.0);
    EXPECT_TRUE(h.log.contains("Error downloading: HTTP 500"));
    EXPECT_EQ(resultats().size(), 1u);
    EXPECT_FALSE(combat->PanelVictoireDefaite->activeSelf());
}

// A re-attack replaces the battle's object by a new one that takes over the purpose, the player
// and the colony. It must also take over the list of what the first battle hid: looking for
// itself, it would find the canvas already off and leave it off after the cancel.
TEST_F(Resultat, AReAttackKeepsThePurposeAndWhatTheFirstBattleHid) {
    camera2->setActive(false);
    pret(warfare::kRoiRival);
    finir();
    ASSERT_TRUE(h.transport.reply(adresse("/conquerants/validercombat"), R"({"etatAttaque":1})"));
    h.frame();
    // A Ref turns false once its object is destroyed, which is how the end of the first battle is
    // seen after the frame.
    engine::Ref<engine::Object> ancien(combat->object());
    combat->Re_attaquer();
    h.frame();
    EXPECT_FALSE(ancien);
    EXPECT_TRUE(h.scene().findComponents<warfare::ScriptTourabouMassa>().empty());
    auto* nouveau = h.scene().findComponent<Combat>();
    ASSERT_NE(nouveau, nullptr);
    EXPECT_EQ(nouveau->typecombat, warfare::kRoiRival);
    EXPECT_EQ(nouveau->login, "zoe");
    EXPECT_EQ(nouveau->idcolonie, "C7");
    EXPECT_EQ(nouveau->object().parent(), parents.get());
    // The new battle starts from the first view of its purpose, here the troop choice, and not
    // from the end of the former one.
    EXPECT_TRUE(nouveau->PanelChoxSofas->activeSelf());
    EXPECT_FALSE(canvas->activeSelf());
    nouveau->AnnulerAttaque();
    h.frame();
    // What was on before the first battle is on again; the map camera stays off.
    EXPECT_TRUE(canvas->activeSelf());
    EXPECT_TRUE(carte->activeSelf());
    EXPECT_TRUE(camera1->activeSelf());
    EXPECT_FALSE(camera2->activeSelf());
}

}  // namespace
