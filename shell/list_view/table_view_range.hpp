#pragma once
// A row range: the first row and the number of rows from it. An empty range
// (no rows) has no last row; callers test `number > 0` before asking for it.
#include <stdexcept>

namespace shell {

struct Range {
    int first = 0;
    int number = 0;
    bool operator==(const Range&) const = default;
};

namespace RangeExtension {

// first + number - 1; a range with no rows has none and throws.
inline int Last(const Range& range) {
    if (range.number <= 0) throw std::logic_error("Range is invalid");
    return range.first + range.number - 1;
}

inline bool Contains(const Range& range, int row) {
    return range.first <= row && row < range.first + range.number;
}

}  // namespace RangeExtension

}  // namespace shell
