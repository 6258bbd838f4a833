// The breeding panel opened from the stable's ring: its first request, the
// reply's texts and pictures, one animal per slaughter, the description, and
// a failed request.
#include "town/elevage.hpp"

#include <gtest/gtest.h>

#include "tests/town/panneaux_fixture.hpp"

namespace {

using namespace town_tests;

// The address stops at the player's id, with its accent percent-encoded as UTF-8. Requests go on
// with `&nom=` and more, and the replies below are still matched by this shorter form.
constexpr const char* kElevage = "http://jeu.test/assemblee/elevage?id=zo%C3%A9";

// Builds a reply keyed by the animal, with the count as a JSON string. The name stays "Moutons"
// whatever the key, so a reply for another animal reads the same name.
std::string reponse(const std::string& animal, const std::string& nombre,
                    const std::string& message = "{}") {
    return "{\"" + animal +
           R"(":{"nom":"Moutons","Description":"Ils donnent la laine.","nombre":")" + nombre +
           R"("},"message":)" + message + "}";
}

struct ElevageTest : PanneauxVille {
    town::Elevage* panneau() { return ouvert<town::Elevage>(); }
    // Keeps the sending order and passes over the town's and the ring's own requests, so a test
    // can compare the whole list or take its last entry.
    std::vector<std::string> envoyes() const {
        std::vector<std::string> out;
        for (const auto& r : h.transport.requests())
            if (r.url.find("/assemblee/elevage") != std::string::npos ||
                r.url.find("/batiments/description") != std::string::npos)
                out.push_back(r.url);
        return out;
    }
    // The stable on plot 35, its ring's reply applied, then its breeding
    // button for `animal`.
    void ouvrir(const std::string& animal) {
        // The order matters: the plot needs its stable before the tap, and the ring needs its
        // detail reply before its breeding button is used.
        construire(instantane({{35, batiment("etable", 1)}}));
        presser("35");
        repondre(detail("etable", R"("nom":"Étable","TempsEncours":0)"));
        auto* anneau = ouvert<town::SettingsDetailBatimentMin>();
        // A fatal assertion returns from the function it stands in, which must therefore return
        // void.
        ASSERT_NE(anneau, nullptr);
        anneau->BtElevage(animal);
        ASSERT_NE(panneau(), nullptr);
    }
};

TEST_F(ElevageTest, AReplyShowsTheCountWithTheNameAndTheAnimalsPictureTwice) {
    ouvrir("mouton");
    EXPECT_EQ(envoyes(), std::vector<std::string>{std::string(kElevage) + "&nom=mouton"});
    EXPECT_TRUE(panneau()->object().activeInHierarchy());
    EXPECT_EQ(panneau()->object().parent(), popups);
    EXPECT_TRUE(panneau()->Chargement->activeSelf());
    ASSERT_TRUE(h.transport.reply(kElevage, reponse("mouton", "12")));
    h.frame();
    town::Elevage& e = *panneau();
    EXPECT_EQ(e.elements, "mouton");
    EXPECT_EQ(e.Nom->text, "Moutons");
    EXPECT_EQ(e.Description->text, "Ils donnent la laine.");
    // The label joins two fields of the reply, `nombre` "12" and `nom` "Moutons".
    EXPECT_EQ(e.Nombre->text, "12 Moutons");
    EXPECT_EQ(e.animal->sprite, e.Sprites[1]);
    EXPECT_EQ(e.Imageanimal->sprite, e.Sprites[1]);
    EXPECT_FALSE(e.Chargement->activeSelf());
    EXPECT_FALSE(e.MessageSuccessPanel->activeSelf());
}

TEST_F(ElevageTest, EachSlaughterSendsOneAnimalAndTheReplyRefillsThePanel) {
    ouvrir("mouton");
    ASSERT_TRUE(h.transport.reply(kElevage, reponse("mouton", "12")));
    h.frame();
    const std::string bouton = panneau()->object().path() + "/BtEgorger";
    // Two clicks with no reply between them: a slaughter still on its way doesn't hold back the
    // next, and each request carries `nombre=1` rather than a total of 2.
    ASSERT_TRUE(clic(bouton));
    ASSERT_TRUE(clic(bouton));
    const std::string egorger =
        std::string(kElevage) + "&egorger=egorger&type=mouton&nombre=1&nom=mouton";
    EXPECT_EQ(envoyes(),
              (std::vector<std::string>{std::string(kElevage) + "&nom=mouton", egorger, egorger}));
    EXPECT_TRUE(panneau()->Chargement->activeSelf());
    // Two slaughters are outstanding, and each of the two replies below answers one of them.
    ASSERT_TRUE(h.transport.reply(
        kElevage, reponse("mouton", "11", R"({"messageSuccess":"Un mouton égorgé."})")));
    h.frame();
    EXPECT_EQ(panneau()->Nombre->text, "11 Moutons");
    EXPECT_EQ(panneau()->MessageSuccessTexts->text, "Un mouton égorgé.");
    // A refusal is shown in the same text and panel as a success, replacing the earlier message.
    ASSERT_TRUE(h.transport.reply(
        kElevage, reponse("mouton", "11", R"({"messageDanger":"Plus assez de moutons."})")));
    h.frame();
    EXPECT_EQ(panneau()->MessageSuccessTexts->text, "Plus assez de moutons.");
    EXPECT_TRUE(panneau()->MessageSuccessPanel->activeSelf());
}

TEST_F(ElevageTest, TheDescriptionAsksForTheAnimal) {
    ouvrir("vache");
    ASSERT_TRUE(clic(panneau()->object().path() + "/Btnescription"));
    EXPECT_EQ(envoyes().back(), "http://jeu.test/batiments/description?id=zo%C3%A9&nom=vache");
    EXPECT_EQ(panneau()->noms1, "vache");
}

TEST_F(ElevageTest, AFailedRequestLogsAndKeepsTheOverlayAndTheTexts) {
    ouvrir("chevre");
    // No reply has filled the panel yet, so after the failure the count is still empty and the
    // loading overlay still covers it.
    ASSERT_TRUE(h.transport.fail(kElevage, "délai dépassé"));
    h.frame();
    EXPECT_TRUE(h.log.contains("Error downloading: délai dépassé"));
    EXPECT_TRUE(panneau()->Chargement->activeSelf());
    EXPECT_EQ(panneau()->Nombre->text, "");
    // An unknown animal's reply fills the texts and leaves the pictures.
    panneau()->Imageanimal->sprite = "avant";
    // Runs the request routine directly, with an animal that has no picture. The marker "avant"
    // set beforehand would be overwritten if a default picture were chosen.
    panneau()->startRoutine(panneau()->ElementElevage(kElevage, "lama"));
    ASSERT_TRUE(h.transport.reply(kElevage, reponse("lama", "2")));
    h.frame();
    EXPECT_EQ(panneau()->Nombre->text, "2 Moutons");
    EXPECT_EQ(panneau()->Imageanimal->sprite, "avant");
    EXPECT_FALSE(panneau()->Chargement->activeSelf());
}

}  // namespace
