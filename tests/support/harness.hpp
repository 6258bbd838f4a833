#pragma once
// The test harness: a scene on test services (scripted transport, captured
// log, temporary data folder, in-memory resources, seeded random source) and
// helpers to step frames and read what the scene sent and logged.
#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/services/browser.hpp"
#include "engine/services/files.hpp"
#include "engine/services/random.hpp"
#include "engine/services/resources.hpp"
#include "engine/services/scripted_transport.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/layout_system.hpp"

namespace testing_support {

class Harness {
public:
    // The server base address the tests' `paramettre` resource holds.
    static constexpr const char* kBase = "http://jeu.test";

    Harness();
    ~Harness();

    engine::Scene& scene() { return *scene_; }
    // The scene's UI passes, installed with the scene.
    engine::EventSystem& events() { return *events_; }
    engine::LayoutSystem& layout() { return *layout_; }
    engine::ScriptedTransport transport;
    engine::CapturedLog log;
    engine::TempFiles files;
    engine::Resources resources;
    engine::Random random{12345};
    engine::RecordingBrowser browser;

    // One frame of dt seconds (default 1/60 s).
    void frame(double dt = kDt);
    void frames(int n, double dt = kDt);
    // Frames of dt until at least `seconds` more have passed on the clock.
    void runFor(double seconds, double dt = kDt);
    double time() const { return scene_->time(); }

    static constexpr double kDt = 1.0 / 60.0;

private:
    std::unique_ptr<engine::Scene> scene_;
    // Systems of scene_, which owns them until it goes: never dangling here.
    engine::EventSystem* events_ = nullptr;
    engine::LayoutSystem* layout_ = nullptr;
};

// A component that opens a screen or a popup, and owns its routines, where a
// test needs an opener and no more.
struct Ouvreur : engine::Component {};

// The address of a request to the tests' server: its base, then the path and
// query the test names.
inline std::string url(const std::string& cheminEtRequete) { return std::string(Harness::kBase) + cheminEtRequete; }

}  // namespace testing_support
