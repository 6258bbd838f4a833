// Server labels copied into captions, placeholders, drop-downs and fields.
#include "common/libelles_serveur.hpp"

#include <gtest/gtest.h>

#include "engine/core/object.hpp"
#include "tests/support/harness.hpp"

namespace {

using common::ReponseServeur;

class CommonLibelles : public ::testing::Test {
  protected:
    testing_support::Harness h;
    engine::Ref<engine::Object> ecran = h.scene().create("Register");
    const ReponseServeur reponse{
        R"({"register":{"titre":"Inscription","pseudo":"Votre pseudo","nombre":3},)"
        R"("tags":["Or","Fer","Bois"],"langue":{"soldate":"Soldate","tank":"Tank"}})"};
};

TEST_F(CommonLibelles, CopieLesTextes) {
    auto& titre = h.scene().create("Titre", ecran.get()).addComponent<engine::Text>("ancien");
    common::ecrire(titre, reponse["register"], "titre");
    EXPECT_EQ(titre.text, "Inscription");
    // A member the reply lacks, or one that is no text, empties the caption.
    common::ecrire(titre, reponse["register"], "absent");
    EXPECT_EQ(titre.text, "");
    titre.text = "ancien";
    common::ecrire(titre, reponse["register"], "nombre");
    EXPECT_EQ(titre.text, "");
    common::ecrire(engine::Ref<engine::Text>(), reponse["register"], "titre");
}

TEST_F(CommonLibelles, CopieLePlaceholder) {
    auto& champ = h.scene().create("Pseudo", ecran.get()).addComponent<engine::InputField>();
    auto& indice = h.scene().create("Placeholder", &champ.object()).addComponent<engine::Text>();
    champ.placeholder = indice;
    common::ecrirePlaceholder(champ, reponse["register"], "pseudo");
    EXPECT_EQ(indice.text, "Votre pseudo");
    EXPECT_EQ(champ.text, "");
}

TEST_F(CommonLibelles, ListeVideePuisRemplie) {
    auto& liste = h.scene().create("Tags", ecran.get()).addComponent<engine::Dropdown>();
    liste.addOptions(std::vector<std::string>{"ancien1", "ancien2"});
    liste.setValue(1);
    common::remplirListe(liste, reponse["tags"]);
    ASSERT_EQ(liste.options.size(), 3u);
    EXPECT_EQ(liste.options[0].text, "Or");
    EXPECT_EQ(liste.options[2].text, "Bois");
    EXPECT_EQ(liste.value(), 0);

    common::remplirListe(liste, reponse["langue"]);
    ASSERT_EQ(liste.options.size(), 2u);
    EXPECT_EQ(liste.options[1].text, "Tank");

    // A reply without the list leaves an empty drop-down, as it was refilled.
    common::remplirListe(liste, reponse["absent"]);
    EXPECT_TRUE(liste.options.empty());
}

// The player's choice survives a refill with the same options, and only then.
TEST_F(CommonLibelles, ListeRempliePuisChoixGardeSiLesOptionsSontLesMemes) {
    const std::vector<std::string> offertes{"Choisir", "1 h", "3 h"};
    struct Cas {
        const char* nom;
        std::vector<std::string> nouvelles;
        bool garde;
    };
    const Cas cas[] = {
        {"the same texts", offertes, true},
        {"one text changed", {"Choisir", "1 heure", "3 h"}, false},
        {"the same texts in another order", {"Choisir", "3 h", "1 h"}, false},
        {"one more", {"Choisir", "1 h", "3 h", "6 h"}, false},
        {"one less", {"Choisir", "1 h"}, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        auto& liste = h.scene().create("Durees", ecran.get()).addComponent<engine::Dropdown>();
        auto& legende = h.scene().create("Legende", &liste.object()).addComponent<engine::Text>();
        liste.captionText = legende;
        int evenements = 0;
        liste.onValueChanged.addListener([&](int) { ++evenements; });
        common::remplirListe(liste, offertes);
        liste.setValue(2);
        evenements = 0;
        EXPECT_EQ(common::remplirListeEnGardant(liste, c.nouvelles), c.garde);
        ASSERT_EQ(liste.options.size(), c.nouvelles.size());
        for (size_t i = 0; i < c.nouvelles.size(); ++i)
            EXPECT_EQ(liste.options[i].text, c.nouvelles[i]);
        EXPECT_EQ(liste.value(), c.garde ? 2 : 0);
        EXPECT_EQ(legende.text, c.garde ? "3 h" : c.nouvelles[0]);
        EXPECT_EQ(evenements, 0) << "a refill is no choice of the player";
    }
    EXPECT_FALSE(common::remplirListeEnGardant(engine::Ref<engine::Dropdown>(), offertes));
}

// A reply never overwrites a field the player changed since the replies last wrote it.
TEST_F(CommonLibelles, ChampEcritSaufSiLeJoueurLAChange) {
    auto& champ = h.scene().create("Description", ecran.get()).addComponent<engine::InputField>();
    std::string dernier;
    EXPECT_TRUE(common::remplirChampEnGardant(champ, "Un empire du Mandé", dernier));
    EXPECT_EQ(champ.text, "Un empire du Mandé");
    // Untouched, the field follows the server.
    EXPECT_TRUE(common::remplirChampEnGardant(champ, "Un empire du Manden", dernier));
    EXPECT_EQ(champ.text, "Un empire du Manden");

    // Typed and not sent: every later reply leaves it, whatever it brings.
    champ.setText("Ma description");
    for (const char* serveur : {"Un empire du Manden", "Autre chose", ""}) {
        EXPECT_FALSE(common::remplirChampEnGardant(champ, serveur, dernier)) << serveur;
        EXPECT_EQ(champ.text, "Ma description");
    }
    // Once the server holds what the player typed, its changes show again.
    EXPECT_TRUE(common::remplirChampEnGardant(champ, "Ma description", dernier));
    EXPECT_TRUE(common::remplirChampEnGardant(champ, "Corrigée par le serveur", dernier));
    EXPECT_EQ(champ.text, "Corrigée par le serveur");

    // Put back by the player to what the replies wrote: the server's again.
    champ.setText("x");
    champ.setText("Corrigée par le serveur");
    EXPECT_TRUE(common::remplirChampEnGardant(champ, "Nouvelle", dernier));
    EXPECT_EQ(champ.text, "Nouvelle");
    EXPECT_FALSE(common::remplirChampEnGardant(engine::Ref<engine::InputField>(), "x", dernier));
}

}  // namespace
