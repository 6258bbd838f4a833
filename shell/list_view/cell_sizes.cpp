/*
 * Keeps row sizes with prefix sums that are filled only as far as a caller asks. Writing a size
 * merely moves CumulativeIndex back, and GetCumulativeRowSize later resumes from there. Range sums
 * and position searches read through that method, so asking a question can write the cache too.
 */
#include "shell/list_view/cell_sizes.hpp"

#include <algorithm>

namespace shell {

void CellSizes::SetRowsCount(int count) {
    const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
    rowSize.assign(n, 0.0f);
    cumulativeRowSize.assign(n, 0.0);
    CumulativeIndex = -1;
}

void CellSizes::SetSizeForRow(float size, int row) {
    // The negated test refuses NaN as well; with no size below 0 the sums never descend, which the
    // binary search needs.
    if (!(size > 0) || row < 0 || row >= RowsCount()) return;
    rowSize[static_cast<size_t>(row)] = size;
    // Sums past a changed row are stale; they are computed again when asked.
    if (row <= CumulativeIndex) CumulativeIndex = row - 1;
}

float CellSizes::SizeForRow(int row) const {
    if (row < 0 || row >= RowsCount()) return 0.0f;
    return rowSize[static_cast<size_t>(row)];
}

double CellSizes::GetCumulativeRowSize(int row) {
    if (row < 0 || RowsCount() == 0) return 0.0;
    row = std::min(row, RowsCount() - 1);
    while (CumulativeIndex < row) {
        ++CumulativeIndex;
        const auto i = static_cast<size_t>(CumulativeIndex);
        cumulativeRowSize[i] = rowSize[i] + (i > 0 ? cumulativeRowSize[i - 1] : 0.0);
    }
    return cumulativeRowSize[static_cast<size_t>(row)];
}

double CellSizes::SumWithRange(int startIndex, int endIndex) {
    startIndex = std::clamp(startIndex, 0, RowsCount());
    endIndex = std::clamp(endIndex, 0, RowsCount());
    if (endIndex <= startIndex) return 0.0;
    // For startIndex 0 the second call gets -1 and gives 0. Slots of 10, 20, 30 from 1 to 3 give
    // 60 - 10 = 50.
    return GetCumulativeRowSize(endIndex - 1) - GetCumulativeRowSize(startIndex - 1);
}

int CellSizes::FindIndexOfRowAtPosition(double position) {
    return FindIndexOfRowAtPosition(position, 0, RowsCount() - 1);
}

int CellSizes::FindIndexOfRowAtPosition(double position, int startIndex, int endIndex) {
    if (RowsCount() == 0) return 0;
    int lo = std::clamp(startIndex, 0, RowsCount() - 1);
    int hi = std::clamp(endIndex, 0, RowsCount() - 1);
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        // A position on a boundary goes to the next row: with sums 10, 30, 60, position 10 brings
        // hi to 1, then lo to 1.
        if (GetCumulativeRowSize(mid) > position)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

}  // namespace shell
