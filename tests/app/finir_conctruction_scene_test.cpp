// The construction gift in the assembled main scene: the home reply that
// reports a finished construction shows the one gift popup, every screen and
// popup that watches it gives way (the menu screens hide, the popup copies are
// destroyed), a watcher opened while it is up closes in its first frame, and
// the collect sends the gift's id and hides it.
#include <gtest/gtest.h>

#include <string>

#include "common/champs.hpp"
#include "shell/header.hpp"
#include "shell/list_view/table_view.hpp"
#include "shell/popup_requete.hpp"
#include "tests/app/client_fixture.hpp"

namespace app_test {
namespace {

using testing_support::isShown;
using testing_support::objectAt;
using testing_support::pressButton;
using testing_support::textAt;

constexpr const char* kCadeau = "Canvas/FinirConctruction";
constexpr const char* kGlobals = "Canvas/Ecrans/GlobalsParent";
constexpr const char* kMonProfil = "Canvas/Ecrans/MonProfilParent";
constexpr const char* kRenommer = "Canvas/Ecrans/RenommerEmpireParent";

const std::string kReponseCadeau =
    R"({"Collecter":"Collecter","bois":"+250","terre":"+180","pierre":"+120","nourriture":"+300",)"
    R"("nom":"Caserne","id":42,"Stock":{"bois":"1100","terre":"900","pierre":"700","nourriture":"1400"}})";

class GiftInTheGame : public Client {
  protected:
    void SetUp() override {
        ASSERT_TRUE(h.files.writeText(kLoginFile, "zoé"));
        answerGameScreens();
        h.transport.on(url("/batiments/constructioncadeau"), kReponseCadeau);
        start();
        h.frames(2);
        ASSERT_TRUE(gameOpen());
    }

    shell::Header& header() { return *h.scene().findComponent<shell::Header>(); }
    engine::Object& popups() { return *objectAt(h, "Canvas/Popups"); }

    // Frames until the header has sent one more home request and its reply
    // (answered by the rule) is applied.
    void prochainAccueil() {
        const size_t avant = sentToPath("/connexion/Accueil").size();
        while (sentToPath("/connexion/Accueil").size() == avant) h.frame();
        h.frame();
    }
    void rapporterConstruction(bool finie) {
        h.transport.on(
            url("/connexion/Accueil"),
            homeReply(R"("tutorielEnCours":0)", finie ? R"(,"construction":{"id":42})" : ""));
    }
};

TEST_F(GiftInTheGame, TheHomeReplyShowsTheGiftAndEveryWatcherGivesWay) {
    // The three shell screens that hide, shown together.
    ASSERT_TRUE(pressButton(h, std::string(kHubButtons) + "/BtnGlobals"));
    h.frames(2);  // its first reply takes its overlay away
    ASSERT_TRUE(pressButton(h, std::string(kGlobals) + "/NomEmpire"));
    common::ouvrir(engine::Ref<engine::Object>(objectAt(h, kMonProfil)));
    // The two popups whose copies are destroyed, opened as their openers do.
    header().Btnescription("mori");
    auto* liste = objectAt(h, kList)->getComponent<shell::TableView>();
    ASSERT_NE(liste, nullptr);
    engine::Ref<engine::Object> profil =
        shell::ouvrirPopup(header(), liste->profil, &popups(), url("/membres?id=ligne"));
    h.frame();
    engine::Ref<engine::Object> informations = popups().find("Informations");
    ASSERT_TRUE(informations && profil);
    for (const char* ecran : {kGlobals, kMonProfil, kRenommer})
        ASSERT_TRUE(isShown(h, ecran)) << ecran;
    EXPECT_FALSE(isShown(h, kCadeau));

    rapporterConstruction(true);
    prochainAccueil();
    ASSERT_TRUE(isShown(h, kCadeau));
    // In the next frame the gift starts and fetches, and every watcher closes.
    h.frame();
    ASSERT_EQ(sentToPath("/batiments/constructioncadeau").size(), 1u);
    EXPECT_EQ(sentToPath("/batiments/constructioncadeau")[0]->url,
              url("/batiments/constructioncadeau?id=zo%C3%A9"));
    for (const char* ecran : {kGlobals, kMonProfil, kRenommer})
        EXPECT_FALSE(isShown(h, ecran)) << ecran;
    EXPECT_FALSE(informations) << "the description copy is destroyed";
    EXPECT_FALSE(profil) << "the profile copy is destroyed";
    h.frame();
    // The gift lies over everything the interface holds.
    EXPECT_EQ(objectAt(h, kCadeau),
              objectAt(h, "Canvas")->child(objectAt(h, "Canvas")->childCount() - 1));
    EXPECT_EQ(textAt(h, std::string(kCadeau) + "/CadeauPanelText"), "Caserne");
    EXPECT_EQ(textAt(h, "Canvas/Header/Stocks/CaurisText"), "1100");

    // A watcher opened while the gift is up closes in its first frame.
    ASSERT_TRUE(pressButton(h, std::string(kHubButtons) + "/BtnMonProfil"));
    EXPECT_FALSE(isShown(h, kMonProfil));
    header().Btnescription("mori");
    h.frame();
    EXPECT_EQ(popups().find("Informations"), nullptr);

    // The collect sends the gift's id and hides the gift; once the home
    // reply no longer reports the construction, it stays hidden and the
    // screens open again.
    ASSERT_TRUE(pressButton(h, std::string(kCadeau) + "/collecter"));
    EXPECT_EQ(h.transport.sentTo(url("/batiments/constructioncadeau")).back()->url,
              url("/batiments/constructioncadeau?id=zo%C3%A9&id_construction=42"));
    EXPECT_FALSE(isShown(h, kCadeau));
    rapporterConstruction(false);
    prochainAccueil();
    EXPECT_FALSE(isShown(h, kCadeau));
    ASSERT_TRUE(pressButton(h, std::string(kHubButtons) + "/BtnGlobals"));
    h.frame();
    EXPECT_TRUE(isShown(h, kGlobals));
}

TEST_F(GiftInTheGame, ClosedWithoutCollectingItComesBackWithTheNextHomeReply) {
    rapporterConstruction(true);
    prochainAccueil();
    ASSERT_TRUE(isShown(h, kCadeau));
    ASSERT_TRUE(pressButton(h, std::string(kCadeau) + "/Fermer"));
    EXPECT_FALSE(isShown(h, kCadeau));
    EXPECT_EQ(sentToPath("/batiments/constructioncadeau").size(), 1u) << "closing sends nothing";
    prochainAccueil();
    EXPECT_TRUE(isShown(h, kCadeau));
}

}  // namespace
}  // namespace app_test
