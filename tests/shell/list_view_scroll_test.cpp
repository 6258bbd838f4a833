// Positions and scrolling: SetPosition and its clamping, the scroll area's
// reports, the scroll-into-view animation on highlight, and the row events.
#include <gtest/gtest.h>

#include "engine/ui/event_system.hpp"
#include "shell/list_view/ligne_simple.hpp"
#include "tests/shell/list_view_fixture.hpp"
#include "tests/support/ui_driver.hpp"

namespace list_view_test {
namespace {

using shell::Range;

// The clamp limit is the start of the last slot, 99 x 110 = 10890, which lies beyond the 10500
// that the scroll area can travel (11000 of content less the list's 500). The two limits must not
// be taken for one another.
TEST_F(ListViewFixture, SetPositionStaysBetweenZeroAndTheLastSlotsStart) {
    struct Case {
        float asked;
        float expected;
    };
    // The last row's slot starts at 99 x 110.
    const Case cases[] = {{2000, 2000}, {20000, 10890}, {10890, 10890}, {-50, 0}, {0, 0}};
    shell::TableView& tv = load(100, 500);
    // One list takes the cases in turn, with a frame between them, so each request starts from
    // whatever the previous one left.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        tv.SetPosition(c.asked);
        EXPECT_FLOAT_EQ(tv.Position(), c.expected);
        h.frame();
    }
}

TEST_F(ListViewFixture, SetPositionMovesTheScrollAreaAndMarksARefresh) {
    shell::TableView& tv = load(100, 500);
    h.frame();
    tv.SetPosition(2100);
    EXPECT_TRUE(tv.requiresRefresh);
    // 2100 of 10500 scrollable, from the top.
    EXPECT_NEAR(tv.tableViewScroll.scrollRect->verticalNormalizedPosition(), 0.8f, 1e-4);
    // The refresh runs in the late-frame step; the scroll area's own report of
    // the move comes after it and is refreshed in the next frame.
    h.frames(2);
    // By now the scroll area's report has come back through its normalised value, so the position
    // is compared with a tolerance.
    EXPECT_FALSE(tv.requiresRefresh);
    EXPECT_NEAR(tv.Position(), 2100, 0.01);
    // The window runs from one list height before the view to one after it: 2100 - 500 = 1600
    // falls in row 14, 2100 + 1000 = 3100 in row 28, which is left out, giving 14 rows.
    EXPECT_EQ(tv.VisibleRange(), (Range{14, 14}));
    // The same position again changes nothing.
    tv.SetPosition(tv.Position());
    EXPECT_FALSE(tv.requiresRefresh);
}

// With no rows there is no slot to clamp to: the request is dropped whole, leaving both the
// position and the refresh flag untouched.
TEST_F(ListViewFixture, SetPositionDoesNothingWhileEmpty) {
    h.transport.on(address(), "[]");
    shell::TableView& tv = build(settings());
    h.frames(3);
    tv.SetPosition(500);
    EXPECT_FLOAT_EQ(tv.Position(), 0);
    EXPECT_FALSE(tv.requiresRefresh);
}

// A vertical list reads y, which is 1 at the top, so 0.75 gives 10500 x (1 - 0.75) = 2625. A
// horizontal one reads x, which grows with the position, so 0.25 also gives 2625. The other
// component is ignored.
TEST_F(ListViewFixture, ScrollAreaReportsSetThePositionAlongTheAxis) {
    struct Case {
        shell::TableViewLayoutOrientation orientation;
        glm::vec2 reported;
        float expected;
    };
    const Case cases[] = {
        {shell::TableViewLayoutOrientation::Vertical, {0.3f, 0.75f}, 10500 * 0.25f},
        {shell::TableViewLayoutOrientation::Vertical, {0.0f, 0.0f}, 10500},
        {shell::TableViewLayoutOrientation::Horizontal, {0.25f, 0.9f}, 10500 * 0.25f},
    };
    int copy = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(copy);
        shell::TableViewSettings st = settings(copy++ == 2 ? "liste/h" : "liste/v");
        st.layoutOrientation = c.orientation;
        shell::TableView& tv = load(100, 500, st);
        tv.ScrollViewValueChanged(c.reported);
        EXPECT_FLOAT_EQ(tv.Position(), c.expected);
        EXPECT_TRUE(tv.requiresRefresh);
        // The list goes before the next load() overwrites `built`, through which the fixture
        // reaches it.
        h.scene().destroy(*built.root);
        h.frame();
    }
}

