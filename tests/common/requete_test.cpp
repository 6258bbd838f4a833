// The request steps every screen routine follows: the loading overlay, the
// failure line, and what stays on screen after a failure.
#include "common/requete.hpp"

#include <gtest/gtest.h>

#include "common/reponse_serveur.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/object.hpp"
#include "tests/support/harness.hpp"

namespace {

// A screen with one request routine written the way every screen writes it.
class EcranDeTest : public engine::Component {
  public:
    // The value is handed to envoyer() when the request starts, so a later change does not affect
    // that request's overlay.
    bool test = false;
    bool silencieux = false;
    engine::Ref<engine::Object> Chargement;
    // Counts the replies that were applied; a failure leaves it unchanged.
    int appliques = 0;
    std::string dernierPseudo;

    void Lister() { startRoutine(ListeGlobal()); }

  private:
    // The routine builds the request, waits for its result, leaves on failure, and otherwise reads
    // the reply before hiding the overlay.
    engine::Routine ListeGlobal() {
        engine::HttpRequest requete =
            common::RequeteServeur(*this, "/globals?id=").valeur("moi").post();
        engine::HttpResult resultat = co_await common::envoyer(requete, test, Chargement);
        if (silencieux) {
            // The two helpers answer in opposite senses: echouerEnSilence() is true on failure,
            // reussi() is true on success, hence the "!" on the second.
            if (common::echouerEnSilence(resultat)) co_return;
        } else if (!common::reussi(*this, resultat)) {
            // Leaving here skips cacherChargement(), which is why an overlay that was shown stays
            // on screen after a failure.
            co_return;
        }
        common::ReponseServeur reponse(resultat.text);
        dernierPseudo = reponse["globals"]["pseudo"].texte();
        ++appliques;
        // The overlay is hidden whatever `test` holds now, so one left by an earlier failure goes
        // away too.
        common::cacherChargement(Chargement);
    }
};

class CommonRequete : public ::testing::Test {
  protected:
    testing_support::Harness h;
    engine::Ref<engine::Object> racine = h.scene().create("Globals");
    engine::Ref<engine::Object> chargement = h.scene().create("Chargement", racine.get());
    engine::Ref<EcranDeTest> ecran = racine->addComponent<EcranDeTest>();

    void SetUp() override {
        // The overlay starts hidden, so finding it active later means that the request showed it.
        chargement->setActive(false);
        ecran->Chargement = chargement;
    }
};

struct CasChargement {
    const char* nom;
    bool testAuDepart;
    bool testPendant;  // the screen's flag changed while the request is in flight
    bool reussite;
    bool visiblePendant;
    bool visibleApres;
};

class CommonChargement : public CommonRequete,
                         public ::testing::WithParamInterface<CasChargement> {};

TEST_P(CommonChargement, DecideAuDepartCacheALaFin) {
    const auto& cas = GetParam();
    ecran->test = cas.testAuDepart;
    ecran->Lister();
    // No frame has run yet: the routine runs up to its co_await inside Lister(), so the overlay is
    // decided at once.
    EXPECT_EQ(chargement->activeSelf(), cas.visiblePendant);
    // The flag changes in flight and the next check expects the same visibility, which shows that
    // it is not read again.
    ecran->test = cas.testPendant;
    h.frame();
    EXPECT_EQ(chargement->activeSelf(), cas.visiblePendant);
    // The ASSERT stops the test when no request matches the address, and the reply reaches the
    // screen only at the next frame.
    if (cas.reussite)
        ASSERT_TRUE(
            h.transport.reply("http://jeu.test/globals?id=moi", R"({"globals":{"pseudo":"Zoe"}})"));
    else
        ASSERT_TRUE(
            h.transport.fail("http://jeu.test/globals?id=moi", "Could not connect to server"));
    h.frame();
    EXPECT_EQ(chargement->activeSelf(), cas.visibleApres);
    EXPECT_EQ(ecran->appliques, cas.reussite ? 1 : 0);
}

// In "testOteApresLeDepart" the flag goes from true to false in flight: the overlay stays visible
// during the request and the reply still hides it.
INSTANTIATE_TEST_SUITE_P(
    Cas, CommonChargement,
    ::testing::Values(CasChargement{"testMontreEtCache", true, true, true, true, false},
                      CasChargement{"sansTestRienNeSeMontre", false, false, true, false, false},
                      CasChargement{"testMisApresLeDepart", false, true, true, false, false},
                      CasChargement{"testOteApresLeDepart", true, false, true, true, false},
                      CasChargement{"echecLaisseAffiche", true, true, false, true, true},
                      CasChargement{"echecSansTest", false, false, false, false, false}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(CommonRequete, EchecEcritUneLigneEtNeChangeRien) {
    ecran->test = true;
    ecran->dernierPseudo = "avant";
    ecran->Lister();
    h.frame();
    // With a single request in flight, an empty address is enough to pick it.
    ASSERT_TRUE(h.transport.fail("", "The requested URL returned error: 500"));
    h.frame();
    EXPECT_EQ(h.log.texts(),
              std::vector<std::string>{"Error downloading: The requested URL returned error: 500"});
    EXPECT_EQ(ecran->dernierPseudo, "avant");
    EXPECT_TRUE(chargement->activeSelf());

    // A later reply of the same screen takes the overlay down.
    ecran->test = false;
    // With `test` false this request does not show the overlay itself, so the one that its reply
    // takes down is the one left by the failure.
    ecran->Lister();
    h.frame();
    ASSERT_TRUE(h.transport.reply("", R"({"globals":{"pseudo":"Zoe"}})"));
    h.frame();
    EXPECT_FALSE(chargement->activeSelf());
    EXPECT_EQ(ecran->dernierPseudo, "Zoe");
    // The one line is the earlier failure's; a success writes none.
    EXPECT_EQ(h.log.lines().size(), 1u);
}

TEST_F(CommonRequete, EchecSilencieuxSansLigne) {
    ecran->silencieux = true;
    ecran->Lister();
    h.frame();
    ASSERT_TRUE(h.transport.fail("", "Connection refused"));
    h.frame();
    // The failure still ends the routine before anything is applied; only the log line is left
    // out.
    EXPECT_TRUE(h.log.lines().empty());
    EXPECT_EQ(ecran->appliques, 0);
}

TEST_F(CommonRequete, LaRequeteEnvoyeeEstUnPostAFormulaireVide) {
    ecran->Lister();
    // The request is already recorded without a frame, because starting the routine sends it.
    ASSERT_EQ(h.transport.requests().size(), 1u);
    const auto& envoyee = h.transport.requests()[0];
    EXPECT_EQ(envoyee.method, engine::HttpMethod::Post);
    EXPECT_EQ(envoyee.url, "http://jeu.test/globals?id=moi");
    EXPECT_EQ(envoyee.body, "");
}

TEST(CommonRequeteLigne, TexteExact) {
    EXPECT_EQ(common::ligneEchec("Couldn't resolve host name"),
              "Error downloading: Couldn't resolve host name");
    // An empty reason keeps the prefix and its final space.
    EXPECT_EQ(common::ligneEchec(""), "Error downloading: ");
}

}  // namespace
