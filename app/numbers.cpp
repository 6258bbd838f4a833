/*
 * Both readers check the characters themselves before std::from_chars converts them, because
 * from_chars alone would also take a minus sign, an exponent, "inf" or "nan".
 */
#include "app/numbers.hpp"

#include <charconv>
#include <cmath>

namespace app {

namespace {

bool digit(char c) {
    return c >= '0' && c <= '9';
}

std::string wholeText(double v) {
    // The cast drops any fraction, so a bound of 0.5 would read as 0 in the message.
    return std::to_string(static_cast<long long>(v));
}

}  // namespace

std::optional<long> readWholeNumber(std::string_view text, long max) {
    // Eighteen digits fit a 64-bit long; where long is narrower, from_chars reports the overflow
    // through `ec`.
    if (text.empty() || text.size() > 18) return std::nullopt;
    for (char c : text)
        if (!digit(c)) return std::nullopt;
    long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value > max) return std::nullopt;
    return value;
}

std::optional<double> readDecimal(std::string_view text, double min, double max) {
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '-' && min < 0) digits.remove_prefix(1);
    if (digits.empty() || digits.size() > 40) return std::nullopt;
    int points = 0, figures = 0;
    for (char c : digits) {
        if (c == '.') ++points;
        else if (digit(c)) ++figures;
        else return std::nullopt;
    }
    // "." has a point but no figure and is refused, while ".5" and "5." pass.
    if (points > 1 || figures == 0) return std::nullopt;
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    if (value < min || value > max) return std::nullopt;
    // Turns "-0" into plain 0: -0.0 compares equal to 0.0 but would keep its sign.
    return value == 0.0 ? 0.0 : value;
}

std::string wholeNumberRule(long max) {
    return "a whole number from 0 to " + std::to_string(max);
}

std::string decimalRule(double min, double max) {
    return "a number from " + wholeText(min) + " to " + wholeText(max);
}

}  // namespace app
