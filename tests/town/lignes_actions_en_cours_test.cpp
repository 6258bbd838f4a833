// The rows of the running-actions lists: the placeholder's empty panel, each
// row type's texts from its own keys, the pictures by kind (another kind
// leaves the picture), a missing key, and the refill in every frame.
#include "town/lignes_actions_en_cours.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/ui/builder.hpp"
#include "tests/support/harness.hpp"

namespace {

// Builds list rows from their prefabs, hands them a JSON reply and a row number, and checks the
// texts, panels and sprite that Display() leaves. The reply is an array and the row number picks
// the entry; its nb decides between the data panel and the empty one, and its type picks the
// sprite. The tests then rebind the same row, give it another reply or just run a frame, to see
// what is rewritten and what stays.
struct LignesEnCoursTest : ::testing::Test {
    testing_support::Harness h;
    engine::Ref<engine::Object> canvas = engine::ui::canvas(h.scene(), nullptr, "Canvas").object();

    // L is the row component the prefab carries; callers have to name it since no argument gives
    // it away. Reply and row number are set before Display(), which reads both, so the row comes
    // back already filled once.
    template <class L>
    L& ligne(const engine::Prefab& modele, const std::string& tableau, int row = 0) {
        engine::Object* o = h.scene().instantiate(modele, canvas.get());
        auto* l = o->getComponent<L>();
        l->Tableau = common::ReponseServeur(tableau);
        l->SetRowNumber(row);
        l->Display();
        return *l;
    }
};

// Values are expected with a blank in front: the key nom with "Grenier" shows as " Grenier".
TEST_F(LignesEnCoursTest, EachRowFillsItsTextsFromItsOwnKeysAndThePlaceholderItsEmptyPanel) {
    // Construction.
    {
        auto& l = ligne<town::Construction>(
            town::ligneConstructionPrefab(),
            R"([{"nb":"0","aucune":"Aucune construction"},)"
            R"({"nb":"2","nom":"Grenier","TempsEncours":"00:12","datefin":"02:31","type":"silo"}])",
            1);
        EXPECT_EQ(l.ReuseIdentifier(), "ExampleTableViewCellReuseIdentifier");
        EXPECT_TRUE(l.ConstructionEncoursPanel->activeSelf());
        EXPECT_FALSE(l.AucuneConstructionEncoursPanel->activeSelf());
        EXPECT_EQ(l.ConstructionTnomText->text, " Grenier");
        EXPECT_EQ(l.ConstructionTempsEncoursText->text, " 00:12");
        EXPECT_EQ(l.ConstructionDataText->text, " 02:31");
        EXPECT_EQ(l.Construction_Image->sprite, l.Grenier);
        // The placeholder at row 0, once the list rebinds the row.
        l.SetRowNumber(0);
        l.Display();
        EXPECT_FALSE(l.ConstructionEncoursPanel->activeSelf());
        EXPECT_TRUE(l.AucuneConstructionEncoursPanel->activeSelf());
        EXPECT_EQ(l.AucuneConstructionEncoursText->text, " Aucune construction");
        // The data texts keep what they showed.
        EXPECT_EQ(l.ConstructionTnomText->text, " Grenier");
    }
    {
        // The time's key is tempsEncours here, with a small t, where Construction and
        // LivraisonEncours read TempsEncours.
        auto& l = ligne<town::Production>(
            town::ligneProductionPrefab(),
            R"([{"nb":"1","nom":"Champ","EnCoursQui":"6 ouvrières","tempsEncours":"00:08","type":"nourriture"}])");
        EXPECT_EQ(l.ProductionnomText->text, " Champ");
        EXPECT_EQ(l.ProductionEncoursQuiText->text, " 6 ouvrières");
        EXPECT_EQ(l.ProductiontempsEncoursText->text, " 00:08");
        EXPECT_EQ(l.Production_Image->sprite, l.Nourriture);
    }
    {
        // The kind armes picks the field Chefsdeguerre: a kind and its picture field need not
        // share a name.
        auto& l = ligne<town::Recherche>(
            town::ligneRecherchePrefab(),
            R"([{"nb":"1","nom":"Armes","EnCoursQui":"Laboratoire","datefin":"04:10","type":"armes"}])");
        EXPECT_EQ(l.RechercheNomText->text, " Armes");
        EXPECT_EQ(l.RechercheEncoursQuiText->text, " Laboratoire");
        EXPECT_EQ(l.RechercheDataText->text, " 04:10");
        EXPECT_EQ(l.Recherche_Image->sprite, l.Chefsdeguerre);
    }
    {
        auto& l = ligne<town::Chasser>(
            town::ligneChasserPrefab(), R"([{"nb":"0","aucune":"Aucune chasse","VousAvez":"x"}])");
        EXPECT_FALSE(l.ChasseEncoursPanel->activeSelf());
        EXPECT_TRUE(l.AucuneChasseEncoursPanel->activeSelf());
        EXPECT_EQ(l.AucuneChasseEncoursText->text, " Aucune chasse");
        // VousAvez is in the entry, yet its text is still empty, without even the leading blank:
        // with nb at 0 the data texts are not filled.
        EXPECT_EQ(l.ChasserVousAvezText->text, "");
        // The same row gets a new reply and keeps its row number 0. nb comes as a number here and
        // as a string elsewhere; both forms count.
        l.Tableau = common::ReponseServeur(R"([{"nb":1,"VousAvez":"40 ouvrières","PourUne":"2 h","fin":"03:45"}])");
        l.Display();
        EXPECT_TRUE(l.ChasseEncoursPanel->activeSelf());
        EXPECT_EQ(l.ChasserVousAvezText->text, " 40 ouvrières");
        EXPECT_EQ(l.ChasserPourUneText->text, " 2 h");
        EXPECT_EQ(l.ChasserfinText->text, " 03:45");
    }
    {
        // A missing key shows a single blank.
        auto& l = ligne<town::LivraisonEncours>(
            town::ligneLivraisonEncoursPrefab(),
            R"([{"nb":"1","cauris":"1200","or":"300","fer":"0","libelleEncours":"Convoi",)"
            R"("TempsEncours":"00:20","datefin":"02:40"}])");
        EXPECT_EQ(l.CaurisNombreText->text, " 1200");
        EXPECT_EQ(l.OrNombreText->text, " 300");
        EXPECT_EQ(l.FerNombreText->text, " 0");
        EXPECT_EQ(l.NourritureNombreText->text, " ");
        EXPECT_EQ(l.LivraisonEncoursEnCoursText->text, " Convoi");
        EXPECT_EQ(l.LivraisonEncoursDebutText->text, " 00:20");
        EXPECT_EQ(l.LivraisonEncoursDebutData->text, " 02:40");
    }
}

TEST_F(LignesEnCoursTest, EveryKindHasItsPictureAndAnUnknownKindLeavesThePictureAsItWas) {
    using C = town::Construction;
    // Pairs each kind with a pointer to the member that holds its picture, so l.*champ reads the
    // expected sprite from the row itself and no sprite name is repeated here.
    const std::pair<const char*, std::string C::*> batiments[] = {
        {"silo", &C::Grenier},          {"entrepot", &C::Entrepot},
        {"loge", &C::Loge},             {"laboratoire", &C::Assemblee},
        {"solarium", &C::FeuillesMedicinale}, {"caserne", &C::Caserne},
        {"terrain", &C::Terrain},       {"marche", &C::Marche},
        {"ambassade", &C::Ambassade},   {"atelier", &C::Atelier},
        {"etable", &C::Elevage},        {"chambre_ouvrieres", &C::MaisonEsclave},
        {"chambre_soldates", &C::MaisonSofas}, {"chambre_sexuees", &C::MaisonRoyale},
        {"tour_espionnage", &C::ServiceSecret}, {"dome", &C::Feticheur},
    };
    // Collects the pictures, because the comparison with the field alone would still pass if two
    // fields held the same sprite. Sixteen kinds must give sixteen different entries.
    std::set<std::string> vus;
    for (auto [type, champ] : batiments) {
        // For silo this builds [{"nb":"1","type":"silo"}]. A new row for each kind keeps the
        // picture of the kind before out of the check.
        auto& l = ligne<C>(town::ligneConstructionPrefab(), std::string(R"([{"nb":"1","type":")") + type + "\"}]");
        EXPECT_EQ(l.Construction_Image->sprite, l.*champ) << type;
        vus.insert(l.*champ);
    }
    EXPECT_EQ(vus.size(), std::size(batiments));

    using R = town::Recherche;
    const std::pair<const char*, std::string R::*> recherches[] = {
        {"vitesse_de_ponte", &R::Economie},      {"genetique", &R::Formation},
        {"prevention", &R::Sante},               {"resistance_thoracique", &R::Artisanat},
        {"armes", &R::Chefsdeguerre},            {"reproduction", &R::Reproduction},
        {"vitesse_de_recherche", &R::Strategie}, {"communication", &R::Communication},
        {"vitesse_de_deplacement", &R::MoyenDeplacement},
    };
    for (auto [type, champ] : recherches) {
        auto& l = ligne<R>(town::ligneRecherchePrefab(), std::string(R"([{"nb":"1","type":")") + type + "\"}]");
        EXPECT_EQ(l.Recherche_Image->sprite, l.*champ) << type;
    }

    using P = town::Production;
    // bois goes to the field Cauris, terre to Or and pierre to Fer; only nourriture has the same
    // word on both sides.
    const std::pair<const char*, std::string P::*> ressources[] = {
        {"bois", &P::Cauris}, {"terre", &P::Or}, {"pierre", &P::Fer}, {"nourriture", &P::Nourriture}};
    for (auto [type, champ] : ressources) {
        auto& l = ligne<P>(town::ligneProductionPrefab(), std::string(R"([{"nb":"1","type":")") + type + "\"}]");
        EXPECT_EQ(l.Production_Image->sprite, l.*champ) << type;
    }

    // Another kind leaves the picture; a building key means nothing to a research.
    auto& l = ligne<C>(town::ligneConstructionPrefab(), R"([{"nb":"1","type":"dome"},{"nb":"1","type":"Silo"}])");
    // ligne() has already shown entry 0 and so set the dome picture. Entry 1 says "Silo" with a
    // capital, which does not count as "silo": kinds are matched by case.
    l.SetRowNumber(1);
    l.Display();
    EXPECT_EQ(l.Construction_Image->sprite, l.Feticheur);
    auto& r = ligne<R>(town::ligneRecherchePrefab(), R"([{"nb":"1","type":"silo"}])");
    EXPECT_EQ(r.Recherche_Image->sprite, "");
}

TEST_F(LignesEnCoursTest, ARowRefillsItselfInEveryFrameFromTheSharedReply) {
    auto& l = ligne<town::Construction>(town::ligneConstructionPrefab(), R"([{"nb":"1","nom":"Loge"}])");
    h.frame();
    EXPECT_EQ(l.ConstructionTnomText->text, " Loge");
    // The list's reply is shared: a row that is told nothing shows the change
    // at the next frame.
    l.ConstructionTnomText->text = "effacé";
    // No Display() call here: if " Loge" comes back over the text just overwritten, the frame
    // itself did the refill. Without the overwrite, the text left by ligne() would pass the check
    // unaided.
    h.frame();
    EXPECT_EQ(l.ConstructionTnomText->text, " Loge");
}

}  // namespace
