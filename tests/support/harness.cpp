/*
 * Wires the test services into a new scene, adds its event and layout systems, and steps it
 * through frame.
 */
#include "tests/support/harness.hpp"

namespace testing_support {

Harness::Harness() {
    resources.set("paramettre", kBase);
    engine::Services s;
    s.transport = &transport;
    s.files = &files;
    s.resources = &resources;
    s.random = &random;
    s.log = &log;
    s.browser = &browser;
    scene_ = std::make_unique<engine::Scene>(s);
    events_ = &scene_->addSystem<engine::EventSystem>();
    layout_ = &scene_->addSystem<engine::LayoutSystem>();
}

Harness::~Harness() = default;

void Harness::frame(double dt) { scene_->frame(dt); }

void Harness::frames(int n, double dt) {
    for (int i = 0; i < n; ++i) frame(dt);
}

void Harness::runFor(double seconds, double dt) {
    // The small margin absorbs rounding: sixty steps of 1/60 may add up to just under 1 second,
    // which would otherwise cost an extra frame.
    const double end = scene_->clock().unscaledTime() + seconds - 1e-9;
    while (scene_->clock().unscaledTime() < end) frame(dt);
}

}  // namespace testing_support
