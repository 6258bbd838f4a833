#pragma once
// The request keys whose values are secrets: the passwords of the login, the
// registration and the account settings, and the three of a password change.
// The client keeps these values out of its log (RequeteServeur), and the
// stand-in masks them in its request log; both read this one list, so that a
// secret field added to a request is masked by both. Keys are compared
// without regard to case; any key that holds "pass" counts as well.
#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace common {

inline constexpr std::array<std::string_view, 5> kClesSecretes{"password", "confirm_pass",
                                                               "ancien", "nouveau", "confirm"};

inline bool cleSecrete(std::string_view cle) {
    auto egal = [](std::string_view a, std::string_view b) {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) ==
                          std::tolower(static_cast<unsigned char>(y));
               });
    };
    for (std::string_view s : kClesSecretes)
        if (egal(cle, s)) return true;
    for (size_t i = 0; i + 4 <= cle.size(); ++i)
        if (egal(cle.substr(i, 4), "pass")) return true;
    return false;
}

}  // namespace common
