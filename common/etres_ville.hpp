#pragma once
// The town's beings, by their objects' names: a tap on one opens its page of
// the prediction screen, whose carousel has one page each, in this order.
#include <array>

namespace common {

inline constexpr std::array<const char*, 4> kEtresVille{"mori", "colo", "tourabou", "djina"};

}  // namespace common
