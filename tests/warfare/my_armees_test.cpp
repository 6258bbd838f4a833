// The troop moves opened from the unit detail: the opening request and the
// refresh in its first frame, the places and captions of a reply, the slider
// bounded by the count at the origin, the move's address, and the places the
// player chose kept across a refresh.
#include <gtest/gtest.h>

#include <string>

#include "tests/warfare/armee_fixture.hpp"

namespace {

using namespace warfare_test;

const std::string kLangue =
    R"("langue":{"Loge":"Loge","Habitation":"Dôme","Territoire":"Territoire","Deplacer":"Déplacer",)"
    R"("DeLaDu":"De la","Vers":"Vers","NombreDeSoldat":"Nombre de soldats"})";

// A move reply for `cle` with its counts at the lodge, the dome and the territory.
std::string lieux(const std::string& cle, int loge, int dome, int terrain,
                  const std::string& langue = kLangue, const std::string& message = "") {
    auto n = [&](int v) { return "{\"" + cle + "\":" + std::to_string(v) + "}"; };
    return "{" + langue + ",\"" + cle + "\":{\"nom\":\"Soldate\"},\"logeD\":" + n(loge) +
           ",\"domeD\":" + n(dome) + ",\"terrainD\":" + n(terrain) + ",\"message\":{" + message +
           "}}";
}

struct Deplacement : Armee {
    warfare::MyArmees* m = nullptr;
    // The moves of `cle`, opened from its detail at 30 s on the clock.
    void ouvrir(const std::string& cle = "soldate") {
        h.runFor(30, kPas);
        ouvrirDetail(cle, reponseDetail(cle, R"("nom":"x")"));
        detail()->BtDeplacer();
        m = deplacement();
        ASSERT_NE(m, nullptr);
    }
    std::string chemin(const char* nom) const { return m->object().path() + "/" + nom; }
    // A place chosen as the player does: the list opened, an option tapped.
    void choisir(const char* liste, int index) {
        glm::vec2 centre{};
        ASSERT_TRUE(testing_support::screenCentre(h, chemin(liste), centre));
        testing_support::tap(h, centre);
        engine::Dropdown* d =
            testing_support::objectAt(h, chemin(liste))->getComponent<engine::Dropdown>();
        engine::Object* options = d->listObject();
        ASSERT_NE(options, nullptr);
        ASSERT_TRUE(
            testing_support::pressButton(h, options->child(static_cast<size_t>(index))->path()));
    }
    engine::Slider& curseur() { return *m->DeplacementSlider; }
};

using DeplacementTest = Deplacement;

TEST_F(DeplacementTest,
       TheOpeningRequestIsTheDetailsAndTheRefreshFollowsInTheFirstFrameThenEveryTwentySeconds) {
    ouvrir();
    EXPECT_EQ(combien(kDeplacement), 1u);
    h.frame(kPas);
    // The panel's clock of the last fetch starts at 0.
    EXPECT_EQ(envoyes(kDeplacement),
              (std::vector<std::string>(2, std::string(kDeplacement) + "&TypeSofa=soldate")));
    EXPECT_FALSE(montre(m->Chargement));
    ASSERT_TRUE(repondre(kDeplacement, lieux("soldate", 20, 12, 3)));
    ASSERT_TRUE(repondre(kDeplacement, lieux("soldate", 20, 12, 3)));
    h.runFor(19.5, kPas);
    EXPECT_EQ(combien(kDeplacement), 2u);
    h.runFor(1, kPas);
    EXPECT_EQ(combien(kDeplacement), 3u);
    EXPECT_FALSE(montre(m->Chargement));
}

TEST_F(DeplacementTest, AReplyOffersThePlacesAfterAnEmptyChoiceAndFillsTheCaptions) {
    ouvrir();
    ASSERT_TRUE(repondre(kDeplacement, lieux("soldate", 20, 12, 3)));
    for (engine::Dropdown* d :
         {m->DeplacementDeLaDropdown.get(), m->DeplacementVersDropdown.get()}) {
        ASSERT_EQ(d->options.size(), 4u);
        EXPECT_EQ(d->options[0].text, "");
        EXPECT_EQ(d->options[1].text, "Loge");
        EXPECT_EQ(d->options[2].text, "Dôme");
        EXPECT_EQ(d->options[3].text, "Territoire");
        EXPECT_EQ(d->value(), 0);
    }
    EXPECT_EQ(m->SofaHeader->text, "Deplacement de Soldate");
    EXPECT_EQ(m->SofaNobre->text, "Nombre de soldats");
    EXPECT_EQ(m->DeplacementDeLaDropdownLabel->text, "De la");
    EXPECT_EQ(m->DeplacementVersDropdownLabel->text, "Vers");
    EXPECT_EQ(m->DeplacementDeplacerButtonText->text, "Déplacer");
    EXPECT_EQ(curseur().maxValue, 0.0f) << "the caption reads 0 as a number";
}

TEST_F(DeplacementTest, TheOriginBoundsTheSliderAndTheMoveSendsItsNumberAndBothPlaces) {
    ouvrir();
    ASSERT_TRUE(repondre(kDeplacement, lieux("soldate", 20, 12, 3)));
    choisir("DeplacementDeLaDropdown", 2);
    EXPECT_EQ(curseur().maxValue, 12.0f);
    curseur().setValue(40);
    EXPECT_EQ(curseur().value(), 12.0f);
    EXPECT_EQ(m->NbreSofasdeplaces->text, "12");
    // Back to no origin: the maximum stays.
    choisir("DeplacementDeLaDropdown", 0);
    EXPECT_EQ(curseur().maxValue, 12.0f);
    choisir("DeplacementDeLaDropdown", 2);
    choisir("DeplacementVersDropdown", 3);
    curseur().setValue(5);
    EXPECT_EQ(m->NbreSofasdeplaces->text, "5");
    ASSERT_TRUE(testing_support::pressButton(h, chemin("BtnDeplacer")));
    EXPECT_EQ(envoyes(kDeplacement).back(),
              std::string(kDeplacement) +
                  "&move&nombre=5&type=soldate&origine=2&destination=3&TypeSofa=soldate");
    EXPECT_TRUE(montre(m->Chargement));
    // The next refresh comes 20 s after the move.
    const size_t n = combien(kDeplacement);
    h.runFor(19.5, kPas);
    EXPECT_EQ(combien(kDeplacement), n);
}

TEST_F(DeplacementTest, ARefreshKeepsTheChosenPlacesAndBoundsTheSliderByTheNewCountThere) {
    ouvrir();
    h.frame(kPas);
    ASSERT_TRUE(repondre(kDeplacement, lieux("soldate", 20, 12, 3)));
    ASSERT_TRUE(repondre(kDeplacement, lieux("soldate", 20, 12, 3)));
    choisir("DeplacementDeLaDropdown", 2);
    choisir("DeplacementVersDropdown", 3);
    curseur().setValue(10);
    h.runFor(20.5, kPas);
    ASSERT_TRUE(repondre(kDeplacement, lieux("soldate", 20, 8, 3)));
    EXPECT_EQ(m->DeplacementDeLaDropdown->value(), 2);
    EXPECT_EQ(m->DeplacementVersDropdown->value(), 3);
    EXPECT_EQ(curseur().maxValue, 8.0f);
    EXPECT_EQ(curseur().value(), 8.0f);
    m->BtnDeplacer();
    EXPECT_EQ(envoyes(kDeplacement).back(),
              std::string(kDeplacement) +
                  "&move&nombre=8&type=soldate&origine=2&destination=3&TypeSofa=soldate");

    // Places under other captions are other choices: both lists start over.
    const std::string autre =
        R"("langue":{"Loge":"Loge","Habitation":"Maison","Territoire":"Terres"})";
    ASSERT_TRUE(repondre(kDeplacement, lieux("soldate", 20, 8, 3, autre)));
    EXPECT_EQ(m->DeplacementDeLaDropdown->value(), 0);
    EXPECT_EQ(m->DeplacementVersDropdown->value(), 0);
    EXPECT_EQ(curseur().maxValue, 0.0f);
    EXPECT_EQ(curseur().value(), 0.0f);
}

TEST_F(DeplacementTest, TheTanksMovesNameTheTanksTwice) {
    ouvrir("tank");
    ASSERT_TRUE(repondre(kDeplacement, lieux("tank", 4, 0, 0)));
    choisir("DeplacementDeLaDropdown", 1);
    choisir("DeplacementVersDropdown", 2);
    curseur().setValue(4);
    m->BtnDeplacer();
    EXPECT_EQ(envoyes(kDeplacement).back(),
              std::string(kDeplacement) +
                  "&move&nombre=4&type=tank&origine=1&destination=2&TypeSofa=tank");
    // A failure leaves its line and the overlay.
    ASSERT_TRUE(h.transport.fail(kDeplacement + std::string("&move"), "refusé"));
    h.frame(kPas);
    EXPECT_TRUE(montre(m->Chargement));
    EXPECT_EQ(h.log.texts().back(), "Error downloading: refusé");
}

}  // namespace
