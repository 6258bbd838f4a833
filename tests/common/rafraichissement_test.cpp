// Polling: a screen's main request is due once strictly more than its interval
// has passed since `temps`.
#include "common/rafraichissement.hpp"

#include <gtest/gtest.h>

#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/object.hpp"
#include "tests/support/harness.hpp"

namespace {

// Checks the polling rule first as arithmetic on given times, then inside a small screen that
// applies it in its update. When a request is due, the screen starts a routine that sends it and
// moves temps to the current time, so the next one waits a full interval from there. The harness
// supplies the clock and counts the requests by address.
struct CasRafraichir {
    double maintenant;
    double temps;
    double intervalle;
    bool du;
};

class CommonRafraichir : public ::testing::TestWithParam<CasRafraichir> {};

TEST_P(CommonRafraichir, StrictementPlusQueLIntervalle) {
    const auto& c = GetParam();
    EXPECT_EQ(common::doitRafraichir(c.maintenant, c.temps, c.intervalle), c.du)
        << c.maintenant << " - " << c.temps << " > " << c.intervalle;
}

// Equality is not due: 30 - 10 is exactly 20 and gives false, while a sixtieth of a second more
// gives true.
INSTANTIATE_TEST_SUITE_P(
    Cas, CommonRafraichir,
    ::testing::Values(CasRafraichir{30.0, 0.0, 20.0, true}, CasRafraichir{30.0, 10.0, 20.0, false},
                      CasRafraichir{30.0 + 1.0 / 60.0, 10.0, 20.0, true},
                      CasRafraichir{5.0, 0.0, 5.0, false}, CasRafraichir{5.001, 0.0, 5.0, true},
                      CasRafraichir{0.0, 0.0, 5.0, false}, CasRafraichir{70.0, 10.0, 59.0, true},
                      CasRafraichir{69.0, 10.0, 59.0, false}));

// A 20-second polling screen, as the army screens poll.
class EcranQuiInterroge : public engine::Component {
  public:
    // Time of the last send, in seconds. Starting from 0, the first request is due as soon as the
    // clock is past 20.
    float temps = 0;
    bool test = true;
    int envois = 0;

  protected:
    void update() override {
        if (!common::doitRafraichir(time(), temps, 20.0)) return;
        test = false;
        startRoutine(Liste());
        // Set at the send, not at the reply; otherwise the frames spent waiting for the reply
        // would each send another request.
        temps = static_cast<float>(time());
    }

  private:
    engine::Routine Liste() {
        // Counted before the co_await, so the count does not depend on a reply arriving.
        ++envois;
        engine::HttpRequest requete =
            common::RequeteServeur(*this, "/myarmy?id=").valeur("moi").post();
        engine::HttpResult resultat = co_await engine::send(requete);
        (void)resultat;
    }
};

class CommonRafraichissementEcran : public ::testing::Test {
  protected:
    testing_support::Harness h;
    engine::Ref<EcranQuiInterroge> ecran =
        h.scene().create("MonArmees").addComponent<EcranQuiInterroge>();
};

TEST_F(CommonRafraichissementEcran, TempsAZeroInterrogeDesLaPremiereImage) {
    h.scene().clock().setTime(29.5);
    h.frame(0.5);  // the clock reads 30.0 in this frame
    EXPECT_EQ(ecran->envois, 1);
    EXPECT_FLOAT_EQ(ecran->temps, 30.0f);
    EXPECT_FALSE(ecran->test);
    EXPECT_EQ(h.transport.countTo("http://jeu.test/myarmy?id=moi"), 1u);
}

TEST_F(CommonRafraichissementEcran, PasAExactementLIntervalleMaisJusteApres) {
    ecran->temps = 10.0f;
    h.scene().clock().setTime(29.5);
    h.frame(0.5);  // 30.0: exactly 20 s after temps
    EXPECT_EQ(ecran->envois, 0);
    h.frame(0.25);  // 30.25
    EXPECT_EQ(ecran->envois, 1);
    EXPECT_FLOAT_EQ(ecran->temps, 30.25f);
    // Ends at 49.75, still within the interval. The next three frames read 50.0, 50.25 and 50.5;
    // at 50.25 exactly 20 s have passed, so the second request leaves at 50.5.
    h.runFor(19.5, 0.25);
    EXPECT_EQ(ecran->envois, 1);
    h.runFor(0.75, 0.25);  // 50.5: more than 20 s after 30.25
    EXPECT_EQ(ecran->envois, 2);
}

}  // namespace
