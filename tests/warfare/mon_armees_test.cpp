// The army screen built from its row: its start and periodic requests, the
// captions, locks and tutorial arrow of a reply, the gift's close rule, and
// the unit detail that a panel opens with this screen's request.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/types_unite.hpp"
#include "tests/warfare/armee_fixture.hpp"

namespace {

using namespace warfare_test;

// An army reply: the captions of the twelve kinds, `bloques` the kinds with
// `bloquer` 1, `tuto` the tutorial's members.
std::string armee(const std::vector<std::string>& bloques = {},
                  const std::string& tuto = R"("TutoEnCour":0,"nbOuvrier":12,"TutoStade":0)",
                  const std::string& message = "") {
    std::string langue, unites;
    for (const common::TypeUnite& t : common::kTypesUnite) {
        const std::string cle(t.cle);
        langue += (langue.empty() ? "\"" : ",\"") + cle + "\":\"Titre " + cle + "\"";
        const bool bloque = std::find(bloques.begin(), bloques.end(), cle) != bloques.end();
        unites += ",\"" + cle + "\":{\"bloquer\":" + (bloque ? "1" : "0") + "}";
    }
    return "{\"tuto\":{" + tuto + "},\"langue\":{" + langue + "}" + unites + ",\"message\":{" +
           message + "}}";
}

using ArmeeTest = Armee;

TEST_F(ArmeeTest, ItAsksAtItsStartThenAtOnceThenEveryTwentySecondsWhileShown) {
    h.runFor(25, kPas);
    EXPECT_EQ(combien(kArmee), 0u) << "hidden, it asks nothing";
    montrer();
    // The start's request, with the overlay, and the periodic one in the same
    // first frame: the screen's clock of the last fetch was never set.
    EXPECT_EQ(envoyes(kArmee), (std::vector<std::string>{kArmee, kArmee}));
    for (const auto* r : h.transport.sentTo(kArmee)) {
        EXPECT_EQ(r->method, engine::HttpMethod::Post);
        EXPECT_EQ(r->body, "");
    }
    EXPECT_TRUE(montre(ecran->Chargement));
    ASSERT_TRUE(repondre(kArmee, armee()));
    ASSERT_TRUE(repondre(kArmee, armee()));
    EXPECT_FALSE(montre(ecran->Chargement));

    const double depuis = ecran->temps;
    while (h.time() < depuis + 20.0) h.frame(kPas);
    EXPECT_EQ(combien(kArmee), 2u) << "20 s after the last, not yet";
    h.frame(kPas);
    EXPECT_EQ(combien(kArmee), 3u);
    EXPECT_FALSE(montre(ecran->Chargement)) << "periodic requests are silent";
    ASSERT_TRUE(repondre(kArmee, armee()));

    // Closed, it asks nothing; shown again, only the periodic request goes.
    ecran->DestroyScriptInstance();
    EXPECT_FALSE(racine->activeSelf());
    h.runFor(60, kPas);
    EXPECT_EQ(combien(kArmee), 3u);
    montrer();
    EXPECT_EQ(combien(kArmee), 4u);
    EXPECT_FALSE(montre(ecran->Chargement));
}

TEST_F(ArmeeTest, CaptionsComeByKeyAndALockedKindRefusesTapsShowingItsLockWhereItHasOne) {
    montrer();
    ASSERT_TRUE(repondre(kArmee, armee({"tank", "soldate"})));
    for (size_t i = 0; i < common::kTypesUnite.size(); ++i) {
        const common::TypeUnite& t = common::kTypesUnite[i];
        SCOPED_TRACE(std::string(t.cle));
        const std::string panneau = std::string(kEcran) + "/" + std::string(t.panneau);
        EXPECT_EQ(testing_support::textAt(h, panneau + "/" + std::string(t.legende)),
                  "Titre " + std::string(t.cle));
        const bool bloque = t.cle == "tank" || t.cle == "soldate";
        EXPECT_EQ(ecran->panneaux[i]->interactable, !bloque);
        EXPECT_EQ(static_cast<bool>(ecran->verrous[i]), !t.verrou.empty());
        if (!t.verrou.empty()) {
            EXPECT_EQ(testing_support::isShown(h, panneau + "/" + std::string(t.verrou)), bloque);
        }
    }
    // A tap on the tanks' panel opens nothing.
    EXPECT_FALSE(
        testing_support::pressButton(h, std::string(kEcran) + "/SofasdeTelvioOrvanelPanel"));
    h.frame(kPas);
    EXPECT_EQ(detail(), nullptr);
    EXPECT_EQ(combien(kDetail), 0u);

    // Unlocked by a later reply.
    h.runFor(21, kPas);
    ASSERT_TRUE(repondre(kArmee, armee()));
    EXPECT_TRUE(ecran->panneaux[1]->interactable);
    EXPECT_FALSE(testing_support::isShown(
        h, std::string(kEcran) + "/SofasdeKelbruPatrevoDulveskPanel/KelbrunLock"));
}

TEST_F(ArmeeTest, TheArrowShowsOnlyWhileTheTutorialRunsAtTheArmyStageWithoutWorkers) {
    struct Cas {
        const char* tuto;
        bool fleche;
    };
    const Cas cas[] = {
        {R"("TutoEnCour":1,"nbOuvrier":0,"TutoStade":6)", true},
        {R"("TutoEnCour":1,"nbOuvrier":1,"TutoStade":6)", false},
        {R"("TutoEnCour":0,"nbOuvrier":0,"TutoStade":6)", false},
        {R"("TutoEnCour":1,"nbOuvrier":0,"TutoStade":7)", false},
        {R"("TutoEnCour":2,"nbOuvrier":0,"TutoStade":6)", true},
    };
    montrer();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.tuto);
        ecran->appliquer(common::ReponseServeur(armee({}, c.tuto)));
        EXPECT_EQ(montre(ecran->TutoArmeOuvrierFleche), c.fleche);
    }
}