TEST_F(ListViewFixture, HighlightingARowBelowTheViewAnimatesItIntoView) {
    shell::TableView& tv = load(100, 500);
    h.frame();
    ASSERT_FLOAT_EQ(tv.Position(), 0);
    // Row 5's slot ends at 660, plus 10 of spacing; less the list's 500.
    row(5)->handleSelect();
    // Half of the 170 is covered after 0.1 s; the tolerance of 3 absorbs the frame step. The next
    // 0.15 s goes past the end of the move.
    h.runFor(0.1);
    EXPECT_NEAR(tv.Position(), 85, 3);
    h.runFor(0.15);
    EXPECT_FLOAT_EQ(tv.Position(), 170);
    // Further frames show that the scroll area's reports do not pull the position away once the
    // animation is over.
    h.frames(10);
    EXPECT_NEAR(tv.Position(), 170, 0.01);
    EXPECT_EQ(tv.VisibleRange(), (Range{0, 10}));
}

TEST_F(ListViewFixture, HighlightingTheLastRowScrollsToTheEndWithItsEndPadding) {
    shell::TableViewSettings st = settings();
    st.padding = engine::RectOffset{0, 0, 0, 30};
    shell::TableView& tv = load(100, 500, st);
    // Row 97 must have a row object before it can be highlighted. At 9900 it has one, though its
    // slot, starting at 10670, is still below the view. Row 99 has none yet, since 9900 + 1000 =
    // 10900 falls in its slot and that row is left out; the scroll to row 97 brings it in.
    tv.SetPosition(tv.PositionForRow(90));
    h.frames(2);
    // A row short of the last: its slot end and the spacing, no padding.
    row(97)->handleSelect();
    h.runFor(0.3);
    // In numbers: 10670 + 110 + 10 - 500 = 10290.
    EXPECT_NEAR(tv.Position(), tv.PositionForRow(97) + tv.cellSizes.SizeForRow(97) + tv.interItemSpacing - 500,
                0.01);
    // The last row: down to the very end of the content, its end padding shown.
    row(99)->handleSelect();
    h.runFor(0.3);
    // ContentSize() is the scrollable length, 11030 - 500 = 10530 here, so reaching it puts the
    // normalised position at 0.
    EXPECT_NEAR(tv.Position(), tv.ContentSize(), 0.01);
    EXPECT_NEAR(tv.tableViewScroll.scrollRect->verticalNormalizedPosition(), 0.0f, 1e-5);
}

TEST_F(ListViewFixture, HighlightingARowAboveTheViewScrollsToItsSlotStart) {
    shell::TableView& tv = load(100, 500);
    tv.SetPosition(2000);
    h.frame();
    // Row 13 is the first row with an object at 2000, and its slot, 1430 to 1540, lies wholly
    // above the view.
    row(13)->handleSelect();
    h.runFor(0.25);
    EXPECT_NEAR(tv.Position(), 13 * 110, 0.01);
}

TEST_F(ListViewFixture, HighlightingARowInViewOrWithoutScrollToHighlightedStaysPut) {
    shell::TableViewSettings st = settings();
    shell::TableView& tv = load(100, 500, st);
    h.frame();
    // Row 2's slot, 220 to 330, is already inside the view of 0 to 500.
    row(2)->handleSelect();
    h.runFor(0.3);
    EXPECT_FLOAT_EQ(tv.Position(), 0);

    tv.scrollToHighlighted = false;
    // Row 8's slot ends at 990, so with the flag on this would scroll to 990 + 10 - 500 = 500.
    row(8)->handleSelect();
    h.runFor(0.3);
    EXPECT_FLOAT_EQ(tv.Position(), 0);
}

TEST_F(ListViewFixture, AnimateToPositionReachesItsTargetAtTheEndOfItsTime) {
    shell::TableView& tv = load(100, 500);
    h.frame();
    const double t0 = h.time();
    tv.SetPosition(1000, 0.5f);
    h.runFor(0.25);
    // The move is linear in time. Elapsed time is measured, so the result does not depend on how
    // runFor() divides its span into frames.
    EXPECT_NEAR(tv.Position(), 1000 * (h.time() - t0) / 0.5, 0.5);
    h.runFor(0.3);
    EXPECT_FLOAT_EQ(tv.Position(), 1000);
    // 1000 - 500 = 500 falls in row 4's slot, 440 to 550.
    EXPECT_EQ(tv.VisibleRange().first, 4);
}

