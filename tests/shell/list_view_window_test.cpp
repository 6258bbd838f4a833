// The window of rows that have a row object, the spacers that stand in for the
// rest, and the parking and reuse of row objects as the list scrolls. Slots are
// 110 (rows of 100 and 10 of spacing), no padding.
#include <gtest/gtest.h>

#include "tests/shell/list_view_fixture.hpp"
#include "tests/support/popup_sonde.hpp"

namespace list_view_test {
namespace {

using shell::Range;

struct WindowCase {
    const char* name;
    int rows;
    float size;      // the list's height
    float position;  // set before the window is looked at; 0 = left at the start
    Range window;
    float startSpacer;  // 0: inactive
    float endSpacer;    // <= 0: inactive
};

class ListViewWindow : public ListViewFixture, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(ListViewWindow, WindowAndSpacersFollowThePosition) {
    const WindowCase& c = GetParam();
    shell::TableView& tv = load(c.rows, c.size);
    ASSERT_FALSE(tv.requiresReload);
    ASSERT_FALSE(tv.isEmpty);
    if (c.position != 0) {
        tv.SetPosition(c.position);
        h.frame();
    }
    EXPECT_EQ(tv.VisibleRange(), c.window);
    if (c.window.number > 0)
        EXPECT_EQ(rowNames(), cellNames(c.window.first, c.window.first + c.window.number - 1));
    else
        EXPECT_TRUE(rowNames().empty());
    EXPECT_EQ(tv.visibleCells.Count(), c.window.number);

