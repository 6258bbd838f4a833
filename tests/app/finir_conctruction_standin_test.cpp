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

constexpr const char* kCadeau = "Canvas/FinirConctruction";

class GiftOnDemo : public ClientOnStandin {
  protected:
    size_t sent(const std::string& target) const {
        size_t n = 0;
        for (const auto& r : server->requests())
            if (r.method == "POST" && r.target == target) ++n;
        return n;
    }
    size_t homeRequests() const { return sent("/connexion/Accueil?id=demo"); }
};

TEST_F(GiftOnDemo, TheHomePollShowsTheGiftAndCollectHandsItOver) {
    ASSERT_TRUE(loginAsDemo());
    ASSERT_TRUE(framesUntil([&] { return gameOpen() && homeRequests() >= 1; }, 1.0 / 60,
                            std::chrono::seconds(5)));
    // The first home reply reports no construction.
    ASSERT_TRUE(framesUntil([&] { return !textAt(h, "Canvas/Header/Stocks/CaurisText").empty(); },
                            1.0 / 60, std::chrono::seconds(5)));
    EXPECT_FALSE(isShown(h, kCadeau));

    // A construction finishes on the server.
    server->responder().setFlag("construction-gift", true);
    ASSERT_TRUE(framesUntil([&] { return isShown(h, kCadeau); }, 0.25, std::chrono::seconds(5)))
        << "the home poll did not show the gift";
    ASSERT_TRUE(
        framesUntil([&] { return !textAt(h, std::string(kCadeau) + "/CadeauPanelText").empty(); },
                    1.0 / 60, std::chrono::seconds(5)))
        << "the gift's reply was not applied";
    EXPECT_EQ(sent("/batiments/constructioncadeau?id=demo"), 1u);
    EXPECT_EQ(textAt(h, std::string(kCadeau) + "/collecter/Text"), "Collecter");

    ASSERT_TRUE(testing_support::pressButton(h, std::string(kCadeau) + "/collecter"));
    EXPECT_FALSE(isShown(h, kCadeau));
    ASSERT_TRUE(framesUntil(
        [&] { return sent("/batiments/constructioncadeau?id=demo&id_construction=42") == 1; },
        1.0 / 60, std::chrono::seconds(5)))
        << "the collect did not reach the server";
    ASSERT_TRUE(framesUntil([&] { return !server->responder().flag("construction-gift"); },
                            1.0 / 60, std::chrono::seconds(5)));

    // The next home reply reports nothing more.
    const size_t polls = homeRequests();
    ASSERT_TRUE(framesUntil([&] { return homeRequests() > polls; }, 0.25, std::chrono::seconds(5)));
    // Real time for that reply to come in and be applied.
    framesUntil([] { return false; }, 1.0 / 60, std::chrono::milliseconds(300));
    EXPECT_FALSE(isShown(h, kCadeau));
    for (const std::string& line : h.log.texts())
        EXPECT_EQ(line.find("Error downloading"), std::string::npos) << line;
}

}  // namespace
}  // namespace app_test