// A listener is a component, as every holder of a list's events is.
class Listener : public engine::Component, public shell::ITableViewDelegate {
  public:
    // Both kinds of event go into one list, so their relative order is checked too.
    std::vector<std::string> heard;
    void TableViewDidHighlightCellForRow(shell::ITableView&, int row) override {
        heard.push_back("highlight " + std::to_string(row));
    }
    void TableViewDidSelectCellForRow(shell::ITableView&, int row) override {
        heard.push_back("select " + std::to_string(row));
    }
};

TEST_F(ListViewFixture, RowEventsReachTheDelegateWithTheRowShown) {
    shell::TableView& tv = load(100, 500);
    engine::Object& holder = h.scene().create("Listener", &tv.object());
    auto& listener = holder.addComponent<Listener>();
    tv.Delegate(&listener);
    row(3)->handleSelect();
    row(4)->handleSubmit();
    // A click handed straight to the row reports a selection alone, just as a submit does; no
    // highlight comes with it.
    row(6)->handlePointerClick(engine::PointerEventData{});
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"highlight 3", "select 4", "select 6"}));
    // A listener that goes is no longer called, and nothing dangles.
    h.scene().destroy(holder);
    h.frame();
    EXPECT_EQ(tv.Delegate(), nullptr);
    // With the delegate now null, highlighting must still complete without a receiver.
    row(3)->handleSelect();
}

class ListViewLigneSimple : public ListViewFixture {
  protected:
    shell::TableView& loadSimple(const std::string& reply) {
        shell::TableViewSettings st = settings();
        st.rowTemplate = shell::ligneSimplePrefab();
        h.transport.on(address(), reply);
        shell::TableView& tv = build(st, 500);
        h.frames(2);
        return tv;
    }
    // The fixture's row() casts to LigneComptee and would give null for these rows, hence a
    // separate accessor.
    shell::LigneSimple* simple(int r) {
        return dynamic_cast<shell::LigneSimple*>(list().CellForRow(r));
    }
};

TEST_F(ListViewLigneSimple, WritesTheHighlightAndSelectionLines) {
    loadSimple(rowsReply(10));
    // Lines written while loading are dropped, as the whole log is compared below.
    h.log.clear();
    simple(3)->handleSelect();
    simple(3)->handlePointerClick(engine::PointerEventData{});
    simple(7)->handleSubmit();
    EXPECT_EQ(h.log.texts(),
              (std::vector<std::string>{"CellSetHighlighted : 3", "CellSetSelected : 3",
                                        "CellSetSelected : 7"}));
}

TEST_F(ListViewLigneSimple, ATapOnARowHighlightsAndSelectsIt) {
    loadSimple(rowsReply(10));
    h.frame();
    h.log.clear();
    glm::vec2 centre;
    ASSERT_TRUE(
        testing_support::screenCentre(h, "Canvas/TableView/Table View Content/Cell 2", centre));
    // Unlike the direct calls above, the tap goes through the event system, which makes the row
    // the selected object, so one gesture yields both lines.
    testing_support::tap(h, centre);
    EXPECT_TRUE(h.log.contains("CellSetHighlighted : 2"));
    EXPECT_TRUE(h.log.contains("CellSetSelected : 2"));
    EXPECT_EQ(h.events().selected(), &simple(2)->object());
}

TEST_F(ListViewLigneSimple, ShowsItsElementAndTheEmptyListLine) {
    // One element for each outcome: "nom" is shown after a space, "nb" of "0" without a "nom"
    // gives the empty-list line, and an element with neither leaves just the space.
    loadSimple(R"([{"nom":"Ségou"},{"nb":"0"},{"autre":1}])");
    EXPECT_EQ(simple(0)->texte->text, " Ségou");
    EXPECT_EQ(simple(1)->texte->text, " Aucun élément");
    EXPECT_EQ(simple(2)->texte->text, " ");
}

}  // namespace
}  // namespace list_view_test