    EXPECT_EQ(startSpacer().object().activeSelf(), c.startSpacer > 0);
    if (c.startSpacer > 0) {
        EXPECT_FLOAT_EQ(startSpacer().preferredHeight(), c.startSpacer);
    }
    EXPECT_EQ(endSpacer().object().activeSelf(), c.endSpacer > 0);
    EXPECT_FLOAT_EQ(endSpacer().preferredHeight(), c.endSpacer);
}

INSTANTIATE_TEST_SUITE_P(
    ListViewWorkedNumbers, ListViewWindow,
    ::testing::Values(
        // The row found for 1000 is row 9, which is left out.
        WindowCase{"HundredRowsAtStart", 100, 500, 0, {0, 9}, 0, 10000},
        // a = 1500 -> row 13, b = 3000 -> row 27.
        WindowCase{"HundredRowsAt2000", 100, 500, 2000, {13, 14}, 1430, 8020},
        // b is lowered to 11000: no slot ends after it, the final row is taken.
        WindowCase{"HundredRowsAtEnd", 100, 500, 10500, {90, 10}, 9900, -10},
        WindowCase{"OneRow", 1, 500, 0, {0, 1}, 0, -10},
        WindowCase{"OneRowNotLaidOut", 1, 0, 0, {0, 1}, 0, -10},
        WindowCase{"ThreeRowsInATallList", 3, 1000, 0, {0, 3}, 0, -10},
        // An empty window: no row object, the spacers cover the content.
        WindowCase{"NotLaidOut", 100, 0, 0, {0, 0}, 0, 10990},
        // 20 high at 2035: a = 2015 and b = 2075 both fall in row 18's slot.
        WindowCase{"ThinnerThanAThirdOfASlot", 100, 20, 2035, {18, 0}, 1980, 9010}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

TEST_F(ListViewFixture, ContentMeasuresEverySlotAndTheEndPadding) {
    shell::TableViewSettings st = settings();
    st.padding = engine::RectOffset{0, 0, 0, 25};
    shell::TableView& tv = load(100, 500, st);
    EXPECT_FLOAT_EQ(tv.tableViewScroll.Size(), 11000 + 25);
    EXPECT_FLOAT_EQ(tv.ContentSize(), 11025 - 500);
    EXPECT_EQ(tv.cellSizes.RowsCount(), 100);
    EXPECT_FLOAT_EQ(tv.cellSizes.SizeForRow(42), 110);
}

TEST_F(ListViewFixture, ScrollingAwayParksEveryRowAndReusesThemOldestFirst) {
    shell::TableView& tv = load(100, 500);
    ASSERT_EQ(tv.VisibleRange(), (Range{0, 9}));
    for (int r = 0; r <= 8; ++r) ASSERT_EQ(row(r)->serial, r + 1);

    tv.SetPosition(2000);
    h.frame();
    ASSERT_EQ(tv.VisibleRange(), (Range{13, 14}));
    // Rows 0 to 8 were parked in that order; rows 13 to 21 take them back in
    // the same order, and rows 22 to 26 are new.
    for (int r = 13; r <= 26; ++r) EXPECT_EQ(row(r)->serial, r - 12) << "row " << r;
    EXPECT_EQ(madeCount(), 14);
    EXPECT_EQ(container().childCount(), 0u);

    tv.SetPosition(10500);
    h.frame();
    ASSERT_EQ(tv.VisibleRange(), (Range{90, 10}));
    for (int r = 90; r <= 99; ++r) EXPECT_EQ(row(r)->serial, r - 89) << "row " << r;
    EXPECT_EQ(madeCount(), 14);
    // Rows 23 to 26's objects wait in the hidden container, taking no frame step.
    EXPECT_EQ(childNames(container()), cellNames(23, 26));
    EXPECT_FALSE(container().activeInHierarchy());
}

TEST_F(ListViewFixture, SmallScrollsParkAtOneEndAndCreateAtTheOther) {
    shell::TableView& tv = load(100, 500);
    tv.SetPosition(2000);
    h.frame();
    ASSERT_EQ(tv.VisibleRange(), (Range{13, 14}));

    // Forward by two slots: rows 13 and 14 are parked, rows 27 and 28 take them.
    LigneComptee* was13 = row(13);
    LigneComptee* was14 = row(14);
    tv.SetPosition(2220);
    h.frame();
    ASSERT_EQ(tv.VisibleRange(), (Range{15, 14}));
    EXPECT_EQ(row(27), was13);
    EXPECT_EQ(row(28), was14);
    EXPECT_EQ(rowNames(), cellNames(15, 28));

    // Back by three: rows 28, 27 and 26 go, rows 14, 13 and 12 come before the
    // others, in row order.
    tv.SetPosition(1890);
    h.frame();
    ASSERT_EQ(tv.VisibleRange(), (Range{12, 14}));
    EXPECT_EQ(rowNames(), cellNames(12, 25));
    EXPECT_FLOAT_EQ(startSpacer().preferredHeight(), 12 * 110);
    EXPECT_FLOAT_EQ(endSpacer().preferredHeight(), 11000 - 26 * 110 - 10);
    EXPECT_EQ(tv.visibleCells.Count(), 14);
}

TEST_F(ListViewFixture, NewRowObjectsAreShownFourTimesAndReusedOnesTwice) {
    shell::TableView& tv = load(100, 500);
    for (int r = 0; r <= 8; ++r)
        EXPECT_EQ(row(r)->displays, (std::vector<int>{r, r, r, r})) << "row " << r;

    LigneComptee* reused = row(0);
    tv.SetPosition(2000);
    h.frame();
    ASSERT_EQ(row(13), reused);
    // The first of the two still shows the row it showed before it was parked.
    EXPECT_EQ(reused->displays, (std::vector<int>{0, 0, 0, 0, 0, 13}));
    EXPECT_EQ(reused->object().name(), "Cell 13");
    EXPECT_EQ(reused->RowNumber(), 13);
    EXPECT_EQ(row(22)->displays, (std::vector<int>{22, 22, 22, 22}));
}

TEST_F(ListViewFixture, RowZeroFillsItsSlotAndLaterRowsLeaveTheSpacing) {
    shell::TableView& tv = load(100, 500);
    for (int r = 0; r <= 8; ++r) {
        auto* element = row(r)->object().getComponent<engine::LayoutElement>();
        ASSERT_NE(element, nullptr);
        EXPECT_FLOAT_EQ(element->preferredHeight(), r == 0 ? 110 : 100) << "row " << r;
        EXPECT_FLOAT_EQ(element->preferredWidth(), 0) << "row " << r;
    }
    // Laid out from the content's top: row 0 spans 0..110, row r starts after
    // the spacing that opens its slot.
    engine::LayoutSystem::layoutNow(h.scene());
    const engine::Rect top = engine::rectOf(content())->rect();
    for (int r = 0; r <= 8; ++r) {
        const engine::Rect cell = engine::rectOf(row(r)->object())->rect();
        EXPECT_FLOAT_EQ(cell.height, r == 0 ? 110 : 100) << "row " << r;
        EXPECT_FLOAT_EQ(top.yMax() - cell.yMax(), r == 0 ? 0 : 110 * r + 10) << "row " << r;
    }
    (void)tv;
}

TEST_F(ListViewFixture, HorizontalListSizesRowsAndSpacersByWidth) {
    shell::TableViewSettings st = settings();
    st.layoutOrientation = shell::TableViewLayoutOrientation::Horizontal;
    shell::TableView& tv = load(100, 500, st);
    EXPECT_EQ(tv.VisibleRange(), (Range{0, 9}));
    EXPECT_FLOAT_EQ(tv.tableViewScroll.Size(), 11000);
    auto* element = row(1)->object().getComponent<engine::LayoutElement>();
    EXPECT_FLOAT_EQ(element->preferredWidth(), 100);
    EXPECT_FLOAT_EQ(element->preferredHeight(), 0);
    EXPECT_FLOAT_EQ(endSpacer().preferredWidth(), 10000);

    tv.SetPosition(2000);
    h.frame();
    EXPECT_EQ(tv.VisibleRange(), (Range{13, 14}));
    EXPECT_FLOAT_EQ(startSpacer().preferredWidth(), 1430);
}

TEST_F(ListViewFixture, EmptyWindowLoadsAndTheNextRefreshBuildsTheWindow) {
    // Not laid out yet: the list is 0 high when the reload runs.
    shell::TableView& tv = load(100, 0);
    EXPECT_FALSE(tv.requiresReload);
    EXPECT_FALSE(tv.isEmpty);
    EXPECT_EQ(tv.VisibleRange(), (Range{0, 0}));
    EXPECT_TRUE(rowNames().empty());
    EXPECT_EQ(madeCount(), 0);

    // Laid out at last: the scroll area reports, and the refresh builds it.
    place(500);
    tv.tableViewScroll.OnValueChanged()->invoke({0.0f, 1.0f});
    h.frame();
    EXPECT_EQ(tv.VisibleRange(), (Range{0, 9}));
    EXPECT_EQ(rowNames(), cellNames(0, 8));
    EXPECT_FALSE(startSpacer().object().activeSelf());
    EXPECT_FLOAT_EQ(endSpacer().preferredHeight(), 10000);
}

TEST_F(ListViewFixture, ShrinkingToAnEmptyWindowParksEveryRowAndComesBack) {
    shell::TableView& tv = load(100, 500);
    tv.SetPosition(2000);
    h.frame();
    ASSERT_EQ(tv.VisibleRange(), (Range{13, 14}));

    place(20);
    tv.SetPosition(2035);
    h.frame();
    EXPECT_EQ(tv.VisibleRange(), (Range{18, 0}));
    EXPECT_TRUE(rowNames().empty());
    EXPECT_EQ(container().childCount(), 14u);
    EXPECT_FLOAT_EQ(startSpacer().preferredHeight(), 1980);
    EXPECT_FLOAT_EQ(endSpacer().preferredHeight(), 11000 - 1980 - 10);

    // Scrolling within the empty window and out of it again fails nowhere.
    tv.SetPosition(2040);
    h.frame();
    EXPECT_EQ(tv.VisibleRange(), (Range{18, 0}));
    place(500);
    tv.SetPosition(2000);
    h.frame();
    EXPECT_EQ(tv.VisibleRange(), (Range{13, 14}));
    EXPECT_EQ(madeCount(), 14);
}

TEST_F(ListViewFixture, RowsComeFromTheReplyNotFromTheProvidersCount) {
    for (int n : {35, 3}) {
        SCOPED_TRACE(n);
        shell::TableViewSettings st = settings(n == 35 ? "liste/a" : "liste/b");
        shell::TableView& tv = load(n, 5000, st);
        EXPECT_EQ(built.rowProvider->NumberOfRowsInTableView(tv), 20);
        EXPECT_EQ(tv.cellSizes.RowsCount(), n);
        EXPECT_EQ(tv.VisibleRange(), (Range{0, n}));
    }
}

TEST_F(ListViewFixture, ListenersAreHeldOnceAndParkingDropsOnlyTheHighlightOne) {
    shell::TableView& tv = load(100, 500);
    LigneComptee* first = row(0);
    EXPECT_EQ(first->DidHighlightEvent.listenerCount(), 1u);
    EXPECT_EQ(first->DidSelectEvent.listenerCount(), 1u);

    tv.SetPosition(10500);
    h.frame();
    // Rows 0 to 9 went to 90..99; the objects of rows 9 and later are parked.
    ASSERT_EQ(row(90), first);
    EXPECT_EQ(first->DidHighlightEvent.listenerCount(), 1u);
    EXPECT_EQ(first->DidSelectEvent.listenerCount(), 1u);

    tv.SetPosition(0);
    h.frame();
    ASSERT_EQ(tv.VisibleRange(), (Range{0, 9}));
    bool sawParked = false;
    for (size_t i = 0; i < container().childCount(); ++i) {
        auto* parked = container().child(i)->getComponent<LigneComptee>();
        ASSERT_NE(parked, nullptr);
        EXPECT_EQ(parked->DidHighlightEvent.listenerCount(), 0u);
        EXPECT_EQ(parked->DidSelectEvent.listenerCount(), 1u);
        sawParked = true;
    }
    EXPECT_TRUE(sawParked);
}

TEST_F(ListViewFixture, ARowActionStopsWhenItsRowIsParked) {
    shell::TableView& tv = load(100, 500);
    tv.SetPosition(2000);
    h.frame();
    LigneComptee* acting = row(26);
    acting->startAction();
    ASSERT_EQ(h.transport.held().size(), 1u);

    // Rows 13 to 21's objects come back for rows 0 to 8; row 26's stays parked.
    tv.SetPosition(0);
    h.frame();
    ASSERT_EQ(acting->object().parent(), &container());
    EXPECT_EQ(acting->runningRoutines(), 0u);
    h.transport.reply(std::string(testing_support::Harness::kBase) + "/action", "{}");
    h.frames(2);
    EXPECT_FALSE(acting->actionAnswered);
}

TEST_F(ListViewFixture, ARowsPopupDestroyedBeforeItsReplyIsNotWrittenAndTheRowGoesOn) {
    shell::TableViewSettings st = settings();
    engine::Object& popups = h.scene().create("Popups", canvas.get());
    st.profil = testing_support::popupSonde();
    st.parents = popups;
    load(3, 500, st);
    const int avant = testing_support::PopupSonde::reprises;
    LigneComptee* ligne = row(1);
    ligne->ouvrirProfil();
    ASSERT_EQ(popups.childCount(), 1u);
    EXPECT_EQ(h.transport.last()->owner, ligne->object().path()) << "the request is the row's";
    h.scene().destroy(*popups.child(0));
    h.frame();
    h.transport.reply(std::string(testing_support::Harness::kBase) + "/membres", "{}");
    h.frames(2);
    EXPECT_EQ(testing_support::PopupSonde::reprises, avant);
    EXPECT_EQ(row(1)->runningRoutines(), 0u);
}

TEST_F(ListViewFixture, MissingRowTemplateLoadsWithoutRows) {
    shell::TableViewSettings st = settings();
    st.rowTemplate = engine::Prefab{};
    shell::TableView& tv = load(100, 500, st);
    EXPECT_FALSE(tv.requiresReload);
    EXPECT_FALSE(tv.isEmpty);
    EXPECT_TRUE(rowNames().empty());
    tv.SetPosition(2000);
    h.frame();
    EXPECT_TRUE(rowNames().empty());
    EXPECT_TRUE(startSpacer().object().activeSelf());
}

TEST_F(ListViewFixture, DestroyingTheCopyTakesEveryRowObjectWithIt) {
    shell::TableView& tv = load(100, 500);
    tv.SetPosition(2000);
    h.frame();
    tv.SetPosition(10500);
    h.frame();
    std::vector<engine::Ref<engine::Object>> rows;
    for (int r = 90; r <= 99; ++r) rows.emplace_back(row(r)->object());
    for (size_t i = 0; i < container().childCount(); ++i) rows.emplace_back(container().child(i));
    ASSERT_EQ(rows.size(), 14u);
    // A popup a row opened under the popup parent outlives the list.
    engine::Object& popup = h.scene().create("Popup", canvas.get());

    h.scene().destroy(*built.root);
    h.frame();
    for (auto& r : rows) EXPECT_FALSE(r);
    EXPECT_FALSE(built.tableView);
    EXPECT_TRUE(engine::Ref<engine::Object>(popup));
}

}  // namespace
}  // namespace list_view_test
