#pragma once
// The assembled client on the real transport, against an in-process stand-in
// server with the demo scenario.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/script.hpp"
#include "engine/backends/curl/curl_transport.hpp"
#include "standin/server.hpp"
#include "tests/app/client_fixture.hpp"

namespace app_test {

class ClientOnStandin : public Client {
  protected:
    using Clock = std::chrono::steady_clock;

    // The server outlives the transport: closing the client's connections
    // first lets it stop at once, where a connection the client still holds
    // (a reply it has not read yet) keeps one of its threads waiting for a
    // next request until the keep-alive time runs out.
    std::unique_ptr<standin::Server> server;
    engine::CurlTransport curl;

    void SetUp() override {
        std::string error;
        auto scenario = standin::Scenario::load(
            std::filesystem::path(EMPIRE_SOURCE_DIR) / "standin" / "scenarios" / "demo", error);
        ASSERT_TRUE(scenario) << error;
        server = std::make_unique<standin::Server>(std::move(*scenario));
        ASSERT_TRUE(server->start(0, "", error)) << error;
        h.resources.set("paramettre", server->baseUrl());
        h.scene().mutableServices().transport = &curl;
    }

    // The scene outlives the transport too.
    void TearDown() override { h.scene().mutableServices().transport = &h.transport; }

    // Frames of `dt` engine seconds, a little real time apart so that replies
    // come in, until `done` or the real-time limit.
    template <class F>
    bool framesUntil(F done, double dt, std::chrono::milliseconds limit) {
        const auto end = Clock::now() + limit;
        while (Clock::now() < end) {
            h.frame(dt);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }

    // Replays the script `source` to its end, a frame of 1/60 s after each
    // step; false when a step fails.
    bool rejouer(const std::string& source) {
        std::string error;
        auto script = app::Script::parse(source, error);
        EXPECT_TRUE(script) << error;
        if (!script) return false;
        app::Script::Status status = app::Script::Status::Running;
        for (int i = 0; i < 600 && status == app::Script::Status::Running; ++i) {
            status = script->beforeFrame(h.scene());
            h.frame(1.0 / 60);
        }
        EXPECT_EQ(status, app::Script::Status::Done) << script->error();
        return status == app::Script::Status::Done;
    }
    // POST requests the stand-in received for exactly `cible` (path and query).
    size_t recus(const std::string& cible) {
        size_t n = 0;
        for (const auto& r : server->requests()) n += r.method == "POST" && r.target == cible;
        return n;
    }

    // From a start without the login file: the login form once the start-up
    // check is answered, then demo/demo sent. False when a step fails.
    bool loginAsDemo() {
        start();
        const std::string panel = kLoginPanel, form = kLoginForm;
        return framesUntil([&] { return !isShown(h, "CanvasLogin/LoginParent/Chargement"); },
                           1.0 / 60, std::chrono::seconds(5)) &&
               !gameOpen() && testing_support::pressButton(h, panel + "/connexionButton") &&
               testing_support::typeInto(h, form + "/LoginUsernameInput", "demo") &&
               testing_support::typeInto(h, form + "/LoginPasswordInput", "demo") &&
               testing_support::pressButton(h, form + "/LoginLoginButton");
    }

    // Logged in as the demo player, the town built and the first home
    // reply's prompts closed.
    bool enVille() {
        return loginAsDemo() &&
               framesUntil([&] { return maisons() && maisons()->find("B112"); }, 1.0 / 60,
                           std::chrono::seconds(5)) &&
               fermerInvites();
    }
    // The town's placed objects; null before the town is built.
    engine::Object* maisons() { return h.scene().findPath("Empire/Ville/MaisonParent"); }
    // The number of POST requests the stand-in received for that target.
    size_t envoyes(const std::string& cible) {
        size_t n = 0;
        for (const auto& r : server->requests()) n += r.method == "POST" && r.target == cible;
        return n;
    }
    // The first home reply's prompts closed, once that reply is in (the
    // town's snapshot may come first); false when one does not close. The
    // prediction warning first, since the reply to any answer hides it.
    bool fermerInvites() {
        if (!framesUntil([&] { return isShown(h, "Canvas/Header/MessagePrediction"); }, 1.0 / 60,
                         std::chrono::seconds(5)))
            return false;
        for (const char* fermer : {"Canvas/Header/MessagePrediction/fermerMessagePrediction",
                                   "Canvas/Header/MessageDeSofas/fermerSofas",
                                   "Canvas/Header/MessageZimor/FermerBataille"})
            if (isShown(h, fermer) && !testing_support::pressButton(h, fermer)) return false;
        return true;
    }
    // The script's steps before each frame. Before each step the stand-in's
    // replies come in, over frames that hardly move the engine clock, so that
    // a loaded machine neither fails a step nor lets a poll fall due.
    app::Script::Status rejouer(app::Script& script, int maxFrames = 2000) {
        app::Script::Status status = app::Script::Status::Running;
        for (int i = 0; i < maxFrames && status == app::Script::Status::Running; ++i) {
            const auto limite = Clock::now() + std::chrono::seconds(10);
            while (curl.inFlight() > 0 && Clock::now() < limite) {
                h.frame(0.0005);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            status = script.beforeFrame(h.scene());
            h.frame();
        }
        return status;
    }

    // Script steps replayed in the running client, one frame each (at most
    // 600); success once the script is done.
    ::testing::AssertionResult joue(const std::string& source) {
        std::string error;
        auto script = app::Script::parse(source, error);
        if (!script) return ::testing::AssertionFailure() << error;
        app::Script::Status status = app::Script::Status::Running;
        for (int i = 0; i < 600 && status == app::Script::Status::Running; ++i) {
            status = script->beforeFrame(h.scene());
            h.frame();
        }
        if (status != app::Script::Status::Done)
            return ::testing::AssertionFailure() << script->error();
        return ::testing::AssertionSuccess();
    }

    // Logged in as the demo player, the game open with the first home reply's
    // stocks, and that reply's prompts closed, the prediction warning first,
    // since the reply to any answer hides it.
    ::testing::AssertionResult ouvrirJeuDemo() {
        const auto dix = std::chrono::seconds(10);
        if (!loginAsDemo()) return ::testing::AssertionFailure() << "the demo login did not go";
        if (!framesUntil([&] { return gameOpen(); }, 1.0 / 60, dix))
            return ::testing::AssertionFailure() << "the game did not open";
        if (!framesUntil([&] { return testing_support::textAt(h, "Canvas/Header/Stocks/CaurisText") == "1200"; },
                         1.0 / 60, dix))
            return ::testing::AssertionFailure() << "no home reply";
        for (const char* fermer :
             {"Canvas/Header/MessagePrediction/fermerMessagePrediction",
              "Canvas/Header/MessageDeSofas/fermerSofas", "Canvas/Header/MessageZimor/FermerBataille"})
            if (testing_support::isShown(h, fermer)) {
                if (auto r = joue(std::string("press ") + fermer + "\nframes 1\n"); !r) return r;
            }
        return ::testing::AssertionSuccess();
    }
};

}  // namespace app_test
