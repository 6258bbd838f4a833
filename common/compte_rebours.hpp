#pragma once
// Countdown texts. A countdown shows S - E: S the whole seconds the reply gave,
// E the engine time elapsed since the fetch that brought S, rounded to the
// nearest second with a half going to the even neighbour.
//
// Clock form "hh:mm:ss": the hours run modulo 24, whole days are not shown.
// Day form "ddj:hhh:mmm:sss". Each field has at least two digits.
#include <string>

namespace common {

// S - E as above; `ecoule` in seconds of the engine clock.
long long secondesRestantes(long long secondes, double ecoule);

// E rounded to whole seconds, a half to the even neighbour (2.5 -> 2, 3.5 -> 4).
long long arrondiPair(double secondes);

// "01:01:01" for 90061 s (one day, one hour, one minute, one second).
std::string formeHorloge(long long secondes);
// "01j:01h:01m:01s" for 90061 s.
std::string formeJours(long long secondes);
// For screens that show the clock form: below one day the clock form, from one
// day on the day form, so that a remaining 25 hours never reads "01:00:00".
std::string formeHorlogeSure(long long secondes);

}  // namespace common
