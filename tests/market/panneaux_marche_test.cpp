// The exchange and purchase panels on the market's tabs: one request each,
// when their tab first shows; the purchase tiers by their keys; the exchange
// panel's messages on the market's panel; failures.
#include <gtest/gtest.h>

#include "market/achat_ressources.hpp"
#include "market/echange.hpp"
#include "tests/market/marche_fixture.hpp"

namespace market_test {
namespace {

// Adds to the market the two panels that live on its tabs. Each is built from its registry row
// with the tab as parent, so it starts when that tab is first shown.
struct PanneauxFixture : MarcheFixture {
    // Set by the loop in SetUp, so that a test can hand a reply straight to the purchase panel.
    engine::Ref<market::AchatRessources> achat;

    void SetUp() override {
        // Has to come first: it builds the screen and finds the market whose root and tabs are
        // used below.
        MarcheFixture::SetUp();
        // Registered before the loop, which passes this context to each panel's construction and
        // wiring.
        contexte.enregistrer("MarcheParent", ecran.racine);
        // Placed and wired as the main scene does.
        for (auto [nom, onglet] : {std::pair{"Echange", m->MarcheEchangesParent},
                                   std::pair{"AchatRessources", m->MarcheAchatParent}}) {
            const app::Ecran& e = app::ecran(nom);
            app::Construit construit = app::construireEcran(e, h.scene(), *onglet, contexte);
            e.cabler(contexte, construit);
            // Matches the purchase panel alone; for the exchange panel the cast gives null.
            if (auto* a = dynamic_cast<market::AchatRessources*>(construit.composant.get()))
                achat = *a;
        }
    }
    size_t echanges() const { return h.transport.countTo(url("/marche/echange?")); }
    size_t achats() const { return h.transport.countTo(url("/marche/achat?")); }
    // Answers until reply returns false, which means no market request is waiting. The empty
    // objects leave the tiers unlocked and their texts empty.
    void repondreAuMarche() {
        while (h.transport.reply(url("/marche?"), reponse(""))) {
        }
        h.frame();
    }
};

// A tier object of "/marche/achat": every text it fills, marked with `k`.
std::string palier(const std::string& cle, const std::string& k) {
    // Each text names its own key and its mark, so a misplaced one can be recognised: with "2" for
    // both arguments the object begins "2":{"ressourceCauris":"ressourceCauris 2".
    std::string s = "\"" + cle + "\":{";
    const char* cles[] = {"ressourceCauris",      "marcheCaurisAcheter",
                          "niveauEntrepotCauris", "niveauMarcheCauris",
                          "ressourceOr",          "marcheOrAcheter",
                          "niveauEntrepotOr",     "niveauMarcheOr",
                          "ressourceFer",         "marcheFerAcheter",
                          "niveauEntrepotFer",    "niveauCaserneFer",
                          "ressourceNourriture",  "marcheNourritureAcheter",
                          "niveauSilos",          "niveauMarche"};
    for (const char* c : cles) s += std::string("\"") + c + "\":\"" + c + " " + k + "\",";
    // The members above each end in a comma, so at least one more must follow without one. In a
    // market reply the flag of 1 would lock the tier; here it must change nothing.
    return s + "\"bloquerCauris\":1,\"EntrepotCaurisniveau\":9}";
}

TEST_F(PanneauxFixture, ThePurchaseTiersAreReadByTheirKeysAndOnlyTheirTextsChange) {
    // Both cases must give the same texts. A reader that went by position would put
    // "ressourceCauris 4" into the first tier in the second case.
    const std::pair<const char*, std::string> cas[] = {
        {"the three tiers", palier("1", "1") + "," + palier("2", "2") + "," + palier("3", "3")},
        {"a leading fourth member", palier("4", "4") + "," + palier("1", "1") + "," +
                                        palier("2", "2") + "," + palier("3", "3")},
    };
    ouvrir(m->MarcheAchatParent);
    // Done before the purchase reply is applied, so that no market reply overwrites its texts.
    repondreAuMarche();
    for (const auto& [titre, membres] : cas) {
        SCOPED_TRACE(titre);
        // Put up by hand, because the reply is applied without a request of its own.
        m->Chargement->setActive(true);
        achat->appliquer(common::ReponseServeur(R"({"marche":{)" + membres +
                                                R"(},"message":{"messageSuccess":"x"}})"));
        EXPECT_FALSE(m->Chargement->activeSelf());
        for (std::size_t r = 0; r < 4; ++r)
            for (std::size_t k = 0; k < 3; ++k) {
                const market::Marche::Palier& p = m->paliers[r][k];
                const std::string n = " " + std::to_string(k + 1);
                // The table gives the key and the mark gives the tier: with r = 0 and k = 1 the
                // text is "ressourceCauris 2".
                EXPECT_EQ(p.quantite->text, market::kRessourcesMarche[r].quantite + n);
                EXPECT_EQ(p.libelle->text, market::kRessourcesMarche[r].libelle + n);
                for (std::size_t e = 0; e < 2; ++e)
                    EXPECT_EQ(p.exigences[e]->text,
                              market::kRessourcesMarche[r].exigences[e].cle + n);
                // No lock, colour, button or message of its own.
                EXPECT_EQ(p.exigences[0]->object().activeSelf(), false);
                EXPECT_TRUE(p.bouton->object().activeSelf());
            }
        EXPECT_FALSE(m->MessageSuccessPanel->activeSelf());
    }
}

TEST_F(PanneauxFixture, EachPanelAsksOnceWhenItsTabFirstShowsAndNeverPolls) {
    ouvrir(m->MarcheAchatParent);
    // The exchange panel sits under a hidden tab and has not started yet.
    EXPECT_EQ(echanges(), 0u);
    EXPECT_EQ(achats(), 1u);
    ouvrir(m->MarcheEchangesParent);
    ASSERT_EQ(echanges(), 1u);
    EXPECT_EQ(h.transport.sentTo(url("/marche/echange?"))[0]->url,
              url("/marche/echange?id=zo%C3%A9"));
    EXPECT_EQ(h.transport.sentTo(url("/marche/echange?"))[0]->method, engine::HttpMethod::Post);
    h.transport.reply(url("/marche/echange?"),
                      R"({"message":{"messageWarning":"Attention","messageDanger":"Refus"}})");
    h.frame();
    EXPECT_TRUE(m->MessageSuccessPanel->activeSelf());
    EXPECT_EQ(m->MessageSuccessTexts->text, "Refus");
    ouvrir(m->MarcheAchatParent);
    ouvrir(m->MarcheVentesParent);
    ouvrir(m->MarcheEchangesParent);
    h.transport.on(url("/marche?"), reponse(""));
    h.transport.on(url("/marche/offres"), "[]");
    // A minute covers three of the market's 18-second refreshes, while both panels stay at one
    // request.
    h.runFor(60);
    EXPECT_EQ(echanges(), 1u);
    EXPECT_EQ(achats(), 1u);
}

TEST_F(PanneauxFixture, AnExchangeReplyWithoutMessagesOnlyHidesTheOverlayAndAFailureLeavesIt) {
    ouvrir(m->MarcheEchangesParent);
    repondreAuMarche();
    // The market's reply hid the overlay; the exchange's request showed it.
    m->Chargement->setActive(true);
    h.transport.reply(url("/marche/echange?"),
                      R"({"message":{"messageWarning":"","messageSuccess":""}})");
    h.frame();
    EXPECT_FALSE(m->Chargement->activeSelf());
    EXPECT_FALSE(m->MessageSuccessPanel->activeSelf());

    ouvrir(m->MarcheAchatParent);
    // The overlay was down just before, so the purchase panel's request is what shows it.
    EXPECT_TRUE(m->Chargement->activeSelf());
    h.transport.fail(url("/marche/achat?"), "refused");
    h.frame();
    EXPECT_TRUE(h.log.contains("Error downloading: refused"));
    EXPECT_TRUE(m->Chargement->activeSelf());
    // Still empty from the market's own reply, since the failed request filled nothing.
    EXPECT_EQ(m->paliers[0][0].quantite->text, "");
}

}  // namespace
}  // namespace market_test
