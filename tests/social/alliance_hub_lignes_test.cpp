// The alliance hub's lists hold the members' and invitations' rows: each
// list of the hub, built from its registry row, downloads its path and makes
// rows of its type, handed the member detail's template, the card's and the
// hub's message panel; the members list holds the hidden members panel.
#include <gtest/gtest.h>

#include "app/screens.hpp"
#include "shell/list_view/table_view.hpp"
#include "social/alliances_behaviour_script.hpp"
#include "social/invitations_alliance.hpp"
#include "social/membres_alliance.hpp"
#include "tests/support/contexte_ecrans.hpp"

namespace {

using social::AlliancesBehaviourScript;

using testing_support::url;

// Starts each test with the hub open and its first request answered, for a player who holds the
// rank "Fondateur" in an alliance with embassy level 5. A test then shows a page, lets a refresh
// pass if that list waits for one, and calls `lignes` to answer the list's download and collect
// its rows.
struct HubLignes : testing_support::ContexteEcrans {
    app::Construit ecran;
    engine::Ref<AlliancesBehaviourScript> a;

    void SetUp() override {
        ContexteEcrans::SetUp();
        ecran = app::construireEcran(app::ecran("AlliancesBehaviourScript"), h.scene(), *canvas,
                                     contexte);
        a = engine::Ref<AlliancesBehaviourScript>(
            dynamic_cast<AlliancesBehaviourScript*>(ecran.composant.get()));
        // The cast gives null when the built component has another type; stopping here keeps the
        // tests from calling through it.
        ASSERT_TRUE(a);
        ecran.racine->setActive(true);
        h.frame();
        // The rank must arrive before a test asks for the invitations pages, because the hub opens
        // them by rank and shows the denial page until it knows one.
        ASSERT_TRUE(h.transport.reply(
            url("/alliance?"),
            R"({"alliance":{"possedeAlliances":1,"NomRang":"Fondateur","niveauAmbassade":5,)"
            R"("NombreInvitation":"1","NbreInvitationAlliance":"1"},"message":{}})"));
        h.frame();
    }
    // The rows of the list under `parent`, once its download is answered with `reponse`.
    template <class Ligne>
    std::vector<Ligne*> lignes(engine::Object& parent, const std::string& chemin,
                               const std::string& reponse) {
        // EXPECT rather than ASSERT, since an ASSERT can only stand in a function that returns
        // void. The id is "zoé" percent-encoded as UTF-8.
        EXPECT_TRUE(h.transport.reply(url(chemin + "?id=zo%C3%A9"), reponse)) << chemin;
        h.frames(2);
        std::vector<Ligne*> l;
        for (Ligne* c : parent.getComponentsInChildren<Ligne>()) l.push_back(c);
        return l;
    }
    // Runs 0.25 second frames until the time since the last refresh is strictly more than the
    // interval. The start is copied first, because `temps` moves on at a refresh and the loop
    // would then chase it.
    void rafraichir() {
        const double t0 = a->temps;
        while (h.time() - t0 <= AlliancesBehaviourScript::kIntervalle) h.frame(0.25);
    }
};

TEST_F(HubLignes, TheMembersAndInvitationsPagesListTheirOwnRowsAtTheRefresh) {
    // The page has to be showing before the refresh comes, since showing it makes no list by
    // itself.
    a->BtnClosePanel("MembresAlliance");
    rafraichir();
    auto membres = lignes<social::MembreAllianceBehaviourScript>(
        *a->MembreAllianceparents, "/alliance/membres",
        R"([{"pseudoUser":"Awa","Monrang":"1","rang":"Membre"},{"pseudoUser":"Binta"}])");
    ASSERT_EQ(membres.size(), 2u);
    // The row writes a space ahead of the name, so "Awa" is expected as " Awa". The second element
    // has no rank and still gets its row.
    EXPECT_EQ(membres[0]->NomJoueurData->text, " Awa");
    EXPECT_TRUE(membres[0]->DetailMembre);
    EXPECT_TRUE(membres[0]->profil);
    EXPECT_EQ(membres[0]->parents.get(), popups.get());
    EXPECT_TRUE(membres[0]->zimor);
    // The list holds the members panel, hidden, which nothing shows.
    auto* liste = a->MembreAllianceparents->getComponentInChildren<shell::TableView>();
    ASSERT_NE(liste, nullptr);
    ASSERT_TRUE(liste->AlliancesMembre);
    EXPECT_EQ(liste->AlliancesMembre->name(), "AllianceMembresParent");
    EXPECT_TRUE(liste->AlliancesMembre->getComponent<social::AlliancesMembres>());
    EXPECT_FALSE(liste->AlliancesMembre->activeSelf());

    // Another page needs a refresh of its own: the one that filled the members list passed while
    // this page was hidden.
    a->BtnClosePanel("InvitationsAlliance");
    rafraichir();
    auto joueurs = lignes<social::InviterJoueurAlliance>(
        *a->InvitationIndividuelparents, "/alliance/joueurs", R"([{"nb":"0","nom":"Nana"}])");
    ASSERT_EQ(joueurs.size(), 1u);
    EXPECT_EQ(joueurs[0]->NomJoueur->text, " Nana");
    EXPECT_TRUE(joueurs[0]->profil);

    a->BtnAfficherInvitation();
    rafraichir();
    auto recues = lignes<social::InvitationAllianceTableView>(
        *a->AllianceInvitationparents, "/alliance/invitations", R"([{"alliance":"Les Aigles"}])");
    ASSERT_EQ(recues.size(), 1u);
    EXPECT_EQ(recues[0]->NomAllianceText->text, " Les Aigles");
}

// Unlike the lists above, these two send their request within a frame of being shown, without
// waiting for a refresh.
TEST_F(HubLignes, TheOverviewAndTheLeadersListsDownloadOnceWhenFirstShown) {
    a->BtnClosePanel("VueGlobaleAlliance");
    h.frame();
    auto noms = lignes<social::MembreVueGlobaleAllianceBehaviourScript>(
        *a->VueGlobaleAlliance, "/alliance/membresVueGlobale",
        R"([{"TdpseudoUser":"Awa","Tdrang":"Fondateur"}])");
    ASSERT_EQ(noms.size(), 1u);
    EXPECT_EQ(noms[0]->TitreJoueur->text, " Fondateur");

    a->BtnListeInvitation();
    h.frame();
    // A count of "0" still makes one row, and that row shows its "no invitation" object.
    auto demandes = lignes<social::InvitationDelAlliance>(*a->ListeInvitationPanel,
                                                          "/alliance/demandes", R"([{"nb":"0"}])");
    ASSERT_EQ(demandes.size(), 1u);
    EXPECT_TRUE(demandes[0]->AucuneInvitation->activeSelf());
    rafraichir();
    // A whole refresh has gone by since both downloads, so a count still at 1 shows that the
    // refresh does not fetch these lists again.
    EXPECT_EQ(h.transport.countTo(url("/alliance/demandes?")), 1u);
    EXPECT_EQ(h.transport.countTo(url("/alliance/membresVueGlobale?")), 1u);
}

}  // namespace
