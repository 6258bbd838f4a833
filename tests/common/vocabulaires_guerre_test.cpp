/*
 * Checks the fixed lookup tables for loss thresholds, troop places, unit types and espionage
 * types. Each lookup is tried with known keys and with keys outside its table, which give an empty
 * text or a null pointer.
 */
#include <gtest/gtest.h>

#include "common/lieux_troupes.hpp"
#include "common/seuil_perte.hpp"
#include "common/types_espionnage.hpp"
#include "common/types_unite.hpp"

namespace {

TEST(SeuilPerte, IndexOneToSevenGivesThirtyToNinetyAnyOtherTheEmptyText) {
    // The known rows follow (index + 2) * 10: 1 gives 30, 4 gives 60, 7 gives 90.
    const std::pair<int, const char*> cas[] = {{-1, ""}, {0, ""}, {1, "30"}, {4, "60"},
                                               {7, "90"}, {8, ""},  {100, ""}};
    for (const auto& [index, attendu] : cas) EXPECT_EQ(common::seuilPerte(index), attendu) << index;
}

TEST(LieuTroupes, TheMovePanelAndTheAttackScreensNumberThePlacesApart) {
    // The numberings run in opposite directions: "loge" is 1 for a move but 3 for an attack.
    const std::tuple<const char*, int, int> cas[] = {
        {"loge", 1, 3}, {"dome", 2, 2}, {"terrain", 3, 1}};
    for (const auto& [cle, deplacement, attaque] : cas) {
        ASSERT_NE(common::lieuDeplacement(deplacement), nullptr);
        EXPECT_EQ(common::lieuDeplacement(deplacement)->cle, cle);
        EXPECT_EQ(common::lieuAttaque(attaque)->cle, cle);
    }
    EXPECT_EQ(common::lieuDeplacement(0), nullptr);
    EXPECT_EQ(common::lieuAttaque(0), nullptr);
    EXPECT_EQ(common::lieuAttaque(4), nullptr);
}

TEST(TypeUnite, SevenBandsFightAndTheLookupsRefuseOtherKeys) {
    int bandes = 0;
    for (const common::TypeUnite& t : common::kTypesUnite) bandes += t.bande;
    EXPECT_EQ(bandes, 7);
    for (std::string_view b : common::kBandes) EXPECT_TRUE(common::typeUnite(b)->bande) << b;
    // Keys are case-sensitive and exact.
    EXPECT_EQ(common::typeUnite("Soldate"), nullptr);
    EXPECT_EQ(common::typeEspionnage("mori"), nullptr);
    EXPECT_EQ(common::typeEspionnage("Mori")->niveau, 20);
}

}  // namespace
