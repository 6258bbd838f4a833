// Transforms: world values through parents, re-parenting, turns, look-at and
// the version of a pose.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "engine/core/object.hpp"
#include "tests/support/harness.hpp"

namespace {

void expectNear(glm::vec3 actual, glm::vec3 expected, const char* what) {
    EXPECT_NEAR(glm::length(actual - expected), 0, 1e-4)
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

struct Tree : ::testing::Test {
    testing_support::Harness h;
    engine::Ref<engine::Object> parent = h.scene().create("Parent");
    engine::Ref<engine::Object> child = h.scene().create("Child", parent.get());
    engine::Ref<engine::Object> other = h.scene().create("Other");

    Tree() {
        parent->transform().setLocalPosition({10, 0, 0});
        parent->transform().setLocalEulerAngles({0, 90, 0});  // its +z is the world's +x
        parent->transform().setLocalScale(glm::vec3(2));
        child->transform().setLocalPosition({0, 0, 1});
        other->transform().setLocalPosition({0, 5, 0});
    }
};

TEST_F(Tree, WorldPositionGoesThroughTheParents) {
    expectNear(child->transform().position(), {12, 0, 0}, "child");
    expectNear(child->transform().forward(), {1, 0, 0}, "forward");
    child->transform().setPosition({10, 4, 0});
    expectNear(child->transform().localPosition(), {0, 2, 0}, "local after setPosition");
}

TEST_F(Tree, ReparentingKeepsTheWorldPositionOrTheLocalValuesAsAsked) {
    child->setParent(other.get(), true);
    expectNear(child->transform().position(), {12, 0, 0}, "kept");
    expectNear(child->transform().forward(), {1, 0, 0}, "kept forward");
    expectNear(child->transform().lossyScale(), glm::vec3(2), "kept scale");
    child->setParent(parent.get(), false);
    // The local values stay as they were under Other, now read under Parent.
    glm::vec3 local = child->transform().localPosition();
    expectNear(child->transform().position(), parent->transform().transformPoint(local),
               "local kept");
}

TEST_F(Tree, RotationsAboutLocalAndWorldAxesAndLookAt) {
    auto& t = other->transform();
    t.rotateLocal({0, 1, 0}, 90);
    expectNear(t.forward(), {1, 0, 0}, "yaw 90");
    t.rotateLocal({1, 0, 0}, 90);  // its own right axis is now the world's -z
    expectNear(t.forward(), {0, -1, 0}, "then pitch 90");
    t.lookAt({0, 5, 10});
    expectNear(t.forward(), {0, 0, 1}, "look ahead");
    expectNear(t.up(), {0, 1, 0}, "up kept");
    t.lookAt({3, 5, 0});
    expectNear(t.forward(), {1, 0, 0}, "look east");
    t.setEulerAngles({30, 45, 0});
    glm::vec3 e = t.eulerAngles();
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 45, 1e-3);
}

}  // namespace

namespace {

// A reader keeps versions and reads again only what moved: a write of a new
// value marks the object and everything under it, a parent's change does
// too, an equal value or a write elsewhere does not, and once the reader has
// seen the versions a second write of the same object gives another one.
TEST_F(Tree, APosesVersionMovesWithItsOwnPoseItsAncestorsAndItsParent) {
    auto& p = parent->transform();
    auto& c = child->transform();
    auto& o = other->transform();
    auto seen = [&] {
        engine::Transform::versionsSeen();
        return std::array<uint64_t, 3>{p.version(), c.version(), o.version()};
    };
    struct Case {
        const char* what;
        std::function<void()> write;
        std::array<bool, 3> moved;  // parent, child, other
    };
    const Case cases[] = {
        {"the same value again", [&] { p.setLocalPosition(p.localPosition()); }, {false, false, false}},
        {"the child's own position", [&] { c.setLocalPosition({0, 1, 1}); }, {false, true, false}},
        {"the parent's rotation", [&] { p.rotateLocal({0, 1, 0}, 10); }, {true, true, false}},
        {"the parent's scale", [&] { p.setLocalScale(glm::vec3(3)); }, {true, true, false}},
        {"the other, twice", [&] { o.translate({1, 0, 0}); o.translate({1, 0, 0}); }, {false, false, true}},
        {"the child moved under the other", [&] { child->setParent(other.get(), false); }, {false, true, false}},
        {"the other, now its parent", [&] { o.setLocalPosition({0, 0, 0}); }, {false, true, true}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const auto before = seen();
        k.write();
        const std::array<uint64_t, 3> after{p.version(), c.version(), o.version()};
        for (int i = 0; i < 3; ++i) EXPECT_EQ(after[i] != before[i], k.moved[i]) << i;
    }
    // Written again after the versions were seen: another version.
    const uint64_t once = seen()[1];
    c.setLocalPosition({5, 5, 5});
    const uint64_t twice = seen()[1];
    c.setLocalPosition({6, 6, 6});
    EXPECT_NE(once, twice);
    EXPECT_NE(twice, c.version());
}

}  // namespace
