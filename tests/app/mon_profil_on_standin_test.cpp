// The demo player's own card in the assembled client, against the stand-in
// with the demo scenario: tests/app/mon_profil_walk.txt opens it from the
// hub's column, and each figure of the reply stands on its label's row,
// right after it, with the portrait that the chat and the members show.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/image.hpp"
#include "tests/app/standin_client_fixture.hpp"

namespace app_test {
namespace {

constexpr const char* kCarte = "Canvas/Ecrans/MonProfilParent/";

class MonProfilOnStandin : public ClientOnStandin {};

TEST_F(MonProfilOnStandin, TheOwnProfileWalkShowsEachFigureBesideItsLabel) {
    std::string error;
    auto script =
        app::Script::load(std::string(EMPIRE_SOURCE_DIR) + "/tests/app/mon_profil_walk.txt", error);
    ASSERT_TRUE(script) << error;
    start();
    ASSERT_EQ(rejouer(*script), app::Script::Status::Done) << script->error();
    EXPECT_GE(recus("/membres?id=demo"), 1u);
    EXPECT_TRUE(
        h.log.contains("script: Canvas/Ecrans/MonProfilParent/ProfilSexeJoueurText = Femme"));

    const char* lignes[][4] = {
        {"ProfilSexeJoueurTitre", "ProfilSexeJoueurText", "Sexe", "Femme"},
        {"ProfilAgeJoueurTitre", "ProfilAgeJoueurText", "Âge", "27"},
        {"ProfilPaysJoueurTitre", "ProfilPaysJoueurText", "Pays", "Sénégal"},
        {"ProfilDateInscriptionTitre", "ProfilDateInscriptionData", "Inscrite le", "18/12/2026"},
        {"ProfilDerniereConnexionTitre", "ProfilDerniereConnexionData", "Dernière connexion",
         "maintenant"},
        {"ProfilTempsConnexionTitre", "ProfilTempsConnexionData", "Déconnectée depuis", "0 min"},
        {"Medailles/NombreMediallesBronzePilleurTextTitre",
         "Medailles/NombreMediallesBronzePilleurText", "Bronze", "5"},
    };
    for (const auto& l : lignes) {
        SCOPED_TRACE(l[0]);
        const std::string titre = kCarte + std::string(l[0]), valeur = kCarte + std::string(l[1]);
        EXPECT_EQ(testing_support::textAt(h, titre), l[2]);
        EXPECT_EQ(testing_support::textAt(h, valeur), l[3]);
        EXPECT_TRUE(testing_support::besideItsLabel(h, titre, valeur));
    }
    engine::Object* portrait = testing_support::objectAt(h, std::string(kCarte) + "m_avatar");
    ASSERT_NE(portrait, nullptr);
    EXPECT_EQ(portrait->getComponent<engine::Image>()->sprite, "Avatar1");
}

}  // namespace
}  // namespace app_test
