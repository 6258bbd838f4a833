// The renaming panel: its one caption request, the rename request with the
// name as typed, the replies' captions and messages, the gift's close rule.
#include "guidance/renommer_empire.hpp"

#include <gtest/gtest.h>

#include "tests/guidance/guidance_fixture.hpp"

namespace guidance_test {
namespace {

using testing_support::pressButton;
using testing_support::replaceText;

constexpr const char* kPanel = "Canvas/RenommerEmpireParent";
// The query value decodes to "zoé b": é is sent as its two UTF-8 bytes, C3 A9, and the space as
// %20. Rename requests append to this same address.
const std::string kAdresseRenommer = url("/Empire/RenommerEmpire?id=zo%C3%A9%20b");

// The two arguments go in differently: titre lands between quotes already written and is not
// escaped, while message is pasted raw and must itself be a JSON value, such as "{}" for no
// message.
std::string reponseRenommer(const std::string& titre, const std::string& message) {
    return R"({"renomer":{"renommerMonEmpire":")" + titre +
           R"(","renommerMonEmpireInpuPlaceholder":"Nouveau nom","renommerMonEmpireButton":"Renommer !"},"message":)" +
           message + "}";
}

struct Renommer : GuidanceFixture {
    guidance::RenommerEmpire& r = construire<guidance::RenommerEmpire>("RenommerEmpire");
    // Caption and rename requests share this path and differ only in their query, so the count
    // covers both kinds.
    size_t envoyes() const { return h.transport.countTo(url("/Empire/RenommerEmpire")); }
};

TEST_F(Renommer, FetchesItsCaptionsOnceTheFirstTimeItIsShown) {
    // Frames run before the panel is activated, so a request counted here would come from building
    // the panel and not from showing it.
    h.frames(2);
    EXPECT_EQ(envoyes(), 0u);
    r.object().setActive(true);
    h.frame();
    ASSERT_EQ(envoyes(), 1u);
    const auto& envoi = *h.transport.last();
    EXPECT_EQ(envoi.url, kAdresseRenommer);
    EXPECT_EQ(envoi.method, engine::HttpMethod::Post);
    EXPECT_EQ(envoi.body, "");
    EXPECT_TRUE(shown(r.Chargement));

    ASSERT_TRUE(h.transport.reply("", reponseRenommer("Renommer mon empire", "{}")));
    h.frame();
    EXPECT_EQ(r.RenommerEmpireText->text, "Renommer mon empire");
    EXPECT_EQ(r.EmpirenameInputPlaceholder->text, "Nouveau nom");
    EXPECT_EQ(r.EmpirerenameButtonText->text, "Renommer !");
    EXPECT_FALSE(shown(r.Chargement));
    // The reply's message was an empty object, which must not open the message panel.
    EXPECT_FALSE(shown(r.MessageSuccessPanel));

    // Closed and opened again: the captions stay, nothing is asked.
    ASSERT_TRUE(pressButton(h, std::string(kPanel) + "/DestroyScriptInstance"));
    EXPECT_FALSE(r.object().activeSelf());
    r.object().setActive(true);
    // Several frames pass so that a second caption request would have time to show up in the
    // count.
    h.frames(3);
    EXPECT_EQ(envoyes(), 1u);
    EXPECT_EQ(r.RenommerEmpireText->text, "Renommer mon empire");
}

