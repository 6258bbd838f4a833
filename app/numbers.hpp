#pragma once
// Numbers typed on the command line and in scripts, read by one rule for every
// flag and every step: plain decimal digits only (no sign unless the value may
// be negative, no hexadecimal, exponent, "inf" or "nan"), the whole text used,
// and the value within its range. A value that breaks the rule is refused with
// a message that says what was expected.
#include <optional>
#include <string>
#include <string_view>

namespace app {

// Upper bounds: about 19 days of frames at 60 per second, and as many seconds.
inline constexpr long kMaxFrames = 100'000'000;
inline constexpr double kMaxSeconds = 1'000'000.0;
// Screen points and wheel turns: far outside any window, but finite.
inline constexpr double kMaxCoordinate = 1'000'000.0;

// A whole number from 0 to `max`, written in digits only.
std::optional<long> readWholeNumber(std::string_view text, long max);
// A number from `min` to `max` written as digits with at most one decimal
// point ("2", "2.5", ".5"); a leading "-" only when `min` is below 0.
std::optional<double> readDecimal(std::string_view text, double min, double max);

// "a whole number from 0 to 100000000", for the messages.
std::string wholeNumberRule(long max);
// "a number from 0 to 1000000", for the messages.
std::string decimalRule(double min, double max);

}  // namespace app
