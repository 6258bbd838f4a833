// Rectangles and the deferred layout pass.
#include <gtest/gtest.h>

#include "engine/ui/layout_element.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/layout_system.hpp"
#include "tests/engine/ui_fixture.hpp"
#include "tests/support/harness.hpp"

namespace {

using engine::Rect;
using ui_fixture::rectOf;

TEST(UiRectTransform, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    testing_support::Harness h;  // screen 1280 x 720
    auto& canvas = ui_fixture::canvas(h.scene());
    struct Case {
        const char* what;
        glm::vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Rect expected;
    } cases[] = {
        {"centred, fixed size",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {590, 335, 100, 50}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {200, 100}, {10, 600, 200, 100}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -20},
         {20, 10, 1240, 700}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}, {0, 640, 1280, 80}},
    };
    for (const auto& c : cases) {
        auto& o = h.scene().create(c.what, &canvas);
        auto& r = o.addComponent<engine::RectTransform>();
        r.setAnchors(c.anchorMin, c.anchorMax);
        r.setPivot(c.pivot);
        r.setAnchoredPosition(c.anchored);
        r.setSizeDelta(c.sizeDelta);
        EXPECT_EQ(r.rect(), c.expected) << c.what;
    }
}

TEST(UiRectTransform, OffsetsMoveOneCornerOnly) {
    testing_support::Harness h;
    auto& canvas = ui_fixture::canvas(h.scene());
    auto& o = ui_fixture::box(h.scene(), "Box", canvas, {100, 100}, {200, 100});
    auto& r = *engine::rectOf(o);
    r.setOffsetMax(r.offsetMax() + glm::vec2(50, 10));
    EXPECT_EQ(r.rect(), (Rect{100, 100, 250, 110}));
    r.setOffsetMin(glm::vec2(0, 0));
    EXPECT_EQ(r.rect(), (Rect{0, 0, 350, 210}));
    // Nested: a child filling its parent follows it.
    auto& child = h.scene().create("Child", &o);
    child.addComponent<engine::RectTransform>().stretchToParent();
    EXPECT_EQ(rectOf(child), r.rect());
}

// A vertical group 300 wide, 400 high at (100, 100) with padding
// (left 10, right 20, top 30, bottom 40) and spacing 5.
struct VerticalGroup : ::testing::Test {
    testing_support::Harness h;
    engine::Object& canvas = ui_fixture::canvas(h.scene());
    engine::Object& group = ui_fixture::box(h.scene(), "Group", canvas, {100, 100}, {300, 400});
    engine::VerticalLayoutGroup& layout = group.addComponent<engine::VerticalLayoutGroup>();

    VerticalGroup() {
        layout.setPadding({10, 20, 30, 40});
        layout.setSpacing(5);
        layout.setChildForceExpandWidth(true);
        layout.setChildForceExpandHeight(false);
        layout.setChildAlignment(engine::TextAnchor::UpperCenter);
    }
    engine::Object& row(const char* name, float preferredHeight, float preferredWidth = -1) {
        auto& o = ui_fixture::box(h.scene(), name, group, {0, 0}, {1, 1});
        auto& e = o.addComponent<engine::LayoutElement>();
        e.setPreferredHeight(preferredHeight);
        e.setPreferredWidth(preferredWidth);
        return o;
    }
};

TEST_F(VerticalGroup, StacksChildrenFromTheTopWithSpacingPaddingAndPreferredHeights) {
    auto& a = row("A", 100);
    auto& b = row("B", 50);
    auto& c = row("C", 20);
    h.frame();
    // Inner area: x 110..380 (270 wide), top at 500 - 30 = 470.
    EXPECT_EQ(rectOf(a), (Rect{110, 370, 270, 100}));
    EXPECT_EQ(rectOf(b), (Rect{110, 315, 270, 50}));
    EXPECT_EQ(rectOf(c), (Rect{110, 290, 270, 20}));
    EXPECT_FLOAT_EQ(layout.preferredSize(1), 30 + 100 + 5 + 50 + 5 + 20 + 40);
}

