// The assembled client on the real transport, against the stand-in server on
// 127.0.0.1 with the demo scenario: from a start without the login file to the
// game interface and the header's home poll.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/app/standin_client_fixture.hpp"

namespace app_test {
namespace {

using ClientOnDemo = ClientOnStandin;

TEST_F(ClientOnDemo, StartsWithoutTheLoginFileLogsInReachesTheGameAndPollsTheHome) {
    // A fresh stand-in knows nobody: once the start-up check is answered the
    // login form is there (the game closed), and demo/demo logs in.
    ASSERT_TRUE(loginAsDemo());
    ASSERT_TRUE(attendre([&] { return gameOpen(); }))
        << "the game interface did not open";
    EXPECT_EQ(textAt(h, kPseudo), "demo");
    EXPECT_EQ(loginFile(), "demo");
    const auto first = server->requests();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first[0].method, "POST");
    EXPECT_EQ(first[0].target, "/connexion");

    // The home reply reaches the header; then, ten engine seconds on, the
    // poll asks again. Quarter-second frames keep the run short.
    ASSERT_TRUE(attendre([&] {
            return textAt(h, "Canvas/Header/Stocks/CaurisText").find("1200") != std::string::npos;
        }))
        << "the home reply was not applied";
    EXPECT_EQ(recus("/connexion/Accueil?id=demo"), 1u);
    ASSERT_TRUE(attendre([&] { return recus("/connexion/Accueil?id=demo") >= 2; }, 0.25))
        << "the home poll did not reach the server";
    EXPECT_GT(h.time(), 10.0);
    for (const std::string& line : h.log.texts())
        EXPECT_EQ(line.find("Error downloading"), std::string::npos) << line;
}

}  // namespace
}  // namespace app_test
