// The construction gift on the real transport against the stand-in with the
// demo scenario: once the flag "construction-gift" is raised, the home poll
// shows the gift, which fetches and shows it; collect sends the gift's id,
// hides the popup and lowers the flag, and the next home reply no longer
// shows it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/app/standin_client_fixture.hpp"

namespace app_test {
namespace {

using testing_support::isShown;
using testing_support::textAt;

constexpr const char* kCadeauFinir = "Canvas/FinirConctruction";

using GiftOnDemo = ClientOnStandin;

TEST_F(GiftOnDemo, TheHomePollShowsTheGiftAndCollectHandsItOver) {
    ASSERT_TRUE(loginAsDemo());
    // The first home reply reports no construction.
    ASSERT_TRUE(attendre([&] { return gameOpen() && accueilApplique(); }));
    EXPECT_FALSE(isShown(h, kCadeauFinir));

    // A construction finishes on the server.
    server->responder().setFlag("construction-gift", true);
    ASSERT_TRUE(attendre([&] { return isShown(h, kCadeauFinir); }, 0.25))
        << "the home poll did not show the gift";
    ASSERT_TRUE(
        attendre([&] { return !textAt(h, std::string(kCadeauFinir) + "/CadeauPanelText").empty(); }))
        << "the gift's reply was not applied";
    EXPECT_EQ(recus("/batiments/constructioncadeau?id=demo"), 1u);
    EXPECT_EQ(textAt(h, std::string(kCadeauFinir) + "/collecter/Text"), "Collecter");

    ASSERT_TRUE(testing_support::pressButton(h, std::string(kCadeauFinir) + "/collecter"));
    EXPECT_FALSE(isShown(h, kCadeauFinir));
    ASSERT_TRUE(attendre([&] { return recus("/batiments/constructioncadeau?id=demo&id_construction=42") == 1; }))
        << "the collect did not reach the server";
    ASSERT_TRUE(attendre([&] { return !server->responder().flag("construction-gift"); }));

    // The next home reply reports nothing more.
    const size_t polls = recus("/connexion/Accueil?id=demo");
    ASSERT_TRUE(attendre([&] { return recus("/connexion/Accueil?id=demo") > polls; }, 0.25));
    ASSERT_TRUE(attendre([&] { return curl.inFlight() == 0; }));
    EXPECT_FALSE(isShown(h, kCadeauFinir));
    for (const std::string& line : h.log.texts())
        EXPECT_EQ(line.find("Error downloading"), std::string::npos) << line;
}

}  // namespace
}  // namespace app_test
