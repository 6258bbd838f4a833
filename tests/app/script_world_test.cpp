// The scripted tap on a world object: it lands where the object shows through
// the main camera, so that a ray cast from the pointer finds it; a hidden or
// unseen object fails the run.
#include <gtest/gtest.h>

#include "app/script.hpp"
#include "engine/world/camera.hpp"
#include "engine/world/collider.hpp"
#include "engine/world/physics.hpp"
#include "tests/support/harness.hpp"

namespace {

// What a town view does: on a press, the object under the pointer.
struct TapReader : engine::Component {
    // One entry for each frame with a press, "nothing" when the ray meets no collider, so an empty
    // list means that no press came at all.
    std::vector<std::string> hits;

  protected:
    void update() override {
        if (!scene().input().pointerPressed()) return;
        engine::Camera* cam = engine::Camera::main(scene());
        auto hit = engine::Physics::raycast(
            scene(), cam->screenPointToRay(scene().input().pointerPosition()));
        hits.push_back(hit ? hit->object->name() : "nothing");
    }
};

struct WorldTap : ::testing::Test {
    testing_support::Harness h;
    engine::Ref<TapReader> reader;
    WorldTap() {
        engine::Object& cam = h.scene().create("Main Camera");
        cam.tag = "MainCamera";
        cam.transform().setLocalPosition({0, 20, -20});
        // From 20 up and 20 back, looking at the origin, the view slopes down at 45 degrees
        // towards +z.
        cam.transform().lookAt({0, 0, 0});
        reader = cam.addComponent<engine::Camera>().object().addComponent<TapReader>();
        engine::Object& plots = h.scene().create("Plots");
        for (int i = 0; i < 3; ++i) {
            engine::Object& p = h.scene().create("B" + std::to_string(i + 1), &plots);
            // x is -6, 0 and 6 for B1, B2 and B3; boxes 3 wide leave gaps of 3 between them, so a
            // tap that is off misses or names a neighbour.
            p.transform().setLocalPosition({i * 6.0f - 6, 1, 0});
            p.addComponent<engine::BoxCollider>().setSize({3, 2, 3});
        }
        engine::Object& behind = h.scene().create("Behind", &plots);
        // Further back than the camera at z -20, which faces +z: active, yet out of view.
        behind.transform().setLocalPosition({0, 20, -40});
    }
    app::Script::Status run(const std::string& source) {
        std::string error;
        auto script = app::Script::parse(source, error);
        EXPECT_TRUE(script) << error;
        app::Script::Status status = app::Script::Status::Running;
        // The step goes before the frame so that the reader's update sees its press. The cap of 20
        // frames ends a stuck script, which then returns Running and fails the caller's check.
        for (int i = 0; i < 20 && status == app::Script::Status::Running; ++i) {
            status = script->beforeFrame(h.scene());
            h.frame();
        }
        // Kept in the fixture because the script is gone once run returns.
        lastError = script->error();
        return status;
    }
    std::string lastError;
};

TEST_F(WorldTap, ATapOnAWorldObjectLandsOnItThroughTheMainCamera) {
    EXPECT_EQ(run("tapworld Plots/B3\ntapworld Plots/B1\n"), app::Script::Status::Done)
        << lastError;
    EXPECT_EQ(reader->hits, (std::vector<std::string>{"B3", "B1"}));
}

TEST_F(WorldTap, AHiddenMissingOrUnseenObjectFailsTheRun) {
    h.scene().findPath("Plots/B2")->setActive(false);
    const std::pair<const char*, const char*> cases[] = {
        {"tapworld Plots/B2", "script line 1: Plots/B2 is hidden"},
        {"tapworld Plots/B9", "script line 1: no object at Plots/B9"},
        {"tapworld Plots/Behind", "script line 1: Plots/Behind is not on the screen"},
    };
    for (auto [step, error] : cases) {
        EXPECT_EQ(run(step), app::Script::Status::Failed);
        EXPECT_EQ(lastError, error);
    }
    // A tap that missed would have left "nothing" here, so the failed steps never pressed the
    // pointer.
    EXPECT_TRUE(reader->hits.empty());
}

}  // namespace
