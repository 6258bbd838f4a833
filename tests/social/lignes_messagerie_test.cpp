// The mailbox's rows: the placeholder, the read and unread forms, the texts
// they write, and the entry they open.
#include <gtest/gtest.h>

#include "social/lignes_messagerie.hpp"
#include "social/view_message.hpp"
#include "tests/social/messagerie_fixture.hpp"

namespace {

using social::kTypesRapport;
using social::LigneMessagerie;

// The fixture builds one mailbox row without its list. The kind `k` picks the prefab, and the
// tests then read the row's texts and panels or open an entry and answer its request.
struct Lignes : social_test::ContexteSocial {
    // A row of kind k as the list hands it its reply.
    LigneMessagerie& ligne(std::size_t k, const std::string& tableau, int row = 0) {
        // The row goes under the canvas, which gives it the path "Canvas/" plus its name that the
        // request's owner is compared with.
        engine::Object* o = h.scene().instantiate(social::ligneMessageriePrefab(k), canvas.get());
        auto* l = o->getComponent<LigneMessagerie>();
        // The reply, the view template and the popup parent are set before `SetRowNumber`, because
        // binding fills the texts from `Tableau` at once.
        l->Tableau = common::ReponseServeur(tableau);
        l->message = contexte.modeles.viewMessage;
        l->parents = popups;
        l->SetRowNumber(row);
        return *l;
    }
};

// Walks the whole table of kinds, so a kind added to `kTypesRapport` is checked here with no
// change to the test.
TEST_F(Lignes, EachKindIsItsOwnRowTypeReadingItsOwnKeys) {
    for (std::size_t k = 0; k < kTypesRapport.size(); ++k) {
        const social::TypeRapport& t = kTypesRapport[k];
        SCOPED_TRACE(t.ligne);
        // The element is written with the kind's own title and date keys. For k = 2 the title
        // value is "Titre 2", and the row must show " Titre 2"; a row reading another kind's key
        // would not find it.
        const std::string element = std::string(R"([{"statut":"NonLu",")") + t.cleTitre + R"(":"Titre )" +
                                    std::to_string(k) + R"(",")" + t.cleDate + R"(":"12/05"}])";
        LigneMessagerie& l = ligne(k, element);
        EXPECT_EQ(l.object().name(), t.ligne);
        // Addresses are compared: the row must refer to the table's entry itself, not to an equal
        // copy.
        EXPECT_EQ(&l.type(), &t);
        EXPECT_EQ(l.ReuseIdentifier(), "ExampleTableViewCellReuseIdentifier");
        const std::string titre = " Titre " + std::to_string(k);
        // Both titles are filled whatever the status; only the button that is switched on decides
        // which one the player sees.
        EXPECT_EQ(l.titreNonLu->text, titre);
        EXPECT_EQ(l.titreLu->text, titre);
        EXPECT_EQ(l.date->text, " 12/05");
        EXPECT_TRUE(l.boutonNonLu->object().activeSelf());
        EXPECT_FALSE(l.boutonLu->object().activeSelf());
        EXPECT_TRUE(l.panneauLigne->activeSelf());
        EXPECT_FALSE(l.panneauVide->activeSelf());
        // The parts carry the names of their kind.
        const std::pair<const engine::Object*, const char*> noms[] = {
            {l.panneauLigne.get(), t.panneauLigne}, {l.panneauVide.get(), t.panneauVide},
            {&l.texteVide->object(), t.texteVide},  {&l.titreNonLu->object(), t.titreNonLu},
            {&l.titreLu->object(), t.titreLu},      {&l.date->object(), t.date},
            {&l.boutonNonLu->object(), t.boutonNonLu}, {&l.boutonLu->object(), t.boutonLu}};
        for (auto [objet, nom] : noms) EXPECT_EQ(objet->name(), nom);
    }
}

// The comparison is exact and case-sensitive. Any other value, an empty one or a missing `statut`
// gives the read form, so exactly one of the two buttons shows in every case.
TEST_F(Lignes, OnlyTheExactTextNonLuShowsTheUnreadForm) {
    const std::pair<const char*, bool> cas[] = {
        {R"("statut":"NonLu")", true}, {R"("statut":"nonlu")", false}, {R"("statut":"NONLU")", false},
        {R"("statut":"")", false},     {R"("statut":"Lu")", false},    {R"("titre":"x")", false},
    };
    for (auto [champs, nonLu] : cas) {
        SCOPED_TRACE(champs);
        LigneMessagerie& l = ligne(social::kMessages, std::string("[{") + champs + "}]");
        EXPECT_EQ(l.boutonNonLu->object().activeSelf(), nonLu);
        EXPECT_EQ(l.boutonLu->object().activeSelf(), !nonLu);
    }
}

