// Navigation meshes and agents: paths around obstacles, the distance left,
// arrival, and an obstacle placed after the mesh was built.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/world/collider.hpp"
#include "engine/world/navigation.hpp"
#include "tests/support/harness.hpp"

namespace {

using engine::Object;

struct Walk : ::testing::Test {
    testing_support::Harness h;
    // A system of the harness's scene, which owns it for the scene's whole life.
    engine::Navigation& nav = engine::Navigation::of(h.scene());

    Walk() { h.scene().create("Ground").addComponent<engine::GroundCollider>().setSize({40, 40}); }
    Object& obstacle(const char* name, glm::vec3 at, glm::vec3 size) {
        Object& o = h.scene().create(name);
        o.transform().setLocalPosition(at);
        auto& box = o.addComponent<engine::BoxCollider>();
        box.setSize(size);
        box.setNavigationObstacle(true);
        return o;
    }
    engine::NavAgent& agent(glm::vec3 at) {
        Object& o = h.scene().create("Walker");
        o.transform().setLocalPosition(at);
        auto& a = o.addComponent<engine::NavAgent>();
        a.speed = 4;
        return a;
    }
    // Walks until arrival (at most `seconds`); the nearest the walker came to
    // the wall's middle line x = 0 within |z| < half, and the distances left.
    struct Trip {
        bool arrived = false;
        bool crossedWall = false;
        std::vector<float> remaining;
    };
    Trip walk(engine::NavAgent& a, float wallHalf, double seconds = 20) {
        Trip t;
        for (int i = 0; i < seconds * 60 && !a.arrived(); ++i) {
            glm::vec3 before = a.transform().position();
            h.frame();
            glm::vec3 after = a.transform().position();
            if ((before.x < 0) != (after.x < 0) && std::abs(after.z) < wallHalf)
                t.crossedWall = true;
            t.remaining.push_back(a.remainingDistance());
        }
        t.arrived = a.arrived();
        return t;
    }
};

TEST_F(Walk, AnAgentWalksAroundABoxBetweenItAndItsGoalAndArrives) {
    obstacle("Wall", {0, 1, 0}, {2, 2, 12});
    ASSERT_TRUE(nav.build(h.scene()));
    // The straight line is 16 long; around the wall's end it is longer.
    auto path = nav.findPath({-8, 0, 0}, {8, 0, 0});
    ASSERT_GE(path.size(), 3u);
    engine::NavAgent& a = agent({-8, 0, 0});
    ASSERT_TRUE(a.setDestination({8, 0, 0}));
    h.frame();
    float first = a.remainingDistance();
    EXPECT_GT(first, 17.0f);
    Trip t = walk(a, 6);
    EXPECT_TRUE(t.arrived);
    EXPECT_FALSE(t.crossedWall);
    EXPECT_NEAR(a.transform().position().x, 8, 0.2f);
    EXPECT_NEAR(a.transform().position().z, 0, 0.2f);
    // The distance left shrank on the way, about as fast as the agent walks.
    ASSERT_GT(t.remaining.size(), 60u);
    EXPECT_LT(t.remaining[60], first - 2.0f);
    EXPECT_LT(t.remaining.back(), 0.2f);
    // The walk took about the path's length over the speed.
    EXPECT_GT(t.remaining.size() / 60.0, first / a.speed * 0.9);
}

// The crowd steps fifteen times a second at 60 frames a second, and at once
// when a walker joins it; in the frames between, the walker still moves.
TEST_F(Walk, AWalkerMovesEveryFrameWhileTheCrowdStepsFifteenTimesASecond) {
    ASSERT_TRUE(nav.build(h.scene()));
    engine::NavAgent& a = agent({-8, 0, 0});
    ASSERT_TRUE(a.setDestination({8, 0, 0}));
    h.frame();
    EXPECT_NEAR(a.remainingDistance(), 16, 0.5f);
    h.frames(30);  // up to its speed
    int steps = 0;
    float last = a.remainingDistance();
    for (int i = 0; i < 60; ++i) {
        const glm::vec3 before = a.transform().position();
        h.frame();
        const float moved = glm::distance(a.transform().position(), before);
        EXPECT_GT(moved, 0.5f * a.speed / 60.0f) << "frame " << i;
        EXPECT_LT(moved, 1.5f * a.speed / 60.0f) << "frame " << i;
        if (a.remainingDistance() != last) ++steps;
        last = a.remainingDistance();
    }
    EXPECT_GE(steps, 14);
    EXPECT_LE(steps, 16);
}

TEST_F(Walk, AnObstacleAddedLaterIsWalkedAroundAndItsTilesAloneAreRebuilt) {
    nav.settings.tileCells = 32;  // 8-unit tiles: the 40-unit ground has 25
    ASSERT_TRUE(nav.build(h.scene()));
    ASSERT_EQ(nav.tilesRebuilt(), 25);
    EXPECT_EQ(nav.findPath({-8, 0, 0}, {8, 0, 0}).size(), 2u);  // straight across
    obstacle("Building", {0, 1, 0}, {2, 2, 12});
    h.frame();
    EXPECT_GT(nav.tilesRebuilt(), 25);
    EXPECT_LE(nav.tilesRebuilt(), 25 + 6);  // the three tiles under it, and a few beside at most
    EXPECT_GE(nav.findPath({-8, 0, 0}, {8, 0, 0}).size(), 3u);
    engine::NavAgent& a = agent({-8, 0, 0});
    ASSERT_TRUE(a.setDestination({8, 0, 0}));
    Trip t = walk(a, 6);
    EXPECT_TRUE(t.arrived);
    EXPECT_FALSE(t.crossedWall);
    // Hidden again, the way is straight once more.
    h.scene().findPath("Building")->setActive(false);
    h.frame();
    EXPECT_EQ(nav.findPath({-8, 0, 0}, {8, 0, 0}).size(), 2u);
}

TEST_F(Walk, WithABudgetTheTilesAreRebuiltAFewAFrameAndAQueryFirstRebuildsThoseItReaches) {
    nav.settings.tileCells = 32;  // 8-unit tiles: the 40-unit ground has 25
    nav.settings.tilesPerFrame = 1;
    ASSERT_TRUE(nav.build(h.scene()));
    obstacle("Building", {0, 1, 0}, {2, 2, 12});
    h.frame();
    EXPECT_EQ(nav.tilesRebuilt(), 26);
    const int pending = nav.tilesPending();
    ASSERT_GE(pending, 2);
    // The wall's middle, in a tile still pending: made before the answer.
    EXPECT_FALSE(nav.nearestPoint({0, 0, 0}, 0.25f));
    EXPECT_LT(nav.tilesPending(), pending);
    EXPECT_GT(nav.tilesPending(), 0);
    // An agent made on the wall's far end, in a tile still pending, waits
    // for the tile, then stands beside the wall.
    engine::NavAgent& a = agent({0.5f, 0, 5});
    EXPECT_EQ(a.transform().position(), glm::vec3(0.5f, 0, 5));
    // A path may go anywhere: every tile is made first.
    EXPECT_GE(nav.findPath({-8, 0, 0}, {8, 0, 0}).size(), 3u);
    EXPECT_EQ(nav.tilesPending(), 0);
    const int made = nav.tilesRebuilt();
    EXPECT_EQ(made, 25 + pending + 1);
    h.frame();
    EXPECT_EQ(nav.tilesRebuilt(), made);
    const glm::vec3 place = a.transform().position();
    EXPECT_TRUE(std::abs(place.x) > 1.0f || place.z > 6.0f);
    // Hidden, its tiles come back one a frame.
    h.scene().findPath("Building")->setActive(false);
    h.frame();
    EXPECT_EQ(nav.tilesRebuilt(), made + 1);
    for (int i = 0; i < 10; ++i) h.frame();
    EXPECT_EQ(nav.tilesPending(), 0);
    EXPECT_EQ(nav.findPath({-8, 0, 0}, {8, 0, 0}).size(), 2u);
}

TEST_F(Walk, AStoppingDistanceEndsTheWalkShortAndAMovedAgentWalksFromWhereItWasPut) {
    ASSERT_TRUE(nav.build(h.scene()));
    engine::NavAgent& a = agent({-8, 0, 0});
    a.stoppingDistance = 3;
    ASSERT_TRUE(a.setDestination({8, 0, 0}));
    EXPECT_TRUE(walk(a, 0).arrived);
    EXPECT_NEAR(a.transform().position().x, 5, 0.3f);
    // Placed elsewhere by code, it walks from there.
    a.transform().setLocalPosition({0, 0, 10});
    ASSERT_TRUE(a.setDestination({0, 0, -10}));
    h.frame();
    EXPECT_NEAR(a.remainingDistance(), 20, 0.5f);
    EXPECT_FALSE(a.setDestination({100, 0, 100}));  // off the mesh
}

TEST_F(Walk, ABuildSpreadOverFramesMakesATileAFrameNearestTheAgentsFirstAndTheyWalkOnceTheirTilesAreMade) {
    nav.settings.tileCells = 32;  // 8-unit tiles: the 40-unit ground has 25
    nav.settings.tilesPerFrame = 1;
    ASSERT_TRUE(nav.beginBuild(h.scene()));
    EXPECT_TRUE(nav.built());
    EXPECT_EQ(nav.tilesRebuilt(), 0);
    EXPECT_EQ(nav.tilesPending(), 25);
    engine::NavAgent& a = agent({-8, 0, 0});
    // The destination's query makes the tiles it reaches at once.
    ASSERT_TRUE(a.setDestination({8, 0, 0}));
    EXPECT_TRUE(a.hasPath());
    const int made = nav.tilesRebuilt();
    EXPECT_GE(made, 1);
    EXPECT_LT(made, 25);
    const glm::vec3 start = a.transform().position();
    ASSERT_FALSE(nav.ready(start, 2.0f));
    h.frame();
    EXPECT_EQ(nav.tilesRebuilt(), made + 1);
    // Its own tile came first of the twenty-odd still to make, and it sets off.
    EXPECT_TRUE(nav.ready(start, 2.0f));
    h.frame();
    EXPECT_GT(glm::distance(a.transform().position(), start), 0.01f);
    Trip t = walk(a, 0);
    EXPECT_TRUE(t.arrived);
    EXPECT_NEAR(a.transform().position().x, 8, 0.2f);
    EXPECT_EQ(nav.tilesPending(), 0);
}

// The crowd makes room for every agent; an agent that cannot walk says so,
// once, and reports no path.
TEST_F(Walk, FiveHundredAgentsAllWalkAndOneOffTheMeshSaysSoOnce) {
    ASSERT_TRUE(nav.build(h.scene()));
    std::vector<engine::NavAgent*> agents;
    for (int i = 0; i < 500; ++i) {
        const float x = -18.0f + static_cast<float>(i % 25) * 1.5f;
        const float z = -15.0f + static_cast<float>(i / 25) * 1.5f;
        agents.push_back(&agent({x, 0, z}));
    }
    h.frame();
    std::vector<glm::vec3> starts;
    for (auto* a : agents) {
        starts.push_back(a->transform().position());
        ASSERT_TRUE(a->setDestination({-a->transform().position().x, 0, a->transform().position().z}));
    }
    engine::NavAgent& lost = agent({100, 0, 100});
    EXPECT_TRUE(lost.setDestination({0, 0, 0}));  // the destination is on the mesh
    h.frame();
    EXPECT_FALSE(lost.hasPath());  // but the agent is not
    for (int i = 0; i < 60; ++i) h.frame();
    int moved = 0, walking = 0;
    for (size_t i = 0; i < agents.size(); ++i) {
        if (glm::distance(agents[i]->transform().position(), starts[i]) > 0.5f) ++moved;
        if (agents[i]->hasPath()) ++walking;
    }
    EXPECT_EQ(walking, 500);
    EXPECT_GT(moved, 450);  // a few in the middle may still be hemmed in
    EXPECT_FALSE(lost.hasPath());
    EXPECT_EQ(lost.transform().position(), glm::vec3(100, 0, 100));
    EXPECT_EQ(h.log.count("navigation: agent \"Walker\" cannot walk: off the navigation mesh"), 1u);
    EXPECT_EQ(std::count_if(h.log.lines().begin(), h.log.lines().end(),
                            [](const auto& l) { return l.level == engine::LogLevel::Warning; }),
              1);
}

}  // namespace
