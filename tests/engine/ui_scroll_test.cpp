// The scroll area: normalized position, its event, wheel and drag.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "tests/engine/ui_fixture.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/ui_driver.hpp"

namespace {

// A vertical list: a 300 x 500 view at (100, 100) and a content 2000 high
// hanging from the view's top edge, like the list view's.
struct ScrollArea : ::testing::Test {
    testing_support::Harness h;
    engine::Ref<engine::Object> canvas = ui_fixture::canvas(h.scene());
    engine::Ref<engine::Object> view =
        ui_fixture::box(h.scene(), "List", *canvas, {100, 100}, {300, 500});
    engine::Ref<engine::ScrollRect> scroll = view->addComponent<engine::ScrollRect>();
    engine::Ref<engine::RectTransform> content;
    std::vector<glm::vec2> heard;

    ScrollArea() {
        view->addComponent<engine::Image>();
        view->addComponent<engine::Mask>();
        auto& c = h.scene().create("Table View Content", view.get());
        content = c.addComponent<engine::RectTransform>();
        content->setAnchors({0, 1}, {1, 1});
        content->setPivot({0.5f, 1});
        content->setSizeDelta({0, 2000});
        scroll->content = content;
        scroll->horizontal = false;
        scroll->movementType = engine::MovementType::Clamped;
        scroll->inertia = false;
        scroll->onValueChanged.addListener([this](glm::vec2 v) { heard.push_back(v); });
        h.frame();
    }
    float y() const { return content->anchoredPosition().y; }
    void drag(glm::vec2 from, glm::vec2 to) {
        auto& in = h.scene().input();
        in.pressPointer(from);
        h.frame();
        in.movePointer(from + (to - from) * 0.02f);  // under the drag threshold
        h.frame();
        in.movePointer(to);
        h.frame();
    }
    void release(glm::vec2 at) {
        h.scene().input().releasePointer(at);
        h.frame();
    }
};

TEST_F(ScrollArea, NormalizedPositionMovesTheContentAndIsReportedInTheSameFrame) {
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);  // at the top
    EXPECT_TRUE(heard.empty());
    scroll->setVerticalNormalizedPosition(0.25f);
    EXPECT_FLOAT_EQ(y(), 1125);  // a quarter of the 1500 hidden, from the bottom
    EXPECT_TRUE(heard.empty());  // reported in the late-frame step
    h.frame();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FLOAT_EQ(heard[0].y, 0.25f);
    scroll->setNormalizedPosition({0.5f, 0.0f});
    h.frames(2);
    EXPECT_FLOAT_EQ(y(), 1500);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_FLOAT_EQ(heard[1].y, 0.0f);
    // A change of the content's size is reported too.
    content->setSizeDelta({0, 3000});
    h.frame();
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_FLOAT_EQ(heard[2].y, 1.0f - 1500.0f / 2500.0f);
}

TEST_F(ScrollArea, AContentShorterThanTheViewDoesNotMove) {
    content->setSizeDelta({0, 300});
    scroll->setVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(y(), 0);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
}

TEST_F(ScrollArea, TheWheelScrollsWithinTheEdges) {
    auto& in = h.scene().input();
    in.movePointer({250, 300});
    in.scroll(1);  // towards the top: already there
    h.frame();
    EXPECT_FLOAT_EQ(y(), 0);
    EXPECT_TRUE(heard.empty());
    // The list takes the wheel even at its edge: nothing behind it turns.
    EXPECT_TRUE(h.events().wheelTaken());
    scroll->scrollSensitivity = 2;
    in.scroll(-1);
    h.frame();
    EXPECT_FLOAT_EQ(y(), 2 * engine::ScrollRect::kPixelsPerNotch);
    EXPECT_EQ(heard.size(), 1u);
    // Outside the view the wheel does nothing, and is the world's.
    in.movePointer({900, 300});
    in.scroll(-1);
    h.frame();
    EXPECT_FLOAT_EQ(y(), 2 * engine::ScrollRect::kPixelsPerNotch);
    EXPECT_FALSE(h.events().wheelTaken());
}

