// The alliance attack popup opened from a directory row: its reply, the
// nine drop-downs rebuilt on blank, the attack's exact address, the loss
// threshold and the shares, the alliance of the latest reply, a send before
// any reply, the status messages and close.
#include "social/attaquer_alliance.hpp"

#include <gtest/gtest.h>

#include "tests/social/alliance_directory_fixture.hpp"

namespace social_test {
namespace {

using social::AttaquerAllianceBehaviour;

// Builds a whole reply: a name for each unit, the button, the ten loss labels, the alliance and
// the messages. `message` has to be a JSON object whose first character is its opening brace,
// because more text is spliced in right behind it.
std::string reponse(const std::string& idAlliance, const std::string& message = "{}") {
    std::string s = "{";
    for (const auto& u : social::kUnitesAttaqueAlliance)
        s += "\"" + std::string(u.cle) + R"(":{"nom":"Nom )" + std::string(u.cle) + "\"},";
    s += R"("button":{"attaquer":"Attaquer"},"libelle":{)";
    // The keys have seven letters before their number, so k + 7 points at the number: DePerte30
    // gets the label L30.
    for (const char* k : {"DePerte25", "DePerte30", "DePerte40", "DePerte50", "DePerte60",
                          "DePerte70", "DePerte75", "DePerte80", "DePerte90", "DePerte100"})
        s += std::string("\"") + k + "\":\"L" + (k + 7) + "\",";
    // Turns the comma left by the last label into the brace that closes "libelle".
    s.back() = '}';
    std::string m = message;
    // Rappel goes in as the first member. The comma follows it when the message has members of its
    // own; "{}" is two characters long and gets none, which keeps the JSON valid.
    m.insert(1, R"("Rappel":"Rappel !")" + std::string(m.size() > 2 ? "," : ""));
    return s + R"(,"id_alliance":")" + idAlliance + R"(","message":)" + m + "}";
}

struct Attaque : Annuaire {
    engine::Ref<AttaquerAllianceBehaviour> a;
    const std::string debut = adresse("/alliance/attaque?id=zo%C3%A9&id_alliance=");

    void ouvrir(bool repondre = true) {
        ligne(rangee(R"("possederAlliance":1,"monrang":2)")).BtnAttaquer();
        a = engine::Ref<AttaquerAllianceBehaviour>(popup<AttaquerAllianceBehaviour>());
        ASSERT_TRUE(a);
        if (repondre) {
            h.transport.reply("", reponse("a 7"));
            h.frame();
        }
        h.transport.clearRecords();
    }
    // The address a send goes to; its answer is `apres`.
    std::string envoyer(const std::string& apres = reponse("a 7")) {
        const size_t avant = h.transport.requests().size();
        // The argument must leave no trace: the callers compare the address whole, and it has the
        // same form as the one sent with no argument.
        a->BtnAttaquer("ignoré");
        EXPECT_EQ(h.transport.requests().size(), avant + 1);
        // Copied before the answer is handed over, so it is the address built from the drop-downs
        // as the test set them.
        std::string url = h.transport.last() ? h.transport.last()->url : "";
        h.transport.reply("", apres);
        h.frame();
        return url;
    }
};

TEST_F(Attaque, TheReplyNamesTheUnitsAndLabelsTheNineDropDowns) {
    ouvrir();
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(a->noms[i]->text, "Nom " + std::string(social::kUnitesAttaqueAlliance[i].cle));
    EXPECT_EQ(a->AttaquerButtonText->text, "Attaquer");
    EXPECT_EQ(a->AttaquerRappelTitreText->text, "Rappel !");
    // Blank and eight thresholds. The reply carries ten labels, but the thresholds start at L30;
    // the shares below have blank and four labels.
    ASSERT_EQ(a->percent->options.size(), 9u);
    EXPECT_EQ(a->percent->options[0].text, "");
    EXPECT_EQ(a->percent->options[1].text, "L30");
    EXPECT_EQ(a->percent->options[8].text, "L100");
    for (const auto& l : a->parts) {
        ASSERT_EQ(l->options.size(), 5u);
        EXPECT_EQ(l->options[0].text, "");
        EXPECT_EQ(l->options[3].text, "L75");
    }
}

TEST_F(Attaque, EveryDropDownOnBlankSendsTheWholeAddress) {
    ouvrir();
    a->BtnAttaquer();
    ASSERT_NE(h.transport.last(), nullptr);
    EXPECT_EQ(h.transport.last()->url,
              debut +
                  "a%207&lieu=terrain&percent=&soldate=0&fugasse=0&feu=0&concierge=0"
                  "&barbare=0&tueuse=0&tank=0&artilleuse=0");
    EXPECT_EQ(h.transport.last()->method, engine::HttpMethod::Post);
    // A send shows the overlay, until its reply.
    EXPECT_TRUE(a->Chargement->activeSelf());
}

TEST_F(Attaque, TheThresholdAndTheSharesSendTheirValues) {
    ouvrir();
    // The threshold goes out as the number of its label, L30 as 30 and L90 as 90, except the last
    // option: L100 sends an empty percent, just as blank does.
    const std::pair<int, const char*> seuils[] = {{1, "30"}, {7, "90"}, {8, ""}};
    for (auto [index, valeur] : seuils) {
        SCOPED_TRACE(index);
        // Set again in each pass, because the reply at the end of envoyer puts the drop-downs back
        // on blank.
        a->percent->setValue(index);
        // A share goes out as the index of its option, not as a percentage: option 3, labelled
        // L75, is sent as feu=3.
        a->parts[2]->setValue(3);  // feu, on the option labelled from DePerte75
        a->parts[7]->setValue(4);
        EXPECT_EQ(
            envoyer(),
            debut + "a%207&lieu=terrain&percent=" + valeur +
                "&soldate=0&fugasse=0&feu=3&concierge=0&barbare=0&tueuse=0&tank=0&artilleuse=4");
    }
}

TEST_F(Attaque, AfterASendTheDropDownsAreBlankAndTheLatestReplyNamesTheAlliance) {
    ouvrir();
    a->percent->setValue(3);
    for (const auto& l : a->parts) l->setValue(2);
    // Holds both messages at once: the success panel opens and its text ends up as messageDanger.
    envoyer(reponse(
        "b9", R"({"messageSuccess":"Attaque lancée","messageDanger":"Trop peu de troupes"})"));
    EXPECT_EQ(a->percent->value(), 0);
    for (const auto& l : a->parts) EXPECT_EQ(l->value(), 0);
    EXPECT_FALSE(a->Chargement->activeSelf());
    EXPECT_TRUE(a->MessageSuccessPanel->activeSelf());
    EXPECT_EQ(a->MessageSuccessTexts->text, "Trop peu de troupes");
    // Its answer holds no alliance: the next send names none.
    EXPECT_EQ(envoyer(R"({"message":{}})"),
              debut +
                  "b9&lieu=terrain&percent=&soldate=0&fugasse=0&feu=0&concierge=0"
                  "&barbare=0&tueuse=0&tank=0&artilleuse=0");
    // "&lieu=" is six characters long, so the cut stops right after it and shows that nothing
    // follows id_alliance=. The b9 of the earlier reply was not kept.
    EXPECT_EQ(envoyer().substr(0, debut.size() + 6), debut + "&lieu=");
}

TEST_F(Attaque, ASendBeforeTheFirstReplySendsNothing) {
    ouvrir(false);
    a->BtnAttaquer();
    // The opening request alone, still unanswered.
    EXPECT_EQ(h.transport.countTo(adresse("/alliance/attaque?")), 1u);
    EXPECT_FALSE(a->test);
}

TEST_F(Attaque, AFailedSendLeavesThePopupAndItsOverlay) {
    ouvrir();
    // Moved off blank so that a rebuild would show: a reply puts the value back to 0, a failure
    // leaves it at 1.
    a->parts[0]->setValue(1);
    a->BtnAttaquer();
    h.transport.fail("", "refused");
    h.frame();
    EXPECT_TRUE(h.log.contains("Error downloading: refused"));
    EXPECT_TRUE(a->Chargement->activeSelf());
    EXPECT_EQ(a->parts[0]->value(), 1);
}

TEST_F(Attaque, ClosingTakesTheCopyAway) {
    ouvrir();
    a->BtnClose();
    h.frame();
    EXPECT_FALSE(a);
    EXPECT_TRUE(popups->getComponentsInChildren<AttaquerAllianceBehaviour>(true).empty());
}

}  // namespace
}  // namespace social_test
