#pragma once
// CellSizes: the size of every row's slot along the list's axis and their
// prefix sums. The sizes are asked once per reload; the prefix sums are
// computed on demand and kept, so that looking a row up by position is a
// binary search and summing a run of rows is one subtraction, whatever the
// number of rows.
#include <vector>

namespace shell {

class CellSizes {
  public:
    // Size of each row's slot (row size plus spacing), pixels.
    std::vector<float> rowSize;
    // Element i = sum of rowSize 0..i. Kept in double: a list of a million
    // rows of 110 pixels passes the range where a float counts whole pixels.
    std::vector<double> cumulativeRowSize;
    // The last index whose prefix sum is valid; -1 = none.
    int CumulativeIndex = -1;

    int RowsCount() const { return static_cast<int>(rowSize.size()); }
    int CumulativeRowsCount() const { return static_cast<int>(cumulativeRowSize.size()); }

    // New zeroed arrays of `count` rows (a negative count gives none).
    void SetRowsCount(int count);
    // Ignored unless size > 0 and the row exists: the row then keeps 0.
    void SetSizeForRow(float size, int row);
    // 0 for a row that does not exist.
    float SizeForRow(int row) const;
    // Sum of the slots from startIndex up to, not including, endIndex; the
    // bounds are clamped to the rows.
    double SumWithRange(int startIndex, int endIndex);
    // Sum of the slots 0..row: 0 below row 0, the whole sum past the last row.
    double GetCumulativeRowSize(int row);
    // The first row whose slot ends after `position`, or the last row when
    // none does (0 when there are no rows).
    int FindIndexOfRowAtPosition(double position);
    // The same search between two rows, both included.
    int FindIndexOfRowAtPosition(double position, int startIndex, int endIndex);
};

}  // namespace shell
