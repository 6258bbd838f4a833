// Registration and the lost password: their opening requests, the form, the
// marks of refused fields, and what an accepted registration stores and opens.
#include <gtest/gtest.h>

#include "engine/ui/image.hpp"
#include "engine/ui/layout_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "tests/shell/startup_fixture.hpp"
#include "tests/support/ui_driver.hpp"

namespace startup_test {
namespace {

using testing_support::typeInto;

// Builds a server reply to "/inscription": fixed captions under "register", the outcome under
// "message". The refusals go to numbered keys, one per field in order, so {"", "Pris"} gives
// messageDanger1 empty and messageDanger2 "Pris". The arguments are pasted in without escaping, so
// they must hold no quote or backslash.
std::string reponseInscription(const std::string& succes,
                               const std::vector<std::string>& dangers = {}) {
    std::string message =
        R"("messageWarning":"","messageSuccess":")" + succes + R"(","messageDanger":"")";
    // Keys count from 1 while the vector counts from 0: dangers[2] becomes messageDanger3. With no
    // refusals the loop adds nothing, and the reply then has no numbered key at all, which is not
    // the same as four empty ones.
    for (size_t k = 0; k < dangers.size(); ++k)
        message += ",\"messageDanger" + std::to_string(k + 1) + "\":\"" + dangers[k] + "\"";
    return R"({"register":{"titre":"Inscription","choisissezPseudoText":"Pseudo","emailText":"E-mail",)"
           R"("choisissezMotDePasseText":"Mot de passe","confirmerMotDePasseText":"Confirmation",)"
           R"("choisissezPseudo":"Votre pseudo","email":"Votre e-mail","inscrire":"S'inscrire",)"
           R"("connecter":"Se connecter"},"message":{)" +
           message + "}}";
}

// Brings a test to a registration panel that has had its captions. open() must come before fill(),
// because the form is typed into through the panel; the tests then click the button and answer the
// request themselves.
class StartupRegister : public Startup {
  protected:
    shell::Register& r() { return *inscription.register_; }
    const std::string kForm = "Main/UI/LoginParent/RegisterPanel/";

