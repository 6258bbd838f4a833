#pragma once
// The loss threshold before withdrawal (`SeuilPerte`), sent as `percent`:
// drop-down index 1 to 7 gives "30" to "90"; any other index, the blank
// first option included, gives the empty text.
#include <string>

namespace common {

inline std::string seuilPerte(int index) {
    if (index < 1 || index > 7) return {};
    return std::to_string(20 + 10 * index);
}

}  // namespace common
