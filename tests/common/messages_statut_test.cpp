// Status messages: which text stays on the panel, and when the panel is left
// as it was.
#include "common/messages_statut.hpp"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/harness.hpp"

namespace {

using common::ReponseServeur;

// Feeds server replies to the appliquerMessages functions and checks the panel's visibility, the
// text and its colour. A table of replies settles which message is kept and when the panel and
// text are left alone. A second fixture then applies several replies in a row to one text, because
// the colour left by one call is what the next call starts from. Both fixtures put the text on a
// child of the panel.
struct CasMessages {
    // Becomes part of the gtest test name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* nom;
    const char* reponse;
    // Replies without a usable message are run from both states: starting only from a closed
    // panel, code that hid the panel on such replies would pass too.
    bool panelOuvertAvant;
    bool panelOuvertApres;
    const char* texteApres;
};

class CommonMessagesStatut : public ::testing::TestWithParam<CasMessages> {
  protected:
    testing_support::Harness h;
    engine::Ref<engine::Object> panel = h.scene().create("MessageSuccessPanel");
    // The starting text "ancien" tells a text that was left alone from one that was emptied.
    engine::Ref<engine::Text> texte =
        h.scene().create("MessageSuccessTexts", panel.get()).addComponent<engine::Text>("ancien");
};

TEST_P(CommonMessagesStatut, DernierMessageNonVide) {
    const auto& cas = GetParam();
    panel->setActive(cas.panelOuvertAvant);
    common::appliquerMessages(ReponseServeur(cas.reponse), panel, texte);
    EXPECT_EQ(panel->activeSelf(), cas.panelOuvertApres);
    EXPECT_EQ(texte->text, cas.texteApres);
}

// Danger wins over success and success over warning, whatever their order in the reply: "A", "B"
// and "C" leave "C", and without the danger "B" stays. Empty strings, numbers and null do not
// count as messages, and a reply that is invalid JSON or has an array at its root acts like one
// without messages.
INSTANTIATE_TEST_SUITE_P(
    Cas, CommonMessagesStatut,
    ::testing::Values(
        CasMessages{
            "avertissementEtDanger",
            R"({"message":{"messageWarning":"Attention","messageSuccess":"","messageDanger":"Refuse"}})",
            false, true, "Refuse"},
        CasMessages{
            "lesTrois",
            R"({"message":{"messageWarning":"A","messageSuccess":"B","messageDanger":"C"}})", false,
            true, "C"},
        CasMessages{"avertissementEtSucces",
                    R"({"message":{"messageWarning":"A","messageSuccess":"B"}})", false, true, "B"},
        CasMessages{"succesSeul", R"({"message":{"messageSuccess":"Bravo"}})", false, true,
                    "Bravo"},
        CasMessages{"avertissementSeul", R"({"message":{"messageWarning":"Attention"}})", true,
                    true, "Attention"},
        // No message: the panel stays as the player left it, open or closed.
        CasMessages{"toutVideFerme",
                    R"({"message":{"messageWarning":"","messageSuccess":"","messageDanger":""}})",
                    false, false, "ancien"},
        CasMessages{"toutVideOuvert",
                    R"({"message":{"messageWarning":"","messageSuccess":"","messageDanger":""}})",
                    true, true, "ancien"},
        CasMessages{"messageAbsent", R"({"login":{}})", false, false, "ancien"},
        CasMessages{"messageAbsentOuvert", R"({"login":{}})", true, true, "ancien"},
        CasMessages{"messageNonTexte", R"({"message":{"messageDanger":5,"messageSuccess":null}})",
                    false, false, "ancien"},
        CasMessages{"jsonInvalide", "Internal Server Error", true, true, "ancien"},
        CasMessages{"tableau", R"([{"message":{"messageDanger":"X"}}])", false, false, "ancien"}),
    [](const auto& info) { return std::string(info.param.nom); });

class CommonMessagesCouleur : public ::testing::Test {
  protected:
    testing_support::Harness h;
    engine::Ref<engine::Object> panel = h.scene().create("MessageSuccessPanel");
    engine::Ref<engine::Text> texte =
        h.scene().create("MessageSuccessTexts", panel.get()).addComponent<engine::Text>();
    const glm::vec4 normale{0.2f, 0.3f, 0.4f, 1.0f};
    const ReponseServeur danger{R"({"message":{"messageDanger":"Non"}})"};
    const ReponseServeur avertissement{R"({"message":{"messageWarning":"Tiens"}})"};
    const ReponseServeur rien{R"({"message":{}})"};
};

// The plain variant sets the text but leaves the colour alone, even for a refusal.
TEST_F(CommonMessagesCouleur, SansPeintureLaCouleurNeChangePas) {
    texte->color = normale;
    common::appliquerMessages(danger, panel, texte);
    EXPECT_EQ(texte->color, normale);
}

// Screens that paint a refusal red never set the colour back.
TEST_F(CommonMessagesCouleur, RougeQuiReste) {
    texte->color = normale;
    common::appliquerMessagesRouge(avertissement, panel, texte);
    EXPECT_EQ(texte->color, normale);
    common::appliquerMessagesRouge(danger, panel, texte);
    EXPECT_EQ(texte->color, common::kRougeDanger);
    // The warning replaces "Non" but not the colour, so "Tiens" is shown in the red of the refusal
    // before it.
    common::appliquerMessagesRouge(avertissement, panel, texte);
    EXPECT_EQ(texte->text, "Tiens");
    EXPECT_EQ(texte->color, common::kRougeDanger);
}

TEST_F(CommonMessagesCouleur, CouleurQuiSuitLeMessage) {
    texte->color = normale;
    common::appliquerMessagesCouleur(danger, panel, texte, normale);
    EXPECT_EQ(texte->color, common::kRougeDanger);
    // A reply without a message must leave the colour too: going back to normale here would take
    // the red from "Non", which is still displayed.
    common::appliquerMessagesCouleur(rien, panel, texte, normale);
    EXPECT_EQ(texte->color, common::kRougeDanger);
    EXPECT_EQ(texte->text, "Non");
    common::appliquerMessagesCouleur(avertissement, panel, texte, normale);
    EXPECT_EQ(texte->text, "Tiens");
    EXPECT_EQ(texte->color, normale);
    // The colour follows the message that is kept, "B", not the warning it outranks. The text is
    // back to normale before this call, so the red checked below can only come from it.
    common::appliquerMessagesCouleur(
        ReponseServeur(R"({"message":{"messageWarning":"A","messageDanger":"B"}})"), panel, texte,
        normale);
    EXPECT_EQ(texte->color, common::kRougeDanger);
}

TEST_F(CommonMessagesCouleur, ReferencesDetruites) {
    engine::Ref<engine::Object> perdu;
    engine::Ref<engine::Text> aucun;
    // Empty references are accepted: the message is still chosen and returned, though there is no
    // panel to open or text to fill.
    EXPECT_EQ(common::appliquerMessages(danger, perdu, aucun), "Non");
    h.scene().destroy(*panel);
    h.frame();
    EXPECT_EQ(common::appliquerMessagesRouge(danger, engine::Ref<engine::Object>(),
                                             engine::Ref<engine::Text>()),
              "Non");
}

}  // namespace