    // The registration panel opened from the login screen, its captions in.
    // `stored`: a login file that appears meanwhile (a stored file at start
    // would open the game instead).
    void open(const std::optional<std::string>& stored = std::nullopt) {
        build();
        if (stored) writeLoginFile(*stored);
        reply("/connexion", reponseLogin(0, "", 0));
        inscription.root->setActive(true);
        h.frame();  // its start step sends "/inscription"
        // A fatal assertion in a helper leaves the helper only. The calling test goes on, so when
        // this one fails, the failures after it are probably its consequences.
        ASSERT_EQ(h.transport.last()->url, url("/inscription"));
        EXPECT_TRUE(r().Chargement->activeSelf());
        reply("/inscription", reponseInscription(""));
    }
    // Only the pseudo varies between tests. The password holds an ampersand and a space, and the
    // address an at sign, so that a value put into the URL without encoding shows up in the
    // expected request.
    void fill(const std::string& pseudoTyped) {
        ASSERT_TRUE(typeInto(h, kForm + "RegisterUsernameInput", pseudoTyped));
        ASSERT_TRUE(typeInto(h, kForm + "RegisterMailInput", "awa@x.test"));
        ASSERT_TRUE(typeInto(h, kForm + "RegisterNewPasswordInput", "p&ss w"));
        ASSERT_TRUE(typeInto(h, kForm + "RegisterConfirmPasswordInput", "p&ss w"));
    }
};

TEST_F(StartupRegister, OpensWithItsCaptionsAndSendsTheFormEncoded) {
    open();
    EXPECT_FALSE(r().Chargement->activeSelf());
    EXPECT_EQ(r().RegisterTitle->text, "Inscription");
    EXPECT_EQ(r().RegisterUsernameText->text, "Pseudo");
    EXPECT_EQ(r().RegisterEmailText->text, "E-mail");
    EXPECT_EQ(r().RegisterNewPasswordText->text, "Mot de passe");
    EXPECT_EQ(r().RegisterConfirmPasswordText->text, "Confirmation");
    EXPECT_EQ(r().RegisterUsernameInputPlaceholder->text, "Votre pseudo");
    EXPECT_EQ(r().RegisterMailInputPlaceholder->text, "Votre e-mail");
    EXPECT_EQ(r().RegisterRegisterButtonText->text, "S'inscrire");
    EXPECT_EQ(r().RegisterSeConnecterButtonText->text, "Se connecter");

    // Shown again later, it asks nothing.
    inscription.root->setActive(false);
    // Three frames leave time for the start step to run again if showing the panel repeated it.
    // The count has to be read before the form is sent, since the form's request goes to the same
    // "/inscription" address.
    inscription.root->setActive(true);
    h.frames(3);
    EXPECT_EQ(h.transport.countTo(url("/inscription")), 1u);

    fill("Awa B");
    inscription.RegisterRegisterButton->click();
    // Each value is encoded on its own: the space becomes %20, the at sign %40 and the ampersand
    // %26. Left raw, the ampersand of "p&ss w" would end the password there and begin another
    // parameter.
    EXPECT_EQ(h.transport.last()->url, url("/inscription?pseudo=Awa%20B&email=awa%40x.test&"
                                           "password=p%26ss%20w&confirm_pass=p%26ss%20w"));
    EXPECT_TRUE(r().Chargement->activeSelf());
    reply("/inscription?", reponseInscription("", {"", "", "Trop court", ""}));
    // The search is for the encoded spelling, the one the request's URL carries, so a URL copied
    // whole into any log line, by the sending or by the reply, fails here.
    for (const std::string& line : h.log.texts())
        EXPECT_EQ(line.find("p%26ss"), std::string::npos) << line;
}

// Two requests to the same address are pending at once, and the replies come in the opposite order
// to the sending: first the form's, then the one to the opening request. The late captions must be
// applied without touching the marks that the form's reply has just set.
TEST_F(StartupRegister, TheOpeningRepliesCaptionsLeaveTheMarksOfTheForm) {
    build();
    reply("/connexion", reponseLogin(0, "", 0));
    inscription.root->setActive(true);
    h.frame();  // "/inscription" goes out and waits
    fill("Awa");
    inscription.RegisterRegisterButton->click();
    // The question mark picks out the form's request: the opening one, still waiting, has no
    // query. Without it either request could be meant.
    reply("/inscription?", reponseInscription("", {"", "Pris", "", ""}));
    ASSERT_TRUE(r().img2->activeSelf());
    // This reply carries no messageDanger1 to messageDanger4. For the opening request that means
    // no verdict on the fields, so the mark on the second one has to stay.
    reply("/inscription", reponseInscription(""));
    EXPECT_EQ(r().RegisterTitle->text, "Inscription");
    EXPECT_TRUE(r().img2->activeSelf()) << "the captions' reply cleared a mark of the form";
}

// Sends three replies in a row to one form, so that each verdict has to replace the last. Refusals
// 2 and 3 light img2 and img3; refusals 1 and 4 then light img1 and img4 and put out the other
// two; the acceptance puts out all four.
TEST_F(StartupRegister, EachReplyMarksTheRefusedFieldsAndClearsTheOthers) {
    open();
    fill("Awa");
    // Where the player aims: the marks lie on their fields, moving nothing.
    auto place = [&] {
        // The layout is run on the spot so that the rectangle read next takes in the marks
        // switched on or off since the last frame.
        engine::LayoutSystem::layoutNow(h.scene());
        return engine::rectOf(inscription.RegisterRegisterButton->object())->rect();
    };
    // Measured before any mark shows, as the reference for the later comparison.
    const engine::Rect bouton = place();
    inscription.RegisterRegisterButton->click();
    reply("/inscription?", reponseInscription("", {"", "Pris", "Invalide", ""}));
    EXPECT_FALSE(r().img1->activeSelf());
    EXPECT_TRUE(r().img2->activeSelf());
    EXPECT_TRUE(r().img3->activeSelf());
    EXPECT_FALSE(r().img4->activeSelf());
    EXPECT_TRUE(inscription.root->activeInHierarchy());
    EXPECT_FALSE(r().MessageSuccessPanel->activeSelf());

    inscription.RegisterRegisterButton->click();
    reply("/inscription?", reponseInscription("", {"Vide", "", "", "Differents"}));
    EXPECT_TRUE(r().img1->activeSelf());
    EXPECT_FALSE(r().img2->activeSelf());
    EXPECT_FALSE(r().img3->activeSelf());
    EXPECT_TRUE(r().img4->activeSelf());
    // Compared exactly, with no tolerance, while marks 1 and 4 are up: a shift of any size would
    // count as a move.
    EXPECT_EQ(place(), bouton) << "the marks moved the registration button";

    // The corrected form is accepted: no field stays marked.
    inscription.RegisterRegisterButton->click();
    // Marks 1 and 4 are still up from the previous reply, and this one has no numbered keys. On
    // the form's own request missing keys clear the marks, whereas on the opening request they
    // leave them alone.
    reply("/inscription?", reponseInscription("Compte cree"));
    for (engine::Object* mark : {r().img1.get(), r().img2.get(), r().img3.get(), r().img4.get()})
        EXPECT_FALSE(mark->activeSelf()) << mark->name();
    EXPECT_FALSE(inscription.root->activeSelf());
}

// One case of the sign-up: the login file's content beforehand, with nullopt for no file, and the
// content expected afterwards.
struct Stored {
    // Ends up in the generated test's name, where the framework accepts only letters, digits and
    // underscores.
    const char* name;
    std::optional<std::string> before;
    std::string after;
};

class StartupRegisterAccepted : public StartupRegister,
                                public ::testing::WithParamInterface<Stored> {};

// Runs the same sign-up with and without a login file. With none, "Awa B" is written; with
// "ancien" there, the file keeps "ancien". In both cases creation opens for the typed pseudo,
// whatever the file says.
TEST_P(StartupRegisterAccepted, StoresTheTypedPseudoOnlyWhenNoneIsStoredAndOpensCreation) {
    const Stored& c = GetParam();
    open(c.before);
    fill("Awa B");
    inscription.RegisterRegisterButton->click();
    // The reply's own wording names someone else: the typed pseudo is what counts.
    reply("/inscription?", reponseInscription("Compte cree pour toto"));

    EXPECT_EQ(loginFile(), c.after);
    // The typed pseudo is logged once when it gets stored, and not at all when a stored one
    // stands.
    EXPECT_EQ(h.log.count("Awa B"), c.before ? 0u : 1u);
    EXPECT_TRUE(creationOpen());
    EXPECT_EQ(h.transport.last()->url, url("/Empire/creerEmpire?id=Awa%20B"));
    EXPECT_FALSE(inscription.root->activeSelf());
    // The success text is filled in, yet its panel stays hidden: the registration panel closes and
    // creation takes its place.
    EXPECT_FALSE(r().MessageSuccessPanel->activeSelf());
    EXPECT_EQ(r().MessageSuccessTexts->text, "Compte cree pour toto");
}

// After a logout the current pseudo still names the player who left: the
// sign-up that follows asks nothing for them.
TEST_F(StartupRegister, ASignUpAfterALogoutSendsNothingInThePreviousPlayersName) {
    open();
    // Set after open() and before the click, so the old name is what the sign-up finds in the
    // text.
    pseudo->text = "ancien joueur";
    fill("Awa B");
    // From here on the records hold only what the sign-up itself sends, which is what the loop
    // below goes through.
    h.transport.clearRecords();
    inscription.RegisterRegisterButton->click();
    reply("/inscription?", reponseInscription("Compte cree"));
    ASSERT_TRUE(creationOpen());
    // Without this the loop below would pass on an empty list and prove nothing.
    ASSERT_FALSE(h.transport.requests().empty());
    for (const auto& req : h.transport.requests()) EXPECT_EQ(req.url.find("ancien"), std::string::npos) << req.url;
    // Creation sends two requests at its first opening: its own at wake, taken from the pseudo
    // text, and the opener's. Both carry the new name only if the text is replaced before the
    // panel wakes; otherwise the first would ask for "ancien joueur".
    EXPECT_EQ(h.transport.sentTo(url("/Empire/creerEmpire?id=Awa%20B")).size(), 2u);
    EXPECT_EQ(pseudo->text, "Awa B");
}

// The lambda names the two runs "absent" and "present" instead of by index.
INSTANTIATE_TEST_SUITE_P(LoginFile, StartupRegisterAccepted,
                         ::testing::Values(Stored{"absent", std::nullopt, "Awa B"},
                                           Stored{"present", std::string("ancien"), "ancien"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The lost-password panel.
class StartupMotPassePerdu : public Startup {
  protected:
    shell::MotPassePerdu& m() { return *motPasse.motPassePerdu; }
};

// The opening and the button use the same address. At opening both fields are empty, so the values
// go out empty and the reply brings the captions; after a click it brings the outcome as well.
TEST_F(StartupMotPassePerdu, OpensWithEmptyValuesThenItsButtonSendsTheTypedOnes) {
    build();
    motPasse.root->setActive(true);
    h.frame();
    ASSERT_EQ(h.transport.last()->url, url("/recup?id=&email="));
    EXPECT_TRUE(m().Chargement->activeSelf());
    reply(
        "/recup",
        R"({"recuperation":{"MotDePassePerdu":"Mot de passe perdu ?",)"
        R"("MotDePassePerduPlaceholder":"Votre pseudo ou e-mail","MotDePassePerduButtonText":"Envoyer"}})");
    EXPECT_FALSE(m().Chargement->activeSelf());
    EXPECT_EQ(m().MotdePassePerduText->text, "Mot de passe perdu ?");
    EXPECT_EQ(m().MotdePassePerduInputPlaceholder->text, "Votre pseudo ou e-mail");
    EXPECT_EQ(m().MotdePassePerduLoginPlaceholder->text, "Votre pseudo ou e-mail");
    EXPECT_EQ(m().MotdePassePerduButtonText->text, "Envoyer");

    const std::string panel = "Main/UI/LoginParent/MotDePassePerdu/";
    ASSERT_TRUE(typeInto(h, panel + "MotdePassePerduLoginInput", "a b"));
    ASSERT_TRUE(typeInto(h, panel + "MotdePassePerduInput", "a+b@x.test"));
    m().MotdePassePerduButton->click();
    // The login field goes out as id and the other one as email. The plus sign must become %2B,
    // since a raw plus in a query is commonly read as a space.
    EXPECT_EQ(h.transport.last()->url, url("/recup?id=a%20b&email=a%2Bb%40x.test"));
    EXPECT_TRUE(m().Chargement->activeSelf());
    EXPECT_EQ(h.transport.countTo(url("/recup")), 2u);
    EXPECT_FALSE(m().MessageSuccessPanel->activeSelf()) << "the opening's reply said nothing";

    // What the server did with it shows on the panel.
    reply("/recup", R"({"recuperation":{"MotDePassePerdu":"Mot de passe perdu ?"},)"
                    R"("message":{"messageSuccess":"Un nouveau mot de passe a été envoyé."}})");
    EXPECT_FALSE(m().Chargement->activeSelf());
    // Asks about the whole chain of parents, so a message switched on inside a hidden panel would
    // not pass.
    EXPECT_TRUE(m().MessageSuccessPanel->activeInHierarchy());
    EXPECT_EQ(m().MessageSuccessTexts->text, "Un nouveau mot de passe a été envoyé.");
}

// Both fields get the one placeholder the server sends: each has a caption
// of the panel's own just above it, saying which is which.
TEST_F(StartupMotPassePerdu, EachFieldHasItsOwnCaptionAboveIt) {
    build();
    motPasse.root->setActive(true);
    h.frame();
    // The reply holds the placeholder alone, so the two captions checked below cannot have come
    // from the server.
    reply("/recup", R"({"recuperation":{"MotDePassePerduPlaceholder":"Pseudo ou e-mail"}})");
    engine::Object& panneau = *motPasse.root;
    const std::pair<const char*, const char*> champs[] = {
        {"MotdePassePerduLoginLegende", "MotdePassePerduLoginInput"},
        {"MotdePassePerduMailLegende", "MotdePassePerduInput"}};
    std::vector<std::string> legendes;
    for (const auto& [legende, champ] : champs) {
        engine::Object* l = panneau.find(legende);
        engine::Object* c = panneau.find(champ);
        ASSERT_TRUE(l && c) << legende;
        // Compares the order among siblings, not positions on the screen: the caption must come
        // immediately before its field, with nothing between them.
        EXPECT_EQ(l->siblingIndex() + 1, c->siblingIndex()) << legende << " just above its field";
        legendes.push_back(l->getComponent<engine::Text>()->text);
    }
    EXPECT_EQ(legendes, (std::vector<std::string>{"Pseudo", "Adresse e-mail"}));
    EXPECT_EQ(m().MotdePassePerduLoginPlaceholder->text, m().MotdePassePerduInputPlaceholder->text);
}

// What the server did with the request shows as every message box does: a
// framed box over a veil, the form dimmed around it, not a plain panel of
// the form's own ground over it.
TEST_F(StartupMotPassePerdu, TheAnswerShowsInAFramedBoxOverTheDimmedForm) {
    build();
    motPasse.root->setActive(true);
    h.frame();
    reply(
        "/recup",
        R"({"recuperation":{},"message":{"messageSuccess":"Un nouveau mot de passe a été envoyé."}})");
    engine::Object& message = *m().MessageSuccessPanel;
    ASSERT_TRUE(message.activeInHierarchy());
    // An alpha below 1 keeps the veil translucent, so the form can be seen through it.
    EXPECT_LT(message.getComponent<engine::Image>()->color.a, 1.0f)
        << "the form does not show under it";
    engine::Object* boite = message.find("Boite");
    ASSERT_NE(boite, nullptr);
    EXPECT_TRUE(testing_support::framed(h, *boite));
    const engine::Rect b = engine::rectOf(*boite)->rect();
    for (const char* nom : {"MessageSuccessTexts", "Fermer"}) {
        const engine::Rect r = engine::rectOf(*message.find(nom))->rect();
        // Edges that touch are accepted; the text and the closing button only have to stay within
        // the frame on all four sides.
        EXPECT_TRUE(r.xMin() >= b.xMin() && r.xMax() <= b.xMax() && r.yMin() >= b.yMin() &&
                    r.yMax() <= b.yMax())
            << nom << " leaves the box";
    }
}

}  // namespace
}  // namespace startup_test
