#pragma once
// The assembled client on the real transport, against an in-process stand-in
// server with the demo scenario.
#include "empire_paths.hpp"
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/script.hpp"
#include "engine/backends/curl/curl_transport.hpp"
#include "standin/server.hpp"
#include "tests/app/client_fixture.hpp"
#include "tests/support/attente.hpp"
#include "town/ancrages_ville.hpp"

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

    // Waiting on the stand-in
    //
    // A reply takes milliseconds on an idle machine and seconds on a loaded
    // one, so a test never waits for a number of frames or engine seconds:
    // it waits for what it needs (a reply applied, an object shown, a request
    // recorded by the stand-in) with `attendre`, which fails only after
    // kAttenteMax on the wall clock. Its frames hardly move the engine clock
    // (kPasReseau), so that however long the machine takes, no 5 s or 10 s
    // poll falls due meanwhile; a larger `dt` is for waiting on a poll or a
    // countdown itself.
    static constexpr std::chrono::seconds kAttenteMax = testing_support::kAttenteMax;
    static constexpr double kPasReseau = 0.0005;

    // Frames of `dt` engine seconds, a millisecond of real time apart, until
    // `fait()` holds after one; a failure once kAttenteMax has passed.
    template <class F>
    ::testing::AssertionResult attendre(F&& fait, double dt = kPasReseau) {
        const auto fin = Clock::now() + kAttenteMax;
        for (;;) {
            h.frame(dt);
            if (fait()) return ::testing::AssertionSuccess();
            if (Clock::now() >= fin)
                return ::testing::AssertionFailure()
                       << "not so after " << kAttenteMax.count() << " s on the wall clock (engine time "
                       << h.time() << " s)";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // POST requests the stand-in received for exactly `cible` (path and query).
    size_t recus(const std::string& cible) const {
        size_t n = 0;
        for (const auto& r : server->requests()) n += r.method == "POST" && r.target == cible;
        return n;
    }

    // From a start without the login file: the login form once the start-up
    // check is answered, then demo/demo sent.
    ::testing::AssertionResult loginAsDemo() {
        start();
        const std::string panel = kLoginPanel, form = kLoginForm;
        if (!attendre([&] { return !isShown(h, "CanvasLogin/LoginParent/Chargement"); }))
            return ::testing::AssertionFailure() << "the start-up check was not answered";
        if (gameOpen()) return ::testing::AssertionFailure() << "the game opened without a login";
        if (!testing_support::pressButton(h, panel + "/connexionButton") ||
            !testing_support::typeInto(h, form + "/LoginUsernameInput", "demo") ||
            !testing_support::typeInto(h, form + "/LoginPasswordInput", "demo") ||
            !testing_support::pressButton(h, form + "/LoginLoginButton"))
            return ::testing::AssertionFailure() << "the login form did not take demo/demo";
        return ::testing::AssertionSuccess();
    }

    // The demo's first home reply is applied: the stand-in has the request
    // and the header shows the reply's stocks and its prediction warning (the
    // town's snapshot may come first).
    bool accueilApplique() {
        return recus("/connexion/Accueil?id=demo") >= 1 &&
               testing_support::textAt(h, "Canvas/Header/Stocks/CaurisText") == "1200" &&
               isShown(h, "Canvas/Header/MessagePrediction");
    }

    // Once the game is open, the first home reply applied, then its prompts closed: the
    // prediction warning first, since the reply to any answer hides it. The
    // later home replies bring none, so nothing covers the screens after.
    // Returns once every request in flight is answered.
    ::testing::AssertionResult fermerInvites() {
        if (!attendre([&] { return gameOpen(); }))
            return ::testing::AssertionFailure() << "the game did not open";
        if (!attendre([&] { return accueilApplique(); }))
            return ::testing::AssertionFailure() << "the first home reply was not applied";
        for (const char* fermer : {"Canvas/Header/MessagePrediction/fermerMessagePrediction",
                                   "Canvas/Header/MessageDeSofas/fermerSofas",
                                   "Canvas/Header/MessageZimor/FermerBataille"})
            if (isShown(h, fermer) && !testing_support::pressButton(h, fermer))
                return ::testing::AssertionFailure() << fermer << " did not close";
        // The answers' replies in, so that none overwrites what a test does next.
        if (!attendre([&] { return curl.inFlight() == 0; }))
            return ::testing::AssertionFailure() << "the answers to the prompts were not answered";
        return ::testing::AssertionSuccess();
    }

    // Logged in as the demo player, the game open with the first home
    // reply's stocks, and that reply's prompts closed.
    ::testing::AssertionResult ouvrirJeuDemo() {
        if (auto r = loginAsDemo(); !r) return r;
        return fermerInvites();
    }

    // The same, with the town built too.
    ::testing::AssertionResult enVille() {
        if (auto r = ouvrirJeuDemo(); !r) return r;
        if (!attendre([&] { return maisons() && maisons()->find("B112"); }))
            return ::testing::AssertionFailure() << "the town was not built";
        return ::testing::AssertionSuccess();
    }
    // The town's placed objects; null before the town is built.
    engine::Object* maisons() { return h.scene().findPath("Empire/Ville/MaisonParent"); }
    // The town camera over a plot, as a player scrolls to it, then a frame of
    // `dt`: it looks down at 45 degrees along +x, so from 40.6 high and that
    // far short of the plot, the plot is in the middle of the view and a tap
    // on it reaches its anchor.
    void viser(int plot, double dt = testing_support::Harness::kDt) {
        engine::Object* camera = h.scene().findPath("Main Camera");
        ASSERT_NE(camera, nullptr);
        const glm::vec3 ancre = town::kAncresEmplacements[static_cast<size_t>(plot - 1)];
        camera->transform().setPosition({ancre.x - 40.6f, 40.6f, ancre.z});
        h.frame(dt);
    }

    // The script's steps before each frame, to its end. Before each step the
    // stand-in answers every request in flight (through `attendre`), so a
    // step never runs ahead of a reply however slow the machine, and a
    // script's own waits and frames count for the client only. `afterFrame`,
    // when given, looks at the client after each of the script's frames.
    app::Script::Status rejouer(app::Script& script, const std::function<void()>& afterFrame = {}) {
        app::Script::Status status = app::Script::Status::Running;
        while (status == app::Script::Status::Running) {
            if (curl.inFlight() > 0 && !attendre([&] { return curl.inFlight() == 0; }))
                ADD_FAILURE() << "the stand-in did not answer within " << kAttenteMax.count() << " s";
            status = script.beforeFrame(h.scene());
            h.frame();
            if (afterFrame) afterFrame();
        }
        return status;
    }

    // The same for steps given as text; success once they are done.
    ::testing::AssertionResult rejouer(const std::string& source) {
        std::string error;
        auto script = app::Script::parse(source, error);
        if (!script) return ::testing::AssertionFailure() << error;
        if (rejouer(*script) != app::Script::Status::Done)
            return ::testing::AssertionFailure() << script->error();
        return ::testing::AssertionSuccess();
    }

    // Script steps of input alone, one frame each (at most 600), with no wait
    // for the stand-in: for taps and presses on what a test has waited for.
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
};

}  // namespace app_test
