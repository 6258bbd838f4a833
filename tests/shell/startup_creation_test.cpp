// Empire creation: its requests at each opening, what a creation reply fills,
// and the create button, which keeps the panel until the server accepted.
#include <gtest/gtest.h>

#include "tests/shell/startup_fixture.hpp"
#include "tests/support/ui_driver.hpp"

namespace startup_test {
namespace {

using testing_support::typeInto;

// Runs the empire creation panel inside the whole startup scene, with a fake transport in place of
// the server. The panel is reached either by a login reply, through openForBob, or by activating
// it and calling Creations, through reopen. Creation replies then fill its captions and the shared
// pseudo text, and the create button sends the typed name. Each test has to build the scene before
// it uses the panel.
class StartupCreation : public Startup {
  protected:
    shell::CreerEmpire& c() { return *creation.creerEmpire; }

    // Opened by a login reply for "bob", both creation replies in.
    void openForBob() {
        // An ASSERT that fails in here leaves only this helper; the calling test goes on.
        build();
        reply("/connexion", reponseLogin(1, "bob", 0));
        ASSERT_TRUE(creationOpen());
        reply("/Empire/creerEmpire", reponseCreation("bob"));
        // Answered twice because the first opening sends two creation requests.
        reply("/Empire/creerEmpire", reponseCreation("bob"));
        EXPECT_FALSE(c().Chargement->activeSelf());
    }
    // Opens the panel as the registration and the social sign-up do.
    void reopen(const std::string& forPseudo) {
        // Activated first, as in the real openings: on the first one this sends the panel's own
        // request, ahead of the one from Creations.
        creation.root->setActive(true);
        c().Creations(url("/Empire/creerEmpire?id=") + forPseudo);
    }
};

TEST_F(StartupCreation, TheFirstOpeningSendsTwoRequestsALaterOneOne) {
    build();
    // Set before the opening, so that the panel's own request carries "avant" and can be told from
    // the "bob" of Creations.
    pseudo->text = "avant";
    reopen("bob");
    EXPECT_EQ(urls(),
              (std::vector<std::string>{url("/connexion"), url("/Empire/creerEmpire?id=avant"),
                                        url("/Empire/creerEmpire?id=bob")}));
    EXPECT_TRUE(c().Chargement->activeSelf());

    // Hidden and shown again, the panel does not repeat its own request; only the one from
    // Creations remains.
    creation.root->setActive(false);
    h.transport.clearRecords();
    const size_t before = h.transport.requests().size();
    reopen("bob");
    ASSERT_EQ(h.transport.requests().size(), before + 1);
    EXPECT_EQ(h.transport.last()->url, url("/Empire/creerEmpire?id=bob"));
}

TEST_F(StartupCreation, ACreationReplyFillsThePanelAndThePseudo) {
    build();
    reopen("bob");
    reply("/Empire/creerEmpire", reponseCreation("bob", "Attention"));
    EXPECT_EQ(c().creerEmpireLogin->text, "bob");
    EXPECT_EQ(pseudo->text, "bob");
    EXPECT_EQ(c().CreerEmpireHeader->text, "Bienvenue");
    EXPECT_EQ(c().CreerEmpireText->text, "Il est temps");
    EXPECT_EQ(c().CreerEmpireInputPlaceholder->text, "Nom de l'empire");
    EXPECT_EQ(c().CreerEmpireButtonText->text, "Creer");
    EXPECT_TRUE(c().MessageSuccessPanel->activeSelf());
    EXPECT_EQ(c().MessageSuccessTexts->text, "Attention");
    c().CloseMessage();
    EXPECT_FALSE(c().MessageSuccessPanel->activeSelf());

    // A broken reply shows empty captions but keeps the player's pseudo.
    reply("/Empire/creerEmpire", "<html>502</html>");
    // The reply is not JSON, so its fields read as empty; the captions take that, but the pseudo
    // must not be wiped.
    EXPECT_EQ(pseudo->text, "bob");
    EXPECT_EQ(c().CreerEmpireHeader->text, "");
}

TEST_F(StartupCreation, ThePressBeforeAnyReplySendsNothing) {
    build();
    reopen("bob");
    // Taken after the opening, so its requests are not counted as the button's.
    const size_t before = h.transport.requests().size();
    creation.CreerEmpireButton->click();
    EXPECT_EQ(h.transport.requests().size(), before);
    EXPECT_TRUE(creation.root->activeSelf());
}

TEST_F(StartupCreation, TheCreateButtonKeepsThePanelUntilTheServerAccepted) {
    openForBob();
    ASSERT_TRUE(typeInto(h, "Main/UI/SettingsCreerEmpirePanel/CreerEmpireInput", "Mon Empire"));
    struct Case {
        const char* name;
        bool fails;
        // The reply body, or the error text when the request fails.
        std::string reply;
        bool opens;
        const char* shown;
    };
    // The accepted case has to come last, since it leaves the panel for the game. The name is
    // typed once, before the loop, and each refusal must keep it, as every turn expects
    // Mon%20Empire in the address.
    const Case cases[] = {
        {"name taken", false, R"({"message":{"messageDanger":"Nom deja pris"}})", false,
         "Nom deja pris"},
        {"warning", false, R"({"message":{"messageWarning":"Nom trop court"}})", false,
         "Nom trop court"},
        {"network failure", true, "Connection reset", false, nullptr},
        {"accepted", false, R"({"message":{"messageSuccess":"Empire cree"}})", true, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Hides the message of the previous case, which could otherwise pass for this one's.
        c().MessageSuccessPanel->setActive(false);
        creation.CreerEmpireButton->click();
        EXPECT_EQ(h.transport.last()->url,
                  url("/Empire/creerEmpire?first_colony&nom=Mon%20Empire&id=bob"));
        EXPECT_TRUE(c().Chargement->activeSelf());
        // Nothing changes before the reply.
        h.frames(3);
        EXPECT_TRUE(creationOpen());
        if (k.fails) {
            h.transport.fail(url("/Empire/creerEmpire?first_colony"), k.reply);
        } else {
            h.transport.reply(url("/Empire/creerEmpire?first_colony"), k.reply);
        }
        h.frame();
        if (k.opens) {
            EXPECT_TRUE(gameOpen());
        } else {
            EXPECT_TRUE(creationOpen());
        }
        // A null text means that the message panel is not checked, not that it must be hidden.
        if (k.shown) {
            EXPECT_TRUE(c().MessageSuccessPanel->activeSelf());
            EXPECT_EQ(c().MessageSuccessTexts->text, k.shown);
        }
    }
    EXPECT_TRUE(h.log.contains("Error downloading: Connection reset"));
    // Creating an empire, even an accepted one, stores no login file.
    EXPECT_FALSE(loginFile().has_value());
}

}  // namespace
}  // namespace startup_test
