// The recruitment row: the empty-list line of the servers' placeholder, the
// texts of a running recruitment, the picture of each kind, and the refill
// in every frame.
#include "warfare/recrutement.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/ui/builder.hpp"
#include "tests/support/harness.hpp"

namespace {

// Holds one scene and its canvas for the rows. The harness is declared before the canvas because
// members are built in declaration order and the canvas initialiser already uses `h.scene()`.
struct RecrutementTest : ::testing::Test {
    testing_support::Harness h;
    engine::Ref<engine::Object> canvas = engine::ui::canvas(h.scene(), nullptr, "Canvas").object();

    // Builds a row as a table would: the reply and the row number are set first, then `Display`
    // picks the entry of that number. The reference points into the scene, so it is good only
    // while the row's object lives. Calling it again adds another row under the same canvas.
    warfare::Recrutement& ligne(const std::string& tableau, int row = 0) {
        engine::Object* o = h.scene().instantiate(warfare::ligneRecrutementPrefab(), canvas.get());
        auto* l = o->getComponent<warfare::Recrutement>();
        l->Tableau = common::ReponseServeur(tableau);
        l->SetRowNumber(row);
        // The explicit call fills the texts at once, so a test can read them without running a
        // frame.
        l->Display();
        return *l;
    }
};

TEST_F(RecrutementTest, ThePlaceholderShowsTheEmptyLineAlone) {
    warfare::Recrutement& l = ligne(R"([{"nb":"0","aucun":"Aucun recrutement","nom":"Soldate"}])");
    EXPECT_EQ(l.ReuseIdentifier(), "ExampleTableViewCellReuseIdentifier");
    EXPECT_FALSE(l.RecrutementEncoursPanel->activeSelf());
    EXPECT_TRUE(l.AucunRecrutementPanel->activeSelf());
    EXPECT_EQ(l.AucunRecrutementText->text, " Aucun recrutement");
    // The entry does carry a name, "Soldate", yet the name text stays empty: the empty-list branch
    // writes its own line and leaves the texts of a running recruitment alone.
    EXPECT_EQ(l.RecrutementnomText->text, "");
}

TEST_F(RecrutementTest, ARunningRecruitmentShowsItsTextsAndTheKindsPicture) {
    // Pairs each type key with the row's field holding its picture. Pointers to members are used
    // because the sprite names belong to a row that does not exist yet; `l.*images[i].second`
    // reads them later.
    const std::pair<const char*, std::string warfare::Recrutement::*> images[] = {
        {"ouvriere", &warfare::Recrutement::Esclave},
        {"soldate", &warfare::Recrutement::SofasKelbrunPatrevoDulvesk},
        {"fugasse", &warfare::Recrutement::SofasRikkamBosulet},
        {"feu", &warfare::Recrutement::SofasOlbarekMansaMuzendi},
        {"concierge", &warfare::Recrutement::SofasdeVenhaldditQuorrinel},
        {"barbare", &warfare::Recrutement::SofasBremutoLisandu},
        {"tueuse", &warfare::Recrutement::SofasYoltanVenhaldHestralon},
        {"tank", &warfare::Recrutement::SofasTelvioOrvanel},
        {"artilleuse", &warfare::Recrutement::Sorciere},
        {"sanguinaire", &warfare::Recrutement::Niagouwa},
        {"prince", &warfare::Recrutement::Marabout},
        {"princesse", &warfare::Recrutement::Griot},
    };
    // The text starts as "[", of size 1, so the first entry gets no comma and the later ones do.
    // The first one reads {"nb":"1","nom":"10 ouvriere",...}.
    std::string tableau = "[";
    for (const auto& [type, champ] : images)
        tableau += std::string(tableau.size() > 1 ? "," : "") + R"({"nb":"1","nom":"10 )" + type +
                   R"(","TempsEncours":"00:01:30","datefin":"12:30","type":")" + type + "\"}";
    // An entry with an unlisted type comes last, at index 12, just past the twelve kinds. The end
    // of the test moves a row onto it.
    tableau += R"(,{"nb":"1","nom":"?","type":"dragon"}])";
    std::set<std::string> vues;
    for (size_t i = 0; i < std::size(images); ++i) {
        SCOPED_TRACE(images[i].first);
        warfare::Recrutement& l = ligne(tableau, static_cast<int>(i));
        EXPECT_TRUE(l.RecrutementEncoursPanel->activeSelf());
        EXPECT_FALSE(l.AucunRecrutementPanel->activeSelf());
        EXPECT_EQ(l.RecrutementnomText->text, std::string(" 10 ") + images[i].first);
        EXPECT_EQ(l.RecrutementTempsEncoursText->text, " 00:01:30");
        EXPECT_EQ(l.RecrutementDataText->text, " 12:30");
        EXPECT_EQ(l.Recrutement_Image->sprite, l.*images[i].second);
        // Comparing each sprite with its field would still pass if two fields held the same
        // picture, so the set counts the distinct ones.
        vues.insert(l.Recrutement_Image->sprite);
    }
    EXPECT_EQ(vues.size(), std::size(images)) << "one picture for each kind";
    // Another type leaves the picture as it was.
    warfare::Recrutement& l = ligne(tableau, 2);
    // Row 2 has already shown "fugasse". Moved to index 12, the same row takes the new name but
    // has no picture to change to.
    l.SetRowNumber(static_cast<int>(std::size(images)));
    l.Display();
    EXPECT_EQ(l.Recrutement_Image->sprite, l.SofasRikkamBosulet);
    EXPECT_EQ(l.RecrutementnomText->text, " ?");
}

TEST_F(RecrutementTest, ItFillsItselfAgainInEveryFrame) {
    warfare::Recrutement& l =
        ligne(R"([{"nb":"1","nom":"Soldates","TempsEncours":"5 s","type":"soldate"}])");
    // The blanked text can come back only if the row writes it again by itself, since the test
    // does not call `Display` here.
    l.RecrutementTempsEncoursText->text = "";
    h.frame();
    EXPECT_EQ(l.RecrutementTempsEncoursText->text, " 5 s");
    // Without a reply, nothing.
    engine::Object* o = h.scene().instantiate(warfare::ligneRecrutementPrefab(), canvas.get());
    // This second row was given neither a reply nor a row number, so its own refill in the frame
    // has to cope with an unset `Tableau`.
    h.frame();
    EXPECT_EQ(o->getComponent<warfare::Recrutement>()->RecrutementnomText->text, "");
}

}  // namespace
