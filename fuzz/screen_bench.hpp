#pragma once
// One screen of a family, built alone from its registry row on the tests'
// harness (as the main scene builds it: the shared templates and the
// captions pass), and kept from one input to the next.
//
// An input names the server path its reply is for, or none. With a path, the
// requests in flight to that path get the reply, and every other request the
// demo's answer (fuzz/demo_server.hpp); when nothing in flight goes there,
// the screen first walks to it on the demo's answers: its first requests are
// asked again (a poll falls due, the screen is shown again, a popup opened
// afresh), and a later one is reached through the screen's own controls,
// pressed at random or along a walk the screen's table gives
// (fuzz/walks.hpp). Without a path, the reply answers everything in flight.
// An input may fail its exchanges instead (fuzz/targets.hpp).
// Then its frames run and a few of its controls, chosen from the input, are
// worked: buttons pressed, fields typed into, sliders moved, lists
// scrolled, and the pointer tapped, dragged, pinched and wheeled over the
// world.
//
// The social service (the log-in and graph requests of the social buttons)
// is answered the same way: its graph requests are the paths "graph:<path>".
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/screens.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/services/scene_loader.hpp"
#include "engine/ui/button.hpp"
#include "fuzz/demo_server.hpp"
#include "fuzz/targets.hpp"
#include "fuzz/walks.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/scripted_social.hpp"

namespace fuzz {

// A registry row's name: its component, or its root for a row without one.
std::string rowName(const app::Ecran& e);
// The processor time of this thread, in seconds: what an input costs,
// whatever else the machine runs meanwhile. A system call.
double cpuSeconds();

class ScreenBench {
  public:
    explicit ScreenBench(const app::Ecran& row);
    ~ScreenBench();

    // `failure`: the HTTP status of a failed exchange (0 for a connection
    // that failed), the reply then its error text; -1 for a reply.
    Outcome feed(std::string_view focus, std::string_view reply, int failure, uint64_t seed);
    // Every path the screen asked so far, with the demo's answer to it.
    const std::vector<Asked>& asked() const { return asked_; }

  private:
    void build();
    void buildWorld();
    void buildAssembled();
    void settle();
    engine::Ref<engine::Object> construireRacine();
    void provoke(Outcome& o);
    void open(const std::string& url);
    void chooseOpener();
    bool chooseRoutine(engine::Object& sonde);
    template <class Popup, class... Args>
    bool openWith(engine::Object& sonde, Args... args);

    // Walks to a request to `focus` on the demo's answers; true when one is
    // in flight.
    bool reach(std::string_view focus, std::mt19937_64& rng, Outcome& o);
    bool inFlight(std::string_view focus) const;
    bool shown() const;
    // Answers every request in flight: those to `focus` (all of them when
    // `focus` is empty) with `reply`, the others with the demo's answer,
    // unless `demoToo` is false. How many got `reply`.
    size_t answerHeld(std::string_view focus, std::string_view reply, Outcome& o,
                      bool demoToo = true);
    size_t answerSocial(std::string_view focus, std::string_view reply, Outcome& o);
    void learn(std::string_view path, const engine::HttpResult& demo);
    void work(std::mt19937_64& rng, bool explore = false);
    void gesture(std::mt19937_64& rng);
    void press(std::mt19937_64& rng, bool explore);
    void chooseRow(std::mt19937_64& rng);
    // Presses one of the named buttons that shows and takes a press (none
    // when `press` is false); false when none does.
    bool pressNamed(const std::vector<std::string>& names, std::mt19937_64& rng,
                    bool press = true);
    void pollDue(Outcome& o);
    void frame(double dt, Outcome& o);
    void tidy();

    const app::Ecran& row_;
    std::unique_ptr<testing_support::Harness> h_;
    std::unique_ptr<DemoServer> demo_;
    testing_support::ScriptedSocial social_;
    engine::SceneLoader loader_;
    app::Contexte contexte_;
    engine::Ref<engine::Object> canvas_, popups_, root_;
    engine::Ref<engine::Component> opener_;
    engine::Prefab modele_;
    std::function<void(const std::string& url)> open_;  // set by the first open
    std::set<engine::Object*> baseline_;
    std::vector<Asked> asked_;
    std::set<std::string, std::less<>> askedPaths_;
    std::map<std::string, size_t, std::less<>> pressed_;  // presses on walks, by button name
    std::map<std::string, int, std::less<>> misses_;      // walks in a row that missed, by path
    // Kept for their storage.
    std::vector<engine::Ref<engine::Button>> buttons_;
    std::vector<engine::HttpTransport::Id> ids_;
    size_t feeds_ = 0;
    bool shown_ = false;
    bool assembled_ = false;  // the screen is fed in the whole main scene
    int way_ = 0;
    size_t failed_[3] = {0, 0, 0};  // the ways' failures in a row
    size_t provokes_ = 0;
    size_t silent_ = 0;
    size_t graphsAnswered_ = 0;  // of social_.graphPaths
    std::string focus_;          // the input's path, for the openers
    uint64_t seed_ = 0;          // the input's seed, for the openers
    std::string lastDelivered_;  // the path that took the last reply
    int failure_ = -1;           // the input's failed exchange, if any
};

}  // namespace fuzz