TEST_F(VerticalGroup, HiddenAndIgnoredChildrenTakeNoPlaceAndOrderFollowsSiblingIndex) {
    auto& a = row("A", 100);
    auto& hidden = row("Hidden", 70);
    auto& ignored = row("Ignored", 70);
    auto& b = row("B", 50);
    hidden.setActive(false);
    ignored.getComponent<engine::LayoutElement>()->setIgnoreLayout(true);
    h.frame();
    EXPECT_EQ(rectOf(a), (Rect{110, 370, 270, 100}));
    EXPECT_EQ(rectOf(b), (Rect{110, 315, 270, 50}));
    // Reordering alone (no setter called) is seen by the next pass.
    b.setAsFirstSibling();
    h.frame();
    EXPECT_EQ(rectOf(b), (Rect{110, 420, 270, 50}));
    EXPECT_EQ(rectOf(a), (Rect{110, 315, 270, 100}));
}

TEST_F(VerticalGroup, CrossAxisUsesPreferredWidthWithoutForceExpand) {
    layout.setChildForceExpandWidth(false);
    auto& a = row("A", 100, 70);
    auto& wide = row("Wide", 10, 1000);  // no wider than the inner area
    h.frame();
    // Upper centre: centred in the 270-wide inner area.
    EXPECT_EQ(rectOf(a), (Rect{110 + 100, 370, 70, 100}));
    EXPECT_EQ(rectOf(wide), (Rect{110, 355, 270, 10}));
}

TEST_F(VerticalGroup, ForceExpandHeightSharesTheSpareHeight) {
    layout.setChildForceExpandHeight(true);
    auto& a = row("A", 100);
    auto& b = row("B", 50);
    h.frame();
    // Inner height 330, spacing 5: 175 spare, half each.
    EXPECT_FLOAT_EQ(rectOf(a).height, 187.5f);
    EXPECT_FLOAT_EQ(rectOf(b).height, 137.5f);
    EXPECT_FLOAT_EQ(rectOf(b).yMin(), 140);
}

TEST_F(VerticalGroup, LowerAlignmentPutsTheBlockAtTheBottom) {
    layout.setChildAlignment(engine::TextAnchor::LowerLeft);
    auto& a = row("A", 100);
    h.frame();
    EXPECT_EQ(rectOf(a), (Rect{110, 140, 270, 100}));
}

TEST_F(VerticalGroup, LayoutIsDeferredToTheFrameEndAndRunsOnlyWhenSomethingChanged) {
    auto& a = row("A", 100);
    h.frame();
    int passes = h.layout().passes();
    a.getComponent<engine::LayoutElement>()->setPreferredHeight(60);
    EXPECT_FLOAT_EQ(rectOf(a).height, 100);  // not yet
    engine::LayoutSystem::layoutNow(h.scene());
    EXPECT_FLOAT_EQ(rectOf(a).height, 60);
    EXPECT_EQ(h.layout().passes(), passes + 1);
    h.frames(3);
    a.getComponent<engine::LayoutElement>()->setPreferredHeight(60);  // same value
    h.frames(3);
    EXPECT_EQ(h.layout().passes(), passes + 1);
}

TEST(UiLayout, HorizontalGroupWithANestedVerticalGroup) {
    testing_support::Harness h;
    auto& canvas = ui_fixture::canvas(h.scene());
    auto& bar = ui_fixture::box(h.scene(), "Bar", canvas, {0, 0}, {500, 100});
    auto& hl = bar.addComponent<engine::HorizontalLayoutGroup>();
    hl.setSpacing(10);
    hl.setChildForceExpandWidth(false);
    hl.setChildForceExpandHeight(true);
    hl.setChildAlignment(engine::TextAnchor::MiddleLeft);
    auto& first = ui_fixture::box(h.scene(), "First", bar, {0, 0}, {1, 1});
    first.addComponent<engine::LayoutElement>().setPreferredWidth(120);
    // The nested group asks for its widest child plus its padding.
    auto& column = ui_fixture::box(h.scene(), "Column", bar, {0, 0}, {1, 1});
    auto& vl = column.addComponent<engine::VerticalLayoutGroup>();
    vl.setPadding({5, 5, 0, 0});
    vl.setChildForceExpandWidth(false);  // else the column itself would be flexible
    auto& inner = ui_fixture::box(h.scene(), "Inner", column, {0, 0}, {1, 1});
    inner.addComponent<engine::LayoutElement>().setPreferredWidth(80);
    h.frame();
    EXPECT_EQ(rectOf(first), (Rect{0, 0, 120, 100}));
    EXPECT_EQ(rectOf(column), (Rect{130, 0, 90, 100}));
    EXPECT_EQ(rectOf(inner), (Rect{135, 0, 80, 100}));
}

}  // namespace
