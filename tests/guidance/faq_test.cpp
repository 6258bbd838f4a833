// The FAQ: its one request, the 40 server texts, and the 24 section buttons.
#include <gtest/gtest.h>

#include "tests/guidance/guidance_fixture.hpp"

namespace guidance_test {
namespace {

using testing_support::pressButton;

constexpr const char* kBoutons =
    "Canvas/ParametreJeuParent/ParametreJeuPanel/ParametreJeuFaqPanel/Faq/Boutons";

struct FaqTest : MenuFixture {
    void ouvrir() {
        m.object().setActive(true);
        m.BtnFaqs();
        h.frame();
    }
    // The one section shown; "" when none or several are.
    std::string sectionMontree() const {
        std::string montree;
        int n = 0;
        for (const auto& s : faq.sections)
            if (s->activeSelf()) {
                montree = s->name();
                ++n;
            }
        return n == 1 ? montree : std::string();
    }
};

TEST_F(FaqTest, AsksOnceWhenItsTabFirstShowsAndFillsEachTextFromItsKey) {
    m.object().setActive(true);
    h.frame();
    EXPECT_EQ(h.transport.countTo(url("/faq")), 0u);
    ouvrir();
    ASSERT_EQ(h.transport.countTo(url("/faq")), 1u);
    EXPECT_EQ(h.transport.last()->url, url("/faq?id=zo%C3%A9%20b"));
    EXPECT_EQ(h.transport.last()->method, engine::HttpMethod::Post);
    EXPECT_TRUE(shown(faq.Chargement));

    // Every key but "faqglobalDonne3", each with its own text.
    std::string membres;
    for (const auto& t : guidance::Faq::kTextes) {
        if (std::string(t.cle) == "faqglobalDonne3") continue;
        membres +=
            std::string(membres.empty() ? "" : ",") + "\"" + t.cle + "\":\"texte " + t.cle + "\"";
    }
    h.transport.reply("", R"({"faq":{)" + membres + "}}");
    h.frame();
    size_t remplis = 0;
    for (size_t i = 0; i < faq.textes.size(); ++i) {
        const auto& t = guidance::Faq::kTextes[i];
        SCOPED_TRACE(t.cle);
        ASSERT_TRUE(faq.textes[i]);
        EXPECT_EQ(faq.textes[i]->object().name(), t.texte);
        // Each text lies in the section of its topic.
        EXPECT_EQ(faq.textes[i]->object().parent()->name(), t.section);
        if (std::string(t.cle) == "faqglobalDonne3") {
            EXPECT_EQ(faq.textes[i]->text, "");
        } else {
            EXPECT_EQ(faq.textes[i]->text, std::string("texte ") + t.cle);
            ++remplis;
        }
    }
    EXPECT_EQ(remplis, 39u);
    EXPECT_EQ(faq.textes[20]->object().name(), "faqglobal3Text");
    EXPECT_FALSE(shown(faq.Chargement));

    m.BtnObjectif();
    m.BtnFaqs();
    h.frames(2);
    EXPECT_EQ(h.transport.countTo(url("/faq")), 1u);
}

TEST_F(FaqTest, EachSectionButtonShowsItsSectionAloneBeforeAnyReply) {
    ouvrir();
    EXPECT_EQ(sectionMontree(), "Action");
    // Every button, tapped, shows its own section, whichever was shown.
    for (const char* section : guidance::Faq::kSections) {
        SCOPED_TRACE(section);
        ASSERT_TRUE(pressButton(h, std::string(kBoutons) + "/" + section + "b"));
        EXPECT_EQ(sectionMontree(), section);
    }
    faq.Marcheb();
    faq.Diamantb();
    EXPECT_EQ(sectionMontree(), "Diamant");
    // The shown section's button again: the same.
    faq.Diamantb();
    EXPECT_EQ(sectionMontree(), "Diamant");
    EXPECT_EQ(h.transport.countTo(url("/faq")), 1u);
}

TEST_F(FaqTest, AFailureKeepsTheBuiltTextsAndTheButtonsStillWork) {
    ouvrir();
    const std::string titre = faq.textes[0]->text;
    EXPECT_FALSE(titre.empty());
    ASSERT_TRUE(h.transport.fail("", "hors ligne"));
    h.frame();
    EXPECT_TRUE(h.log.contains("Error downloading: hors ligne"));
    EXPECT_TRUE(shown(faq.Chargement));
    EXPECT_EQ(faq.textes[0]->text, titre);
    // The overlay left up covers the sections, not their buttons.
    ASSERT_TRUE(pressButton(h, std::string(kBoutons) + "/Batimentb"));
    EXPECT_EQ(sectionMontree(), "Batiment");
    EXPECT_EQ(h.transport.countTo(url("/faq")), 1u);
}

}  // namespace
}  // namespace guidance_test
