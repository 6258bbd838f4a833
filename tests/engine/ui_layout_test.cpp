// Rectangles and the deferred layout pass.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/ui/layout_element.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/layout_system.hpp"
#include "tests/engine/ui_fixture.hpp"
#include "tests/support/harness.hpp"

namespace {

using engine::Rect;
using ui_fixture::rectOf;

// Checks where UI rectangles end up, first from anchors, pivot and offsets alone, then under
// vertical and horizontal layout groups. A rectangle derived from its parent can be read at once,
// while a group places its children in a layout pass that runs at the end of a frame or through
// layoutNow. The group tests therefore build objects, run a frame and then compare rectangles,
// whose y grows upwards from the bottom of the screen. The last test compares passes limited to
// what changed with a pass over the whole tree.
TEST(UiRectTransform, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    testing_support::Harness h;  // screen 1280 x 720
    auto& canvas = ui_fixture::canvas(h.scene());
    struct Case {
        const char* what;
        glm::vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        // Given as left, bottom, width, height. In the second case the anchor is the screen's
        // top-left corner (0, 720) and the pivot the box's own, so the top is 720 - 20 = 700 and
        // the bottom 700 - 100 = 600. With stretched anchors sizeDelta is added to the parent's
        // size: 1280 - 40 = 1240.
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
        // Read without running a frame: no group is involved, so the setters alone must be enough.
        EXPECT_EQ(r.rect(), c.expected) << c.what;
    }
}

TEST(UiRectTransform, OffsetsMoveOneCornerOnly) {
    testing_support::Harness h;
    auto& canvas = ui_fixture::canvas(h.scene());
    auto& o = ui_fixture::box(h.scene(), "Box", canvas, {100, 100}, {200, 100});
    auto& r = *engine::rectOf(o);
    // The box spans (100, 100) to (300, 200). Moving its upper right corner to (350, 210) must
    // leave the lower left one in place, so the size becomes 250 x 110.
    r.setOffsetMax(r.offsetMax() + glm::vec2(50, 10));
    EXPECT_EQ(r.rect(), (Rect{100, 100, 250, 110}));
    // Now the other corner moves to the origin while (350, 210) stays, which makes the size 350 x
    // 210.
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
    // Declared first because the members below are built from its scene, in the order they are
    // written; moving it down would use it before it exists.
    testing_support::Harness h;
    engine::Ref<engine::Object> canvas = ui_fixture::canvas(h.scene());
    engine::Ref<engine::Object> group =
        ui_fixture::box(h.scene(), "Group", *canvas, {100, 100}, {300, 400});
    engine::Ref<engine::VerticalLayoutGroup> layout =
        group->addComponent<engine::VerticalLayoutGroup>();

    VerticalGroup() {
        layout->setPadding({10, 20, 30, 40});
        layout->setSpacing(5);
        // Rows fill the inner width but keep their preferred height, the starting point for the
        // tests below; those that need another setting change it before their first frame.
        layout->setChildForceExpandWidth(true);
        layout->setChildForceExpandHeight(false);
        layout->setChildAlignment(engine::TextAnchor::UpperCenter);
    }
    // Adds a row as the group's next child, so the order of calls is the order from top to bottom.
    // The 1 x 1 box is only a starting size that the pass replaces. A width is passed only where
    // the group does not force its rows to the full inner width.
    engine::Object& row(const char* name, float preferredHeight, float preferredWidth = -1) {
        auto& o = ui_fixture::box(h.scene(), name, *group, {0, 0}, {1, 1});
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
    // Each row hangs one spacing below the previous one: 370 - 5 - 50 = 315, then 315 - 5 - 20 =
    // 290.
    EXPECT_EQ(rectOf(b), (Rect{110, 315, 270, 50}));
    EXPECT_EQ(rectOf(c), (Rect{110, 290, 270, 20}));
    // Axis 1 is the vertical one. The sum, 250, counts both paddings but only two gaps for three
    // rows.
    EXPECT_FLOAT_EQ(layout->preferredSize(1), 30 + 100 + 5 + 50 + 5 + 20 + 40);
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
    // The same place as if A and B were the only rows: neither the 70 of a skipped row nor a
    // second spacing is counted.
    EXPECT_EQ(rectOf(b), (Rect{110, 315, 270, 50}));
    // Reordering alone (no setter called) is seen by the next pass.
    b.setAsFirstSibling();
    h.frame();
    // B now starts at the inner top, 470 - 50 = 420, and A follows at 420 - 5 - 100 = 315.
    EXPECT_EQ(rectOf(b), (Rect{110, 420, 270, 50}));
    EXPECT_EQ(rectOf(a), (Rect{110, 315, 270, 100}));
}

TEST_F(VerticalGroup, CrossAxisUsesPreferredWidthWithoutForceExpand) {
    layout->setChildForceExpandWidth(false);
    auto& a = row("A", 100, 70);
    auto& wide = row("Wide", 10, 1000);  // no wider than the inner area
    h.frame();
    // Upper centre: centred in the 270-wide inner area.
    EXPECT_EQ(rectOf(a), (Rect{110 + 100, 370, 70, 100}));
    // The preferred 1000 is cut to the inner 270, so the row starts at the left padding; its
    // bottom is 370 - 5 - 10 = 355.
    EXPECT_EQ(rectOf(wide), (Rect{110, 355, 270, 10}));
}

TEST_F(VerticalGroup, ForceExpandHeightSharesTheSpareHeight) {
    layout->setChildForceExpandHeight(true);
    auto& a = row("A", 100);
    auto& b = row("B", 50);
    h.frame();
    // Inner height 330, spacing 5: 175 spare, half each.
    EXPECT_FLOAT_EQ(rectOf(a).height, 187.5f);
    EXPECT_FLOAT_EQ(rectOf(b).height, 137.5f);
    // 187.5 + 5 + 137.5 fills the 330 exactly, so the last row ends on the bottom padding, 100 +
    // 40.
    EXPECT_FLOAT_EQ(rectOf(b).yMin(), 140);
}

TEST_F(VerticalGroup, LowerAlignmentPutsTheBlockAtTheBottom) {
    layout->setChildAlignment(engine::TextAnchor::LowerLeft);
    auto& a = row("A", 100);
    h.frame();
    // The row's bottom rests on the bottom padding at 140. The full width comes from force expand,
    // so the left alignment does not show here.
    EXPECT_EQ(rectOf(a), (Rect{110, 140, 270, 100}));
}

// Rows that need more than the group holds start at its top padding and run
// past its bottom, whatever the alignment: the first rows stay in view rather
// than the block being centred or raised above the group.
TEST_F(VerticalGroup, OverflowingRowsStartAtTheTopPaddingWhateverTheAlignment) {
    auto& a = row("A", 200);
    auto& b = row("B", 200);
    // The minimum equals the preferred height, so the rows cannot be squeezed to fit and really do
    // overflow.
    for (engine::Object* o : {&a, &b}) o->getComponent<engine::LayoutElement>()->setMinHeight(200);
    for (auto anchor : {engine::TextAnchor::UpperLeft, engine::TextAnchor::MiddleCenter,
                        engine::TextAnchor::LowerRight}) {
        SCOPED_TRACE(static_cast<int>(anchor));
        layout->setChildAlignment(anchor);
        h.frame();
        // Inner height 330 for 405: the top at 500 - 30 = 470.
        EXPECT_EQ(rectOf(a), (Rect{110, 270, 270, 200}));
        // 270 - 5 - 200 = 65, which is 35 below the group's own bottom edge at 100.
        EXPECT_EQ(rectOf(b), (Rect{110, 65, 270, 200}));
    }
}

TEST_F(VerticalGroup, LayoutIsDeferredToTheFrameEndAndRunsOnlyWhenSomethingChanged) {
    auto& a = row("A", 100);
    h.frame();
    // Counted from after the first frame, so that the pass which first placed the row is left out.
    int passes = h.layout().passes();
    a.getComponent<engine::LayoutElement>()->setPreferredHeight(60);
    EXPECT_FLOAT_EQ(rectOf(a).height, 100);  // not yet
    engine::LayoutSystem::layoutNow(h.scene());
    EXPECT_FLOAT_EQ(rectOf(a).height, 60);
    // The change cost exactly one pass, and the explicit call was that pass.
    EXPECT_EQ(h.layout().passes(), passes + 1);
    h.frames(3);
    a.getComponent<engine::LayoutElement>()->setPreferredHeight(60);  // same value
    h.frames(3);
    // Neither the idle frames nor setting an equal value may add a pass. This also shows that
    // layoutNow used up the pending change, otherwise the next frame would have run it again.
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
    // Widths are gathered from the inside out, then places are given from the outside in. The
    // column asks for 80 + 5 + 5 = 90 and starts after the first box and the spacing, at 120 + 10
    // = 130.
    EXPECT_EQ(rectOf(column), (Rect{130, 0, 90, 100}));
    // Inset by the column's left padding, 130 + 5. No element here sets a height, so the 100 is
    // the bar's height handed down through both groups.
    EXPECT_EQ(rectOf(inner), (Rect{135, 0, 80, 100}));
}

// The pass lays out only what a change affects; whatever the change, the
// rectangles must be those a pass over every group gives. A tree of a
// vertical bar of rows (horizontal groups of cells) beside a plain panel that
// holds a group of its own, changed step by step.
TEST(UiLayout, LayingOutOnlyWhatChangedGivesWhatAFullPassGives) {
    testing_support::Harness h;
    engine::Scene& s = h.scene();
    auto& canvas = ui_fixture::canvas(s);
    auto& bar = ui_fixture::box(s, "Bar", canvas, {0, 0}, {400, 600});
    auto& vl = bar.addComponent<engine::VerticalLayoutGroup>();
    // Rows keep the height their cells ask for, so a cell's new height has to travel up through
    // its row to the bar.
    vl.setChildForceExpandHeight(false);
    vl.setSpacing(4);
    // Both keep creation order whatever the steps do later: cells[3 * r + c] is the cell first
    // made in row r, so cells[7] began as the middle cell of the last row.
    std::vector<engine::Object*> rows, cells;
    for (int r = 0; r < 3; ++r) {
        auto& row = ui_fixture::box(s, "Row", bar, {0, 0}, {1, 1});
        auto& hl = row.addComponent<engine::HorizontalLayoutGroup>();
        hl.setChildForceExpandWidth(false);
        rows.push_back(&row);
        for (int c = 0; c < 3; ++c) {
            auto& cell = ui_fixture::box(s, "Cell", row, {0, 0}, {1, 1});
            auto& e = cell.addComponent<engine::LayoutElement>();
            e.setPreferredWidth(30.0f + 10 * c);
            e.setPreferredHeight(20.0f + 5 * r);
            cells.push_back(&cell);
        }
    }
    auto& panel = ui_fixture::box(s, "Panel", canvas, {500, 0}, {300, 300});
    auto& inner = s.create("Inner", &panel);
    inner.addComponent<engine::RectTransform>().stretchToParent();
    inner.addComponent<engine::VerticalLayoutGroup>();
    for (int i = 0; i < 2; ++i) ui_fixture::box(s, "Item", inner, {0, 0}, {1, 1});
    // Settles the new tree, so that each step's pass has only that step's change to deal with.
    h.frame();

    // Two calls with no change to the hierarchy between them list the rectangles in the same
    // order, which lets the vectors be compared element by element.
    auto everyRect = [&] {
        std::vector<Rect> out;
        for (auto* o : s.findComponents<engine::RectTransform>()) out.push_back(o->rect());
        return out;
    };
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The steps share one tree and build on each other, so their order matters. cells[5] must not
    // be used after the step that destroys it.
    const std::vector<Step> steps = {
        {"a cell deep down grows",
         [&] { cells[7]->getComponent<engine::LayoutElement>()->setPreferredHeight(60); }},
        {"a row hidden", [&] { rows[0]->setActive(false); }},
        {"the row shown again", [&] { rows[0]->setActive(true); }},
        {"a cell moved to another row", [&] { cells[0]->setParent(rows[2], false); }},
        {"cells reordered", [&] { cells[4]->setAsFirstSibling(); }},
        {"a group setting",
         [&] { rows[1]->getComponent<engine::HorizontalLayoutGroup>()->setSpacing(7); }},
        {"the plain panel above a group resized",
         [&] {
             // The panel has no group itself; the change must reach the group on Inner, which
             // stretches with it.
             engine::rectOf(panel)->setSizeDelta({200, 500});
         }},
        {"a cell destroyed", [&] { s.destroy(cells[5]); }},
        {"the screen resized",
         [&] {
             s.input().screenSize = {800, 600};
         }},
        {"nothing", [] {}},
    };
    for (const Step& step : steps) {
        step.change();
        h.frame();
        std::vector<Rect> incremental = everyRect();
        // Must come after the first snapshot, because it overwrites the rectangles. It also gives
        // the next step a fully laid out tree, so a mismatch is reported under the step that
        // caused it.
        h.layout().runAll(s);
        EXPECT_EQ(incremental, everyRect()) << step.what;
    }
    // Rectangles follow their parents at once, before any pass, through an
    // object without a rectangle too.
    auto& holder = s.create("Holder", &inner);
    auto& fill = s.create("Fill", &holder);
    fill.addComponent<engine::RectTransform>().stretchToParent();
    EXPECT_EQ(rectOf(fill), rectOf(inner));
    engine::rectOf(panel)->setAnchoredPosition({520, 10});
    // The size 200 x 500 is left over from the step that resized the panel; only the position is
    // new.
    EXPECT_EQ(rectOf(inner), (Rect{520, 10, 200, 500}));
    EXPECT_EQ(rectOf(fill), rectOf(inner));
    holder.setParent(&bar, false);
    // Moving the holder is enough: Fill takes the bar's rectangle without being touched itself and
    // without a frame in between.
    EXPECT_EQ(rectOf(fill), rectOf(bar));
}

}  // namespace