TEST_F(ScrollArea, ADragScrollsAndCancelsTheClickOfTheRowUnderIt) {
    auto& row = ui_fixture::box(h.scene(), "Row", content->object(), {0, 1900}, {300, 100});
    row.addComponent<engine::Image>();
    int clicks = 0;
    row.addComponent<engine::Button>().onClick.addListener([&] { ++clicks; });
    drag({250, 550}, {250, 650});
    EXPECT_TRUE(scroll->isDragging());
    EXPECT_FLOAT_EQ(y(), 100);  // follows the finger from the press
    release({250, 650});
    EXPECT_FALSE(scroll->isDragging());
    EXPECT_EQ(clicks, 0);
    // Clamped: dragging down past the top stops at the top.
    drag({250, 600}, {250, 300});
    EXPECT_FLOAT_EQ(y(), 0);
    release({250, 300});
    // A plain tap on the row still clicks it.
    testing_support::tap(h, {250, 590});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollArea, ElasticEdgesGiveAndSpringBackAtTheTopAndAtTheBottom) {
    scroll->movementType = engine::MovementType::Elastic;
    drag({250, 500}, {250, 400});  // pull the top down 100 past the edge
    EXPECT_LT(y(), 0);
    EXPECT_GT(y(), -100);
    release({250, 400});
    h.runFor(2);
    EXPECT_NEAR(y(), 0, 0.01);

    // At the bottom: 1500 is the end; pulling the end up 100 past it gives
    // less than 100, and the content springs back to the end.
    scroll->setVerticalNormalizedPosition(0.0f);
    h.frame();
    ASSERT_FLOAT_EQ(y(), 1500);
    drag({250, 300}, {250, 400});
    EXPECT_GT(y(), 1500);
    EXPECT_LT(y(), 1600);
    release({250, 400});
    h.runFor(2);
    EXPECT_NEAR(y(), 1500, 0.01);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-5);
}

TEST_F(ScrollArea, APullOfExactlyTheDragThresholdStartsADragAndLessIsATap) {
    auto& row = ui_fixture::box(h.scene(), "Row", content->object(), {0, 1900}, {300, 100});
    row.addComponent<engine::Image>();
    int clicks = 0;
    row.addComponent<engine::Button>().onClick.addListener([&] { ++clicks; });
    auto& in = h.scene().input();
    const float seuil = engine::EventSystem::kDragThreshold;
    struct Cas {
        float distance;
        bool drags;
    };
    for (const Cas& c : {Cas{seuil - 0.01f, false}, Cas{seuil, true}}) {
        SCOPED_TRACE(c.distance);
        const int avant = clicks;
        in.pressPointer({250, 550});
        h.frame();
        in.movePointer({250, 550 + c.distance});
        h.frame();
        EXPECT_EQ(scroll->isDragging(), c.drags);
        release({250, 550 + c.distance});
        EXPECT_EQ(clicks - avant, c.drags ? 0 : 1);
        scroll->setVerticalNormalizedPosition(1.0f);
        h.frame();
    }
}

TEST_F(ScrollArea, InertiaCarriesAReleasedDragOnAndSlowsDown) {
    scroll->inertia = true;
    drag({250, 300}, {250, 400});
    h.scene().input().movePointer({250, 500});
    h.frame();
    release({250, 500});
    float atRelease = y();
    h.frame();
    EXPECT_GT(y(), atRelease);
    h.runFor(10);
    EXPECT_EQ(scroll->velocity(), glm::vec2(0.0f));
    EXPECT_LE(y(), 1500);
}

TEST_F(ScrollArea, AListWithoutABackgroundScrollsFromItsGapsAndMargins) {
    // The view shows no picture of its own; a button behind the list, earlier
    // in the hierarchy, lies under one of its gaps.
    view->getComponent<engine::Image>()->setEnabled(false);
    auto& behind = ui_fixture::box(h.scene(), "Behind", *canvas, {100, 50}, {300, 550});
    behind.setSiblingIndex(0);
    behind.addComponent<engine::Image>();
    int behindClicks = 0;
    behind.addComponent<engine::Button>().onClick.addListener([&] { ++behindClicks; });
    // Rows 200 wide in the 300 wide view, 100 high with 50 between them.
    for (int i = 0; i < 3; ++i) {
        auto& row = ui_fixture::box(h.scene(), "Row", content->object(),
                                    {50, 2000.0f - 100 - 150 * float(i)}, {200, 100});
        row.addComponent<engine::Image>();
    }
    h.frame();
    const glm::vec2 gap{250, 575};     // between the first two rows
    const glm::vec2 margin{120, 300};  // left of every row
    struct Case {
        const char* where;
        glm::vec2 at;
    };
    for (const Case& c : {Case{"gap", gap}, Case{"margin", margin}}) {
        SCOPED_TRACE(c.where);
        const float before = y();
        drag(c.at, c.at + glm::vec2(0, 100));
        release(c.at + glm::vec2(0, 100));
        EXPECT_FLOAT_EQ(y(), before + 100);
        auto& in = h.scene().input();
        in.movePointer(c.at);
        in.scroll(-1);
        h.frame();
        EXPECT_FLOAT_EQ(y(), before + 100 + engine::ScrollRect::kPixelsPerNotch);
    }
    // A tap in a gap stays with the list: the button behind it is not pressed.
    testing_support::tap(h, gap);
    EXPECT_EQ(behindClicks, 0);
    EXPECT_TRUE(h.events().isPointerOverUI(h.scene()));
    // Below the view the button behind is reached as before.
    testing_support::tap(h, {250, 75});
    EXPECT_EQ(behindClicks, 1);
}

}  // namespace
