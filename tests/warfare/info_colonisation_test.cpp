// The colonisation suffered: the opening fetch with its overlay, the strict
// 5-second refresh, the rebel button beside a refresh in flight, a failed
// fetch, and the row's texts, rebellion and profile.
#include "warfare/info_colonisation.hpp"

#include <gtest/gtest.h>

#include "shell/profil.hpp"
#include "tests/support/contexte_ecrans.hpp"

namespace {

using testing_support::url;

// `adresse` is what the opening fetch and the periodic refresh must both send; the rebellion adds
// its parameter to the end of it. The tests that need the screen running switch `racine` on
// themselves.
struct InfoColonisationTest : testing_support::ContexteEcrans {
    warfare::InfoColonisationPrefab ecran;
    const std::string adresse = url("/army/infoColonisation?id=zo%C3%A9");

    void SetUp() override {
        ContexteEcrans::SetUp();
        ecran = warfare::buildInfoColonisation(h.scene(), *canvas, {contexte.pseudo, contexte.modeles.profil, popups});
    }
    // Counts by path without the query, so a rebellion is counted along with the ordinary fetches.
    size_t fetches() const { return h.transport.countTo(url("/army/infoColonisation")); }
    static std::string lieu(const std::string& rapport) {
        return R"({"lieu":{"rapport":")" + rapport + R"(","SeRebelle":"Se rebeller"}})";
    }
};

TEST_F(InfoColonisationTest, OpensWithTheOverlayThenRefreshesStrictlyAfterFiveSeconds) {
    ecran.racine->setActive(true);
    // Steps of 0.5 are exact in binary, so the clock can land on 5.0 precisely. A step such as 0.1
    // would accumulate rounding and miss the boundary tested below.
    h.frame(0.5);
    // One request, not two: at 0.5 s the refresh isn't due yet, so the opening fetch goes alone.
    ASSERT_EQ(fetches(), 1u);
    EXPECT_EQ(h.transport.sentTo(url("/army/infoColonisation"))[0]->url, adresse);
    EXPECT_EQ(h.transport.sentTo(url("/army/infoColonisation"))[0]->method, engine::HttpMethod::Post);
    EXPECT_TRUE(ecran.ecran->Chargement->activeSelf());
    EXPECT_FALSE(ecran.ecran->test);
    h.transport.reply(url("/army/infoColonisation"), lieu("Colonisé"));
    h.frame(0.5);
    EXPECT_EQ(ecran.ecran->InfoColonisationRapportCommun->text, "Colonisé");
    EXPECT_EQ(ecran.ecran->InfoColonisationSeRebelleButtonText->text, "Se rebeller");
    EXPECT_FALSE(ecran.ecran->Chargement->activeSelf());

    // temps is 0: exactly 5 s on the clock is not due, the next frame is.
    while (h.time() < 5.0) h.frame(0.5);
    // Makes sure the loop stopped on the boundary itself; otherwise the count that follows would
    // prove nothing about the strict comparison.
    ASSERT_EQ(h.time(), 5.0);
    EXPECT_EQ(fetches(), 1u);
    h.frame(0.5);
    ASSERT_EQ(fetches(), 2u);
    EXPECT_EQ(h.transport.last()->url, adresse);
    // `temps` takes the time of the frame that sent the refresh, 5.5, not the 5.0 at which the
    // interval ended. The next one is therefore due only past 10.5.
    EXPECT_EQ(ecran.ecran->temps, 5.5);
    // Ten frames bring the clock to exactly 10.5, again not due; the frame after, at 11.0, sends.
    // The second request was never answered, so the timer doesn't wait for a reply.
    for (int i = 0; i < 10; ++i) h.frame(0.5);
    EXPECT_EQ(fetches(), 2u);
    h.frame(0.5);
    EXPECT_EQ(fetches(), 3u);
}

TEST_F(InfoColonisationTest, ARebelDuringARefreshSendsBothAndAppliesTheRepliesInOrder) {
    ecran.racine->setActive(true);
    h.frame(0.5);
    h.transport.reply(url("/army/infoColonisation"), lieu("a"));
    while (fetches() < 2) h.frame(0.5);
    // The refresh is in flight, without the overlay.
    EXPECT_FALSE(ecran.ecran->Chargement->activeSelf());
    ecran.ecran->BtnSeRebelle();
    // The rebellion leaves within the call itself, without waiting for a frame or for the pending
    // refresh to finish.
    ASSERT_EQ(fetches(), 3u);
    EXPECT_EQ(h.transport.last()->url, adresse + "&rebellion");
    EXPECT_TRUE(ecran.ecran->Chargement->activeSelf());
    // The two replies carry different reports, so the text after each frame tells which one was
    // applied last.
    h.transport.reply(url("/army/infoColonisation"), lieu("refresh"));
    // Very short frames let the replies be handled while the clock stays near 5.5, far from the
    // next refresh, so no further request joins the two.
    h.frame(0.01);
    EXPECT_EQ(ecran.ecran->InfoColonisationRapportCommun->text, "refresh");
    h.transport.reply(url("/army/infoColonisation"), lieu("rebelle"));
    h.frame(0.01);
    EXPECT_EQ(ecran.ecran->InfoColonisationRapportCommun->text, "rebelle");
    EXPECT_FALSE(ecran.ecran->Chargement->activeSelf());

    // A failure keeps the texts.
    while (fetches() < 4) h.frame(0.5);
    // The clock stood near 5.52 after the short frames, so the fourth request leaves around 10.52,
    // the first frame past 10.5.
    h.transport.fail(url("/army/infoColonisation"), "down");
    h.frame(0.01);
    EXPECT_EQ(ecran.ecran->InfoColonisationRapportCommun->text, "rebelle");
    EXPECT_TRUE(h.log.contains("Error downloading: down"));
}

TEST_F(InfoColonisationTest, TheRowShowsItsTextsRebelsByGetAndOpensTheProfile) {
    // The row is instantiated without its screen, so the test fills in by hand the message panel,
    // its text, the profile model and the popup parent that its actions use.
    engine::Object* o = h.scene().instantiate(warfare::ligneInfosColonisationPrefab(), canvas.get());
    auto* l = o->getComponent<warfare::InfosColonisation>();
    engine::Object& panneau = engine::ui::element(h.scene(), *canvas, "Panneau", engine::ui::fill());
    panneau.setActive(false);
    l->zimor = panneau;
    l->MessageSuccessText = engine::ui::text(h.scene(), panneau, "T", engine::ui::fill());
    // A known text in a hidden panel makes it visible whether a reply touched either of them.
    l->MessageSuccessText->text = "avant";
    l->profil = contexte.modeles.profil;
    l->parents = popups;
    l->Tableau = common::ReponseServeur(
        R"([{"impot":"10 %","troupespresentes":"25","cauris":"1","or":"2","fer":"3","nourriture":"4",)"
        R"("nomColonie":"Vorkhal","rapport":"depuis 2 jours","avatar":1,"moi":"moi é","pseudo":"Vor khal"}])");
    l->SetRowNumber(0);
    l->Display();
    EXPECT_EQ(l->impot->text, " 10 %");
    EXPECT_EQ(l->Troupespresntes->text, " 25");
    EXPECT_EQ(l->cauris->text, " 1");
    EXPECT_EQ(l->orText->text, " 2");
    EXPECT_EQ(l->fer->text, " 3");
    EXPECT_EQ(l->nourriture->text, " 4");
    EXPECT_EQ(l->InfosNomEmpire->text, " Vorkhal");
    EXPECT_EQ(l->InfosColonisationText->text, " depuis 2 jours");
    // The reply's index starts at 0 and the sprite names at 1, so avatar 1 is Avatar2.
    EXPECT_EQ(l->m_avatar->sprite, "Avatar2");
    // An index of 6 has no portrait, so the previous one stays. `moi` and `pseudo` are repeated
    // because the actions below read them from the current reply.
    l->Tableau = common::ReponseServeur(R"([{"avatar":6,"moi":"moi é","pseudo":"Vor khal"}])");
    l->Display();
    EXPECT_EQ(l->m_avatar->sprite, "Avatar2");

    const std::string rebellion = url("/army/infoColonisation?id=moi%20%C3%A9&rebellion");
    // The row rebels with the `moi` of its own element as the id, and by GET, whereas the screen's
    // fetch uses zoé and POST.
    l->liberer();
    EXPECT_EQ(h.transport.last()->url, rebellion);
    EXPECT_EQ(h.transport.last()->method, engine::HttpMethod::Get);
    // An empty message object must leave the panel hidden and the old text in place; the second
    // call, answered with a danger message, changes both.
    h.transport.reply(url("/army/infoColonisation"), R"({"message":{}})");
    h.frame();
    EXPECT_TRUE(h.log.contains(rebellion));
    EXPECT_FALSE(panneau.activeSelf());
    EXPECT_EQ(l->MessageSuccessText->text, "avant");
    l->liberer();
    h.transport.reply(url("/army/infoColonisation"), R"({"message":{"messageDanger":"Trop tôt"}})");
    h.frame();
    EXPECT_TRUE(panneau.activeSelf());
    EXPECT_EQ(l->MessageSuccessText->text, "Trop tôt");

    l->voirProfil();
    // The profile's address takes its id from `moi` and its name from `pseudo`, both encoded.
    EXPECT_EQ(h.transport.last()->url, url("/membres?id=moi%20%C3%A9&nom=Vor%20khal"));
    EXPECT_EQ(popups->childCount(), 1u);
    l->SetHighlighted();
    l->SetSelected();
    EXPECT_TRUE(h.log.contains("CellSetHighlighted : 0"));
    EXPECT_TRUE(h.log.contains("CellSetSelected : 0"));
}

}  // namespace
