// Row sizes, their prefix sums and the lookup of a row by position; row ranges;
// the templates by reuse identifier.
#include <gtest/gtest.h>

#include "shell/list_view/cell_sizes.hpp"
#include "shell/list_view/table_view_range.hpp"
#include "shell/list_view/template_cells.hpp"

namespace {

using shell::CellSizes;
using shell::Range;

// The count is set first because SetSizeForRow ignores rows outside it.
CellSizes slots(std::initializer_list<float> sizes) {
    CellSizes c;
    c.SetRowsCount(static_cast<int>(sizes.size()));
    int row = 0;
    for (float s : sizes) c.SetSizeForRow(s, row++);
    return c;
}

TEST(ListViewCellSizes, SizesOutOfRangeOrNotPositiveAreIgnored) {
    CellSizes c;
    c.SetRowsCount(3);
    // -1 means that no prefix sum has been computed yet; 0 would already stand for the first row.
    EXPECT_EQ(c.CumulativeIndex, -1);
    c.SetSizeForRow(0, 0);
    c.SetSizeForRow(-5, 1);
    // With three rows the last index is 2, so row 3 is the first one out of range.
    c.SetSizeForRow(50, 3);
    c.SetSizeForRow(50, -1);
    c.SetSizeForRow(40, 2);
    EXPECT_EQ(c.rowSize, (std::vector<float>{0, 0, 40}));
    EXPECT_EQ(c.RowsCount(), 3);
    EXPECT_EQ(c.CumulativeRowsCount(), 3);
    // Reading outside the rows gives 0 and does not fail.
    EXPECT_FLOAT_EQ(c.SizeForRow(7), 0);
}

TEST(ListViewCellSizes, PrefixSumsAreComputedOnDemandAndFollowAChange) {
    CellSizes c = slots({110, 110, 50, 10});
    EXPECT_DOUBLE_EQ(c.GetCumulativeRowSize(1), 220);
    // The last row whose sum is known. Asking for row 1 computes no further than row 1.
    EXPECT_EQ(c.CumulativeIndex, 1);
    EXPECT_DOUBLE_EQ(c.GetCumulativeRowSize(3), 280);
    EXPECT_EQ(c.CumulativeIndex, 3);
    // All four sums are known at this point, so this change has to discard those from row 2 on.
    // The total becomes 110 + 110 + 20 + 10 = 250.
    c.SetSizeForRow(20, 2);
    EXPECT_DOUBLE_EQ(c.GetCumulativeRowSize(3), 250);
    EXPECT_DOUBLE_EQ(c.GetCumulativeRowSize(-1), 0);
    EXPECT_DOUBLE_EQ(c.GetCumulativeRowSize(99), 250);
    // The end is exclusive: rows 0 and 1 give 220, and rows 1 to 3 give 110 + 20 + 10 = 140.
    // Bounds outside the rows are clamped.
    EXPECT_DOUBLE_EQ(c.SumWithRange(0, 2), 220);
    EXPECT_DOUBLE_EQ(c.SumWithRange(1, 4), 140);
    EXPECT_DOUBLE_EQ(c.SumWithRange(2, 2), 0);
    EXPECT_DOUBLE_EQ(c.SumWithRange(-3, 10), 250);
}

TEST(ListViewCellSizes, FindsTheFirstRowWhoseSlotEndsAfterAPosition) {
    CellSizes c;
    c.SetRowsCount(100);
    for (int r = 0; r < 100; ++r) c.SetSizeForRow(110, r);
    struct Case {
        double position;
        int row;
    };
    // Row r covers 110 * r up to but not including 110 * (r + 1), so 110 belongs to row 1 and 1500
    // to row 13. Positions outside the list give the first or the last row.
    const Case cases[] = {{0, 0},      {109.9, 0},  {110, 1},    {1000, 9},
                          {1500, 13},  {3000, 27},  {10000, 90}, {10999, 99},
                          {11000, 99}, {50000, 99}, {-20, 0}};
    for (const auto& k : cases)
        EXPECT_EQ(c.FindIndexOfRowAtPosition(k.position), k.row) << k.position;
    // The search is held between rows 20 and 40. Position 1500 lies in row 13, before them, so the
    // lower bound comes back.
    EXPECT_EQ(c.FindIndexOfRowAtPosition(1500, 20, 40), 20);
    EXPECT_EQ(c.FindIndexOfRowAtPosition(3000, 20, 40), 27);
    // With no rows the answer is still 0, so a caller has to check the count before using it as a
    // row.
    EXPECT_EQ(CellSizes{}.FindIndexOfRowAtPosition(10), 0);
}

TEST(ListViewCellSizes, AMillionSlotsAddUpExactly) {
    CellSizes c;
    c.SetRowsCount(1000000);
    for (int r = 0; r < 1000000; ++r) c.SetSizeForRow(110, r);
    // Near 110000000 neighbouring floats are 8 apart, so adding up slots of 110 in float would
    // drift.
    EXPECT_DOUBLE_EQ(c.GetCumulativeRowSize(999999), 110000000.0);
    EXPECT_EQ(c.FindIndexOfRowAtPosition(55000000.0 + 5), 500000);
}

TEST(ListViewRange, LastAndContains) {
    // First row 13 and 14 rows, hence a last row of 13 + 14 - 1 = 26.
    const Range r{13, 14};
    EXPECT_EQ(shell::RangeExtension::Last(r), 26);
    EXPECT_TRUE(shell::RangeExtension::Contains(r, 13));
    EXPECT_TRUE(shell::RangeExtension::Contains(r, 26));
    EXPECT_FALSE(shell::RangeExtension::Contains(r, 27));
    EXPECT_FALSE(shell::RangeExtension::Contains(r, 12));
    // An empty range does not even contain the row it starts at.
    EXPECT_FALSE(shell::RangeExtension::Contains(Range{5, 0}, 5));
    try {
        shell::RangeExtension::Last(Range{5, 0});
        // Reached only if Last returned without throwing.
        ADD_FAILURE() << "an empty range has no last row";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Range is invalid");
    }
}

TEST(ListViewTemplateCells, TheFirstRegistrationStays) {
    shell::TemplateCells t;
    t.RegisterTemplateForCellReuseIdentifier(engine::Prefab{"A", nullptr}, "id");
    t.RegisterTemplateForCellReuseIdentifier(engine::Prefab{"B", nullptr}, "id");
    t.RegisterTemplateForCellReuseIdentifier(engine::Prefab{"C", nullptr}, "");
    ASSERT_NE(t.TemplateForCellReuseIdentifier("id"), nullptr);
    EXPECT_EQ(t.TemplateForCellReuseIdentifier("id")->name(), "A");
    EXPECT_TRUE(t.IsRegisteredCellReuseIdentifier("id"));
    EXPECT_FALSE(t.IsRegisteredCellReuseIdentifier(""));
    EXPECT_FALSE(t.IsRegisteredCellReuseIdentifier("autre"));
    EXPECT_EQ(t.TemplateForCellReuseIdentifier(""), nullptr);
    // Neither the repeated nor the empty identifier added an entry, and neither did the lookups
    // above.
    EXPECT_EQ(t.registeredCells.size(), 1u);
}

}  // namespace