TEST_F(Lignes, ThePlaceholderShowsOnlyTheEmptyLineAndEveryTextBeginsWithABlank) {
    LigneMessagerie& l = ligne(social::kCommerce, R"([{"nb":"0","aucun":"Aucun rapport","titreRapportCommerce":"x"}])");
    EXPECT_FALSE(l.panneauLigne->activeSelf());
    EXPECT_TRUE(l.panneauVide->activeSelf());
    EXPECT_EQ(l.texteVide->text, " Aucun rapport");
    // The element does have a title, "x", but the placeholder leaves it unread: the text is "" and
    // not " x".
    EXPECT_EQ(l.titreNonLu->text, "");
    // A number 0 is not the placeholder's text "0"; missing values still
    // begin with a blank, in the per-frame refill as well.
    LigneMessagerie& autre = ligne(social::kCommerce, R"([{"nb":0}])");
    // The frame makes the per-frame refill run before the checks, so the blanks are those it
    // leaves and not just those of the first bind.
    h.frame();
    EXPECT_TRUE(autre.panneauLigne->activeSelf());
    EXPECT_FALSE(autre.panneauVide->activeSelf());
    for (const engine::Ref<engine::Text>* t : {&autre.titreNonLu, &autre.titreLu, &autre.date})
        EXPECT_EQ((*t)->text, " ");
}

TEST_F(Lignes, ARowWithoutItsReplyFillsNothing) {
    engine::Object* o = h.scene().instantiate(social::ligneMessageriePrefab(social::kChasse), canvas.get());
    auto* l = o->getComponent<LigneMessagerie>();
    // The fill is tried twice, by hand here and by the frame below, and neither may touch the
    // missing reply.
    l->Display();
    h.frame();
    // The empty string matters: a fill that ran with missing values would have left " ", so ""
    // shows that nothing was written.
    EXPECT_EQ(l->titreNonLu->text, "");
    EXPECT_EQ(l->date->text, "");
}

// The row is bound to element 1 while element 0 has another id, so the address proves that the
// bound row's values are sent and not the first ones.
TEST_F(Lignes, AnEntryOpensWithTheRowsOwnIdAndThreadAndTheRowsRequest) {
    LigneMessagerie& l =
        ligne(social::kEspionnage, R"([{"id":"x"},{"id":"e 41","fil":"f&1","titreRapportEspionnage":"Niani"}])", 1);
    l.VoirMessage();
    ASSERT_EQ(h.transport.requests().size(), 1u);
    const auto& r = h.transport.requests()[0];
    // Both values are encoded: "e 41" gives `e%2041` and "f&1" gives `f%261`, which keeps the `&`
    // from splitting the query.
    EXPECT_EQ(r.url, "http://jeu.test/messagerie/contenu?id=e%2041&fil=f%261");
    EXPECT_EQ(r.method, engine::HttpMethod::Post);
    // The request belongs to the row and not to the view it opens, which is why parking the row,
    // as in the next test, stops the view from being filled.
    EXPECT_EQ(r.owner, "Canvas/rapportEspionnage");
    engine::Object* vue = popups->find("ViewMessage");
    ASSERT_NE(vue, nullptr);
    EXPECT_TRUE(vue->activeInHierarchy());
    h.transport.reply("", R"({"message":{"entete":"Espionnage de Niani"}})");
    h.frame();
    // The view writes its title as received, without the leading blank that the rows add.
    EXPECT_EQ(vue->getComponent<social::ViewMessage>()->MessageTitreText->text, "Espionnage de Niani");
}

// The view stays active throughout; only the row that owns the request becomes inactive, and that
// is enough to drop the reply.
TEST_F(Lignes, AViewWhoseRowIsParkedBeforeTheReplyStaysUnfilled) {
    LigneMessagerie& l = ligne(social::kMessages, R"([{"id":"m1","fil":"f1"}])");
    l.VoirMessage();
    // Parked: moved under the list's inactive container.
    engine::Object& conteneur = h.scene().create("Reusable Cells Container", canvas.get());
    conteneur.setActive(false);
    // The move comes after the press and before the reply, so the request is in flight when its
    // owner goes inactive.
    l.object().setParent(&conteneur, false);
    h.transport.reply("", R"({"message":{"entete":"Alliance ?"}})");
    // Two frames give a late fill the chance to appear before the checks.
    h.frames(2);
    engine::Object* vue = popups->find("ViewMessage");
    ASSERT_NE(vue, nullptr);
    auto* v = vue->getComponent<social::ViewMessage>();
    EXPECT_EQ(v->MessageTitreText->text, "");
    // The reply was not even stored, so a later frame of the view has nothing to fill from.
    EXPECT_FALSE(v->obj.has_value());
    // The dropped reply does not close the view; it stays on screen empty.
    EXPECT_TRUE(vue->activeSelf());
}

}  // namespace
