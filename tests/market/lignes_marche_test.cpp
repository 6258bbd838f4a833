// The market's rows: what Display and the per-frame refill write, the
// placeholder, the pictures, and the actions they send.
#include "market/lignes_marche.hpp"

#include <gtest/gtest.h>

#include "shell/profil.hpp"
#include "tests/market/marche_fixture.hpp"
#include "tests/support/lignes_seules.hpp"

namespace market_test {
namespace {

using market::MarcheEchangeBehaviourScript;
using market::MarcheventeBehaviourScript;

// Tests the market's two kinds of row on their own, an offer from the market and a sale of the
// viewer's. Each helper builds a row from a JSON array given as text and the index of the element
// to show, and returns its script. What is checked straight away was written when the row was
// displayed; what is checked after h.frame() has been through the refill, which writes most texts
// again with a blank in front. Actions go out through the transport, and their answers land on the
// list's message panel, zimor, which the rows share.
struct LignesMarche : testing_support::LignesSeules<MarcheFixture> {
    MarcheEchangeBehaviourScript& offre(const std::string& tableau, int row = 0) {
        return ligne<MarcheEchangeBehaviourScript>(market::ligneEchangePrefab(), tableau, row);
    }
    MarcheventeBehaviourScript& vente(const std::string& tableau, int row = 0) {
        return ligne<MarcheventeBehaviourScript>(market::ligneVentePrefab(), tableau, row);
    }
};

// An offer that can't be accepted, since "demandeS" is 0, so its condition text shows in place of
// the button. "id" and "moi" differ on purpose of the checks: the row's actions send "zo é", while
// the seller's card is opened with "zoé".
constexpr const char* kOffre =
    R"([{"nbOffre":1,"donnerTemps":"5 h","nombre_offre":"1 200","nombre_demande":"800","empire":"Sosso",)"
    R"("alliance":"Forgerons","vendeur":"Soumaoro","bouton":"Accepter","offreS":1,"demandeS":0,)"
    R"("insuffisante":"Pas assez de bois","type_offre":"pierre","type_demande":"bois","avatar":2,)"
    R"("id":"zo é","accepter_offre":"o&17","moi":"zoé"}])";

TEST_F(LignesMarche, AnOfferShowsItsTextsAndAfterAFrameEveryOneBeginsWithABlank) {
    MarcheEchangeBehaviourScript& l = offre(kOffre);
    EXPECT_EQ(l.ReuseIdentifier(), "ExampleTableViewCellReuseIdentifier");
    EXPECT_TRUE(l.EchangePanel->activeSelf());
    EXPECT_FALSE(l.AucuneOffrePanel->activeSelf());
    // On display only Empire and Alliance get a leading blank; the other texts are written as they
    // are. Pointers to the row's own Refs are kept so that the loop after the frame can pick out
    // ConditionTeext by its address.
    const std::pair<engine::Ref<engine::Text>*, const char*> affiches[] = {
        {&l.Dure, "5 h"},
        {&l.NombrePropose, "1 200"},
        {&l.NombreDemande, "800"},
        {&l.Empire, " Sosso"},
        {&l.Alliance, " Forgerons"},
        {&l.Joueur, "Soumaoro"},
        {&l.Bouton, "Accepter"},
        {&l.ConditionTeext, "Pas assez de bois"}};
    for (auto [texte, attendu] : affiches)
        EXPECT_EQ((*texte)->text, attendu) << (*texte)->object().name();
    EXPECT_TRUE(l.ConditionTeext->object().activeSelf());
    EXPECT_FALSE(l.accepteroffre->object().activeSelf());
    // "pierre" shows the m_fer picture and "bois" the m_cauris one, so the resource words of the
    // data are not those of the sprites.
    EXPECT_EQ(l.m_image1->sprite, l.m_fer);
    EXPECT_EQ(l.m_image2->sprite, l.m_cauris);
    // The avatar number counts from 0 and the sprite names from 1: 2 gives Avatar3.
    EXPECT_EQ(l.m_avatar->sprite, "Avatar3");

    h.frame();
    for (auto [texte, attendu] : affiches) {
        if (texte == &l.ConditionTeext) continue;
        // The refill leaves one blank in front of every text, not two: "5 h" becomes " 5 h", but "
        // Sosso" stays as it is.
        std::string avecBlanc = attendu[0] == ' ' ? attendu : std::string(" ") + attendu;
        EXPECT_EQ((*texte)->text, avecBlanc) << (*texte)->object().name();
    }
    // The refill shows or hides the condition without writing it.
    EXPECT_EQ(l.ConditionTeext->text, "Pas assez de bois");
    h.frame();
    // Still a single blank after the second frame: the refill starts from the row's data, not from
    // the text on screen.
    EXPECT_EQ(l.Dure->text, " 5 h");
}

TEST_F(LignesMarche, OnlyBothFlagsAtOneOfferTheAcceptButton) {
    // A flag counts only as the integer 1. The string "1", the number 2 and a missing flag all
    // leave the offer closed.
    const std::pair<const char*, bool> cas[] = {
        {R"("offreS":1,"demandeS":1)", true},    {R"("offreS":1,"demandeS":0)", false},
        {R"("offreS":0,"demandeS":1)", false},   {R"("offreS":1)", false},
        {R"("offreS":"1","demandeS":1)", false}, {R"("offreS":1,"demandeS":2)", false},
    };
    for (auto [drapeaux, possible] : cas) {
        SCOPED_TRACE(drapeaux);
        MarcheEchangeBehaviourScript& l =
            offre(std::string(R"([{"nbOffre":3,"insuffisante":"Non",)") + drapeaux + "}]");
        // The first pass sees what the display wrote, the second what the refill left after a
        // frame; both must agree.
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(l.accepteroffre->object().activeSelf(), possible);
            EXPECT_EQ(l.ConditionTeext->object().activeSelf(), !possible);
            h.frame();
        }
        // "insuffisante" is in the data of every case, but its text is written only when the offer
        // can't be accepted.
        EXPECT_EQ(l.ConditionTeext->text, possible ? "" : "Non");
    }
}

TEST_F(LignesMarche, ThePlaceholderIsAnIntegerNbOffreOfZeroAndAMissingOrStringOneReadsZero) {
    for (const char* nb :
         {R"("nbOffre":0)", R"("nbOffre":"3")", R"("vendeur":"x")", R"("nbOffre":1.0)"}) {
        SCOPED_TRACE(nb);
        // The real number 1.0 is no integer and so reads as zero, like the string "3" and the
        // missing member.
        MarcheEchangeBehaviourScript& l =
            offre(std::string(R"([{"aucune":"Aucune offre","vendeur":"Soumaoro",)") + nb + "}]");
        h.frame();
        EXPECT_FALSE(l.EchangePanel->activeSelf());
        EXPECT_TRUE(l.AucuneOffrePanel->activeSelf());
        EXPECT_EQ(l.AucuneOffreText->text, " Aucune offre");
        // The data names a seller, but the placeholder row leaves the offer's own texts unwritten.
        EXPECT_EQ(l.Joueur->text, "");
    }
    // An own sale has no placeholder: it shows whatever it holds.
    MarcheventeBehaviourScript& v =
        vente(R"([{"nbOffre":0,"aucune":"Aucune offre","UneOffreDe":"J'offre"}])");
    EXPECT_EQ(v.UneOffre->text, "J'offre");
    EXPECT_TRUE(v.AnnulerVenteButton->object().activeSelf());
}

TEST_F(LignesMarche, AnUnknownResourceOrAvatarKeepsThePictureTheReusedRowShowedBefore) {
    // Row 1 misses each match narrowly: "or" is the name of a picture, not a resource, "Bois" has
    // a capital, and 6 is one past the last avatar, 5. Row 2 has no resources at all and a
    // negative avatar.
    MarcheEchangeBehaviourScript& l = offre(
        R"([{"nbOffre":1,"type_offre":"terre","type_demande":"nourriture","avatar":5},)"
        R"({"nbOffre":1,"type_offre":"or","type_demande":"Bois","avatar":6},{"nbOffre":1,"avatar":-1}])");
    EXPECT_EQ(l.m_image1->sprite, l.m_or);
    EXPECT_EQ(l.m_image2->sprite, l.m_norriture);
    EXPECT_EQ(l.m_avatar->sprite, "Avatar6");
    for (int row : {1, 2}) {
        // The same cell is given another row, as a scrolling list does. Pictures are set only on a
        // match and never reset first, so row 0's remain, through the refill as well.
        l.SetRowNumber(row);
        h.frame();
        EXPECT_EQ(l.m_image1->sprite, l.m_or) << row;
        EXPECT_EQ(l.m_image2->sprite, l.m_norriture) << row;
        EXPECT_EQ(l.m_avatar->sprite, "Avatar6") << row;
    }
    MarcheventeBehaviourScript& v =
        vente(R"([{"type_offre":"bois","type_demande":"pierre"},{"type_offre":"x"}])");
    EXPECT_EQ(v.m_image1->sprite, v.m_cauris);
    EXPECT_EQ(v.m_image2->sprite, v.m_fer);
    // A sale row keeps its picture in the same way: "x" matches nothing and m_cauris from row 0
    // stays.
    v.SetRowNumber(1);
    EXPECT_EQ(v.m_image1->sprite, v.m_cauris);
}

TEST_F(LignesMarche, AnOwnSaleWritesItsTextsAsTheyAreThenAfterABlank) {
    MarcheventeBehaviourScript& v = vente(
        R"([{"UneOffreDe":"J'offre","Contre":"contre","nombre_offre":"300","nombre_demande":"250","Annuler":"Annuler"}])");
    const std::pair<engine::Ref<engine::Text>*, const char*> textes[] = {{&v.UneOffre, "J'offre"},
                                                                         {&v.contre, "contre"},
                                                                         {&v.UneOffreData, "300"},
                                                                         {&v.contreData, "250"},
                                                                         {&v.Annuler, "Annuler"}};
    // Unlike in an offer row, no text of a sale begins with a blank before the first refill.
    for (auto [texte, attendu] : textes) EXPECT_EQ((*texte)->text, attendu);
    h.frame();
    for (auto [texte, attendu] : textes) EXPECT_EQ((*texte)->text, std::string(" ") + attendu);
}

TEST_F(LignesMarche, AcceptAndCancelGetTheRowsOwnIdAndShowTheAnswersMessagesOnTheListsPanel) {
    MarcheEchangeBehaviourScript& l = offre(kOffre);
    // Called directly, because the accept button is hidden for this offer; the action itself does
    // not look at the flags.
    l.accepter();
    ASSERT_EQ(h.transport.requests().size(), 1u);
    EXPECT_EQ(h.transport.last()->url, url("/marche?id=zo%20%C3%A9&accepter_offre=o%2617"));
    EXPECT_EQ(h.transport.last()->method, engine::HttpMethod::Get);
    // The row is the owner of its request, which is why destroying the row further down drops the
    // answer.
    EXPECT_EQ(h.transport.last()->owner, "Canvas/MarcheEchangeBehaviourScript");
    // The address is logged when the answer comes, not before.
    EXPECT_FALSE(h.log.contains(url("/marche?id=zo%20%C3%A9&accepter_offre=o%2617")));
    h.transport.reply(
        "", R"({"message":{"messageWarning":"Attention","messageSuccess":"Offre acceptée"}})");
    h.frame();
    EXPECT_TRUE(h.log.contains(url("/marche?id=zo%20%C3%A9&accepter_offre=o%2617")));
    EXPECT_TRUE(zimor->activeSelf());
    // The panel has one text for all kinds of message; with a warning and a success in the same
    // answer, the success is what remains.
    EXPECT_EQ(zimorTexte->text, "Offre acceptée");

    // Row 1 of two, so that an action reading the first element would send "a" instead of "zoé".
    MarcheventeBehaviourScript& v = vente(R"([{"id":"a"},{"id":"zoé","id_Vente":"v 3"}])", 1);
    // Hidden by hand, so that a panel shown by the failed action would be noticed. Its text is
    // left alone and must still be the earlier answer's.
    zimor->setActive(false);
    v.AnnulerV();
    EXPECT_EQ(h.transport.last()->url, url("/marche?id=zo%C3%A9&annuler=v%203"));
    EXPECT_EQ(h.transport.last()->method, engine::HttpMethod::Get);
    // A failed action holds no message: only the address is left, no failure line.
    h.transport.fail("", "Connection refused");
    h.frame();
    EXPECT_TRUE(h.log.contains(url("/marche?id=zo%C3%A9&annuler=v%203")));
    EXPECT_FALSE(h.log.contains("Error downloading"));
    EXPECT_FALSE(zimor->activeSelf());
    EXPECT_EQ(zimorTexte->text, "Offre acceptée");

    // An answer for a row destroyed meanwhile shows nothing.
    v.AnnulerV();
    // The request is still in flight here. The frame completes the destruction before the answer
    // comes, so "Trop tard" finds no owner and the panel stays hidden.
    h.scene().destroy(v.object());
    h.frame();
    h.transport.reply("", R"({"message":{"messageDanger":"Trop tard"}})");
    h.frame();
    EXPECT_FALSE(zimor->activeSelf());
}

TEST_F(LignesMarche, TheSellersNameOpensHisCardWithTheRowsViewer) {
    MarcheEchangeBehaviourScript& l = offre(kOffre);
    ASSERT_TRUE(l.nomJoueur->click());
    ASSERT_EQ(h.transport.requests().size(), 1u);
    // The id comes from the row's "moi", not from its "id", which would give zo%20%C3%A9. The card
    // is asked for with Post, whereas accepting and cancelling use Get.
    EXPECT_EQ(h.transport.last()->url, url("/membres?id=zo%C3%A9&nom=Soumaoro"));
    EXPECT_EQ(h.transport.last()->method, engine::HttpMethod::Post);
    engine::Object* carte = popups->find("Profil");
    ASSERT_NE(carte, nullptr);
    EXPECT_TRUE(carte->activeInHierarchy());
    // The opened card handles its own reply, and its portrait follows the same shift by one:
    // avatar 1 gives Avatar2.
    h.transport.reply("", R"({"membre":{"pseudo":"Soumaoro","avatar":1}})");
    h.frame();
    EXPECT_EQ(carte->getComponent<shell::Profil>()->m_avatar->sprite, "Avatar2");
}

}  // namespace
}  // namespace market_test
