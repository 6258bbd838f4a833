// Countdown texts: rounding of the elapsed time, the clock form, the day form,
// and the clock form that shows whole days.
#include "common/compte_rebours.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr long long kJour = 86400;

struct CasForme {
    long long secondes;
    const char* horloge;
    const char* jours;
    const char* horlogeSure;
};

class CommonFormes : public ::testing::TestWithParam<CasForme> {};

TEST_P(CommonFormes, TroisFormes) {
    const auto& c = GetParam();
    EXPECT_EQ(common::formeHorloge(c.secondes), c.horloge);
    EXPECT_EQ(common::formeJours(c.secondes), c.jours);
    EXPECT_EQ(common::formeHorlogeSure(c.secondes), c.horlogeSure);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, CommonFormes,
    ::testing::Values(
        // One day, one hour, one minute and one second.
        CasForme{kJour + 3600 + 60 + 1, "01:01:01", "01j:01h:01m:01s", "01j:01h:01m:01s"},
        // Four days less one second: the clock form drops the days.
        CasForme{4 * kJour - 1, "23:59:59", "03j:23h:59m:59s", "03j:23h:59m:59s"},
        // 25 hours must not read as one hour.
        CasForme{25 * 3600, "01:00:00", "01j:01h:00m:00s", "01j:01h:00m:00s"},
        CasForme{kJour, "00:00:00", "01j:00h:00m:00s", "01j:00h:00m:00s"},
        // Below one day the clock form stays as it is.
        CasForme{kJour - 1, "23:59:59", "00j:23h:59m:59s", "23:59:59"},
        CasForme{3600, "01:00:00", "00j:01h:00m:00s", "01:00:00"},
        CasForme{59, "00:00:59", "00j:00h:00m:59s", "00:00:59"},
        CasForme{0, "00:00:00", "00j:00h:00m:00s", "00:00:00"},
        // A field of 100 or more keeps all its digits.
        CasForme{100 * kJour + 5, "00:00:05", "100j:00h:00m:05s", "100j:00h:00m:05s"},
        // Past zero (the screens decide what then happens) the fields go negative.
        CasForme{-5, "00:00:-05", "00j:00h:00m:-05s", "00:00:-05"},
        CasForme{-3661, "-01:-01:-01", "00j:-01h:-01m:-01s", "-01:-01:-01"}));

struct CasArrondi {
    double ecoule;
    long long arrondi;
};

class CommonArrondi : public ::testing::TestWithParam<CasArrondi> {};

TEST_P(CommonArrondi, DemiVersLePair) {
    EXPECT_EQ(common::arrondiPair(GetParam().ecoule), GetParam().arrondi) << GetParam().ecoule;
    EXPECT_EQ(common::secondesRestantes(1000, GetParam().ecoule), 1000 - GetParam().arrondi);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, CommonArrondi,
    ::testing::Values(CasArrondi{0.0, 0}, CasArrondi{0.5, 0}, CasArrondi{1.5, 2},
                      CasArrondi{2.5, 2}, CasArrondi{3.5, 4}, CasArrondi{10.5, 10},
                      CasArrondi{11.5, 12}, CasArrondi{2.4999, 2}, CasArrondi{2.5001, 3},
                      CasArrondi{0.49, 0}, CasArrondi{0.51, 1}, CasArrondi{-0.5, 0},
                      CasArrondi{-1.5, -2}, CasArrondi{-2.5, -2}, CasArrondi{86399.5, 86400},
                      CasArrondi{std::numeric_limits<double>::quiet_NaN(), 0},
                      CasArrondi{std::numeric_limits<double>::infinity(), 0}));

TEST(CommonCompteRebours, RestantAffiche) {
    // 90061 s fetched, 0.5 s ago (rounds to 0), then 61.5 s ago (rounds to 62).
    EXPECT_EQ(common::formeHorloge(common::secondesRestantes(90061, 0.5)), "01:01:01");
    EXPECT_EQ(common::formeJours(common::secondesRestantes(90061, 61.5)), "01j:00h:59m:59s");
}

}  // namespace