TEST_F(Renommer, SendsTheNameAsTypedAndKeepsItWhateverTheVerdict) {
    r.object().setActive(true);
    h.frame();
    h.transport.reply("", reponseRenommer("Renommer", "{}"));
    h.frame();
    // Each pair holds the text typed and the form expected in the query. A raw "&" would start a
    // new parameter, so it must become %26, and the space becomes %20. An empty name is still
    // sent, as "nom=" with nothing after it.
    const std::pair<const char*, const char*> cas[] = {
        {"", ""},
        {"Niani & Co", "Niani%20%26%20Co"},
        {"Mandé", "Mand%C3%A9"},
    };
    for (auto [tape, envoye] : cas) {
        SCOPED_TRACE(tape);
        ASSERT_TRUE(replaceText(h, std::string(kPanel) + "/EmpirenameInput", tape));
        ASSERT_TRUE(pressButton(h, std::string(kPanel) + "/EmpirerenameButton"));
        EXPECT_EQ(h.transport.last()->url, kAdresseRenommer + "&rename&nom=" + envoye);
        EXPECT_TRUE(shown(r.Chargement));
        // Only messageDanger carries text, so a refusal has to be picked out from the two empty
        // strings and shown in the panel named for success.
        h.transport.reply(
            "", reponseRenommer("Renommer l'empire",
                        R"({"messageWarning":"","messageSuccess":"","messageDanger":"Refusé"})"));
        h.frame();
        EXPECT_EQ(r.MessageSuccessTexts->text, "Refusé");
        EXPECT_TRUE(shown(r.MessageSuccessPanel));
        EXPECT_EQ(r.EmpirenameInput->text, tape);
        EXPECT_EQ(r.RenommerEmpireText->text, "Renommer l'empire");
        EXPECT_FALSE(shown(r.Chargement));
        // The message lies over the form until the player closes it.
        ASSERT_TRUE(pressButton(h, std::string(kPanel) + "/MessageSuccessPanel/Fermer"));
    }
    // One caption request and three renames make four; closing the message three times added none.
    EXPECT_EQ(envoyes(), 4u);
}

TEST_F(Renommer, TwoPressesSendTwoRequestsAndTheRepliesApplyInTheirOrder) {
    r.object().setActive(true);
    h.frame();
    // This answers the caption request, so the two renames below are the only requests waiting for
    // a reply.
    h.transport.reply("", "{}");
    h.frame();
    // The overlay is the player's: a frame clears the flag, a press sets it.
    EXPECT_FALSE(r.test);
    // No frame runs between the two calls, so the second one finds the flag already set and must
    // send its request all the same.
    r.BtnRenommer();
    r.BtnRenommer();
    EXPECT_TRUE(r.test);
    ASSERT_EQ(envoyes(), 3u);
    // Both replies are handed over before the next frame. They apply in turn, so the second
    // overwrites the caption and message of the first.
    h.transport.reply("", reponseRenommer("Premier", R"({"messageSuccess":"Un"})"));
    h.transport.reply("", reponseRenommer("Second", R"({"messageSuccess":"Deux"})"));
    h.frame();
    EXPECT_EQ(r.RenommerEmpireText->text, "Second");
    EXPECT_EQ(r.MessageSuccessTexts->text, "Deux");
}

TEST_F(Renommer, AFailureIsLoggedAndChangesNothingButTheOverlayStays) {
    r.object().setActive(true);
    h.frame();
    h.transport.reply("", reponseRenommer("Renommer", "{}"));
    h.frame();
    r.EmpirenameInput->setText("Niani");
    r.BtnRenommer();
    ASSERT_TRUE(h.transport.fail("", "connexion refusée"));
    h.frame();
    EXPECT_TRUE(h.log.contains("Error downloading: connexion refusée"));
    // A reply hides the overlay but a failure does not, so the panel stays covered after the
    // error.
    EXPECT_TRUE(shown(r.Chargement));
    EXPECT_EQ(r.RenommerEmpireText->text, "Renommer");
    EXPECT_EQ(r.EmpirenameInput->text, "Niani");
    EXPECT_FALSE(shown(r.MessageSuccessPanel));
}

TEST_F(Renommer, TheGiftHidesThePanelAndReopeningFetchesNothing) {
    r.object().setActive(true);
    h.frame();
    h.transport.reply("", reponseRenommer("Renommer", "{}"));
    h.frame();
    cadeau->setActive(true);
    h.frame();
    EXPECT_FALSE(r.object().activeSelf());
    // The gift is hidden before the panel reopens, since a frame with the gift shown closes the
    // panel.
    cadeau->setActive(false);
    r.object().setActive(true);
    h.frames(3);
    EXPECT_TRUE(r.object().activeSelf());
    // Being closed by the gift, and not by its own button, must not make the panel forget that it
    // already has its captions.
    EXPECT_EQ(envoyes(), 1u);
}

}  // namespace
}  // namespace guidance_test
