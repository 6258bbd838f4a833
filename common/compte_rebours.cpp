/*
 * Rounds elapsed time to whole seconds, takes it from a countdown and writes the result as text.
 * Both text forms split the seconds by integer division and share one helper that pads each field.
 */
#include "common/compte_rebours.hpp"

#include <cmath>
#include <limits>

namespace common {

long long arrondiPair(double secondes) {
    if (!std::isfinite(secondes)) return 0;
    // Just under the largest long long, about 9.22e18, since converting a double beyond that range
    // is undefined.
    constexpr double kLimite = 9.0e18;
    if (secondes >= kLimite) return static_cast<long long>(kLimite);
    if (secondes <= -kLimite) return -static_cast<long long>(kLimite);
    double bas = std::floor(secondes);
    double reste = secondes - bas;
    auto entier = static_cast<long long>(bas);
    // -2.5 has floor -3 and remainder 0.5; -3 is odd, so it becomes -2.
    if (reste > 0.5 || (reste == 0.5 && (entier & 1) != 0)) ++entier;
    return entier;
}

long long secondesRestantes(long long secondes, double ecoule) {
    return secondes - arrondiPair(ecoule);
}

namespace {

// "{0:00}": at least two digits, a leading "-" for a negative value.
void champ(std::string& out, long long v) {
    // Negated as unsigned, because the smallest long long has no positive counterpart.
    unsigned long long magnitude =
        v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    if (v < 0) out += '-';
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
}

}  // namespace

std::string formeHorloge(long long s) {
    std::string out;
    // 90061 s gives 25 - 24 = 1.
    champ(out, s / 3600 - (s / 86400) * 24);
    out += ':';
    champ(out, s / 60 - (s / 3600) * 60);
    out += ':';
    champ(out, s % 60);
    return out;
}

std::string formeJours(long long s) {
    std::string out;
    champ(out, s / 86400);
    out += "j:";
    champ(out, s / 3600 - (s / 86400) * 24);
    out += "h:";
    champ(out, s / 60 - (s / 3600) * 60);
    out += "m:";
    champ(out, s % 60);
    out += 's';
    return out;
}

std::string formeHorlogeSure(long long s) {
    return s >= 86400 ? formeJours(s) : formeHorloge(s);
}

}  // namespace common