TEST_F(ArmeeTest, WhileTheGiftShowsTheScreenHidesAndSendsNoPeriodicRequest) {
    h.runFor(25, kPas);
    common::ouvrir(racine);
    cadeau->setActive(true);
    h.frame(kPas);
    EXPECT_FALSE(racine->activeSelf());
    // The start's request went; the periodic one did not.
    EXPECT_EQ(combien(kArmee), 1u);
    h.runFor(30, kPas);
    EXPECT_EQ(combien(kArmee), 1u);
}

TEST_F(ArmeeTest, APanelOpensTheDetailWhoseFirstRequestIsTheScreensOwn) {
    montrer();
    ASSERT_TRUE(repondre(kArmee, armee()));
    ASSERT_TRUE(
        testing_support::pressButton(h, std::string(kEcran) + "/SofasdeKelbruPatrevoDulveskPanel"));
    warfare::SettingdetailarmeeBehaviourScript* d = detail();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->object().parent(), popups.get());
    EXPECT_TRUE(d->object().activeSelf());
    EXPECT_EQ(envoyes(kDetail), (std::vector<std::string>{std::string(kDetail) + "&nom=soldate"}));
    EXPECT_EQ(h.transport.sentTo(kDetail)[0]->owner, h.transport.sentTo(kArmee)[0]->owner)
        << "the army screen runs it";
    EXPECT_TRUE(montre(d->Chargement)) << "the detail shows its overlay from creation";
    EXPECT_EQ(d->noms, "soldate");
    ASSERT_TRUE(repondre(kDetail, reponseDetail("soldate", R"("nom":"Soldate")")));
    EXPECT_EQ(d->SofasInputHeader->text, "Soldate");
    EXPECT_FALSE(montre(d->Chargement));

    // Hidden before the reply, the army screen drops it: the detail stays empty.
    ecran->BteArmee("feu");
    warfare::SettingdetailarmeeBehaviourScript* feu = detail();
    ASSERT_NE(feu, d);
    ecran->DestroyScriptInstance();
    h.frame(kPas);
    repondre(kDetail + std::string("&nom=feu"), reponseDetail("feu", R"("nom":"Feu")"));
    EXPECT_EQ(feu->SofasInputHeader->text, "");
    EXPECT_TRUE(montre(feu->Chargement));
}

// The screen's message, come with a poll while its unit detail is open: the
// box lies over the whole window, the detail included, and the detail stays
// over the screen, as it was opened; closed, the detail answers again.
TEST_F(ArmeeTest, ItsBoxLiesOverItsOpenDetailWhichStaysOverTheScreen) {
    montrer();
    ASSERT_TRUE(repondre(kArmee, armee()));
    ASSERT_TRUE(
        testing_support::pressButton(h, std::string(kEcran) + "/SofasdeKelbruPatrevoDulveskPanel"));
    warfare::SettingdetailarmeeBehaviourScript* d = detail();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(repondre(kDetail, reponseDetail("soldate", R"("nom":"Soldate")")));
    engine::Object* ecrans = racine->parent();
    ASSERT_LT(ecrans->siblingIndex(), popups->siblingIndex()) << "the detail opens over the screen";
    const std::string x = d->object().path() + "/DestroyScriptInstance";
    ASSERT_TRUE(h.events().aimAt(h.scene(), *h.scene().findPath(x)).point);

    h.runFor(21);
    ASSERT_TRUE(repondre(kArmee, armee({}, R"("TutoEnCour":0,"nbOuvrier":12,"TutoStade":0)",
                                       R"("messageWarning":"Vos troupes sont fatiguées.")")));
    ASSERT_TRUE(montre(ecran->MessageSuccessPanel));
    EXPECT_LT(ecrans->siblingIndex(), popups->siblingIndex()) << "the screen came over its detail";
    EXPECT_TRUE(d->object().activeInHierarchy());
    const engine::Rect r = engine::rectOf(d->object())->rect();
    engine::Object* sous = h.events().hitObject(
        h.scene(), engine::rectOf(d->object())->rootCanvas()->canvasToScreen(r.center()));
    EXPECT_TRUE(sous && (sous == ecran->MessageSuccessPanel.get() ||
                         sous->isChildOf(*ecran->MessageSuccessPanel)))
        << (sous ? sous->path() : "nothing");
    EXPECT_FALSE(h.events().aimAt(h.scene(), *h.scene().findPath(x)).point);

    ASSERT_TRUE(testing_support::pressButton(h, ecran->MessageSuccessPanel->path() + "/Fermer"));
    EXPECT_TRUE(h.events().aimAt(h.scene(), *h.scene().findPath(x)).point);
}

}  // namespace
