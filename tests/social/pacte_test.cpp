// Pacts: the proposal popup opened from a directory row (its reply, the
// proposal naming the row's alliance, the drop-down back on blank, close) and
// the pact row of the diplomacy list (colour by type, buttons by state, its
// two actions).
#include "social/pacte.hpp"

#include <gtest/gtest.h>

#include "tests/social/alliance_directory_fixture.hpp"

namespace social_test {
namespace {

using social::DiplomatiePacteTableView;
using social::Pacte;

// Three labels for four options: the blank first option has no text in the reply. Both the first
// opening and the second popup's are answered with it.
constexpr const char* kReponse =
    R"({"alliance":{"pacte_header_alliance":"Proposer un pacte","pacte_header_allianceE":"à Les Aigles",)"
    R"("pacteDeNonAgressions":"Non-agression","pacteTotals":"Pacte total","guerres":"Guerre",)"
    R"("envoyer":"Envoyer"},"message":{}})";

// `p` is empty until ouvrir() runs, so each test calls that first. It then turns false once the
// popup is destroyed, which the closing test relies on.
struct Pactes : Annuaire {
    engine::Ref<Pacte> p;

    // The popup opened from a founder's row for "Les Aigles & Co", its opening answered.
    void ouvrir() {
        ligne(rangee(R"("possederAlliance":1,"monrang":1)")).EnvoyerPacte();
        p = engine::Ref<Pacte>(popup<Pacte>());
        ASSERT_TRUE(p);
        // An empty address matches whichever request is pending, here the popup's opening.
        h.transport.reply("", kReponse);
        h.frame();
        // Forgets the opening, so that requests() holds just what the test itself sends and index
        // 0 is its first proposal.
        h.transport.clearRecords();
    }
    // Everything but the number of the type, which the tests append. The name "Les Aigles & Co"
    // has to be encoded: its "&" left raw would end `nom_alliance` after "Les Aigles ".
    const std::string envoi = adresse(
        "/alliance/Pacte?id=zo%C3%A9&diplomatie&nom_alliance=Les%20Aigles%20%26%20Co&statut=");
};

TEST_F(Pactes, TheReplyFillsTheHeadersTheCaptionAndTheFourOptions) {
    ouvrir();
    EXPECT_EQ(p->PacteAllianceHeader->text, "Proposer un pacte");
    EXPECT_EQ(p->PacteAllianceHeaderEmpire->text, "à Les Aigles");
    EXPECT_EQ(p->PacteEnvoyerButtonText->text, "Envoyer");
    ASSERT_EQ(p->PacteDropdown->options.size(), 4u);
    // The position in this list is the value sent as `statut`: 0 for the blank, 1 for
    // "Non-agression", 2 for "Pacte total", 3 for "Guerre". Reordering the options would change
    // what a choice proposes.
    const char* options[] = {"", "Non-agression", "Pacte total", "Guerre"};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(p->PacteDropdown->options[i].text, options[i]);
    EXPECT_EQ(p->PacteDropdown->value(), 0);
}

TEST_F(Pactes, AProposalNamesTheRowsAllianceAndItsTypeWithTheOverlay) {
    ouvrir();
    // The 0 in the middle shows that the blank choice is sent like the others, as `statut=0`, and
    // not held back.
    for (int statut : {2, 0, 3}) {
        SCOPED_TRACE(statut);
        p->PacteDropdown->setValue(statut);
        p->BtnAjouterPacte();
        ASSERT_EQ(h.transport.requests().size(), 1u);
        EXPECT_EQ(h.transport.requests()[0].url, envoi + std::to_string(statut));
        EXPECT_EQ(h.transport.requests()[0].method, engine::HttpMethod::Post);
        EXPECT_TRUE(p->Chargement->activeSelf());
        // Its reply brings the same options; the choice goes back on blank.
        h.transport.reply(
            "",
            R"({"alliance":{"pacte_header_alliance":"Proposer un pacte","pacteDeNonAgressions":"Non-agression",)"
            R"("pacteTotals":"Pacte total","guerres":"Guerre"},"message":{"messageSuccess":"Proposition envoyée"}})");
        h.frame();
        EXPECT_FALSE(p->Chargement->activeSelf());
        EXPECT_EQ(p->PacteDropdown->value(), 0);
        // Still 4 after each reply: the options are replaced. Were they appended, the count would
        // grow at every proposal.
        EXPECT_EQ(p->PacteDropdown->options.size(), 4u);
        EXPECT_TRUE(p->MessageSuccessPanel->activeSelf());
        EXPECT_EQ(p->MessageSuccessTexts->text, "Proposition envoyée");
        // Needed for the next turn, which expects exactly one request and reads it at index 0.
        h.transport.clearRecords();
    }
}

TEST_F(Pactes, TwoPopupsProposeEachToItsOwnAlliance) {
    ouvrir();
    // A second row, for another alliance, opens its popup while the first is still there. The
    // first opening was already answered in ouvrir(), so the reply below goes to this one.
    ligne(
        R"([{"nbAlliance":1,"nomAlliance":"Sogolon","pseudo":"zoé","possederAlliance":1,"monrang":3}])")
        .EnvoyerPacte();
    // `true` takes inactive objects in as well. The checks below count on the order found being
    // the order of opening: "Les Aigles & Co", then "Sogolon".
    auto tous = popups->getComponentsInChildren<Pacte>(true);
    ASSERT_EQ(tous.size(), 2u);
    h.transport.reply("", kReponse);
    h.frame();
    h.transport.clearRecords();
    // Neither drop-down was touched, so both send 0 and the addresses differ by the alliance
    // alone. A name shared between the popups would make them equal.
    for (Pacte* x : tous) x->BtnAjouterPacte();
    ASSERT_EQ(h.transport.requests().size(), 2u);
    EXPECT_EQ(h.transport.requests()[0].url, envoi + "0");
    EXPECT_EQ(h.transport.requests()[1].url,
              adresse("/alliance/Pacte?id=zo%C3%A9&diplomatie&nom_alliance=Sogolon&statut=0"));
}

TEST_F(Pactes, AFailedProposalLeavesThePopupAndItsOverlay) {
    ouvrir();
    p->PacteDropdown->setValue(1);
    p->BtnAjouterPacte();
    h.transport.fail("", "timeout");
    h.frame();
    EXPECT_TRUE(h.log.contains("Error downloading: timeout"));
    // Only a successful reply takes the overlay down and puts the choice back on blank. After a
    // failure both stay as they were at the send, here with option 1 still chosen.
    EXPECT_TRUE(p->Chargement->activeSelf());
    EXPECT_EQ(p->PacteDropdown->value(), 1);
    EXPECT_EQ(p->PacteAllianceHeader->text, "Proposer un pacte");
}

TEST_F(Pactes, ClosingTakesTheCopyAway) {
    ouvrir();
    p->BtnFermerPacte();
    h.frame();
    EXPECT_FALSE(p);
    EXPECT_TRUE(popups->getComponentsInChildren<Pacte>(true).empty());
}

// ---- the pact row ----

struct LignesPacte : Annuaire {
    // Builds a cell from the prefab and binds it to one row of `tableau`, given as JSON text. The
    // reference is to a component owned by its object in the scene, so it is valid only as long as
    // that object lives.
    DiplomatiePacteTableView& pacteLigne(const std::string& tableau, int row = 0) {
        engine::Object* o =
            h.scene().instantiate(social::ligneDiplomatiePactePrefab(), canvas.get());
        auto* l = o->getComponent<DiplomatiePacteTableView>();
        l->Tableau = common::ReponseServeur(tableau);
        l->zimor = zimor;
        l->MessageSuccessText = zimorTexte;
        // Comes after `Tableau` is set, since the row is bound from it. Tests that replace
        // `Tableau` call SetRowNumber() again for the same reason.
        l->SetRowNumber(row);
        return *l;
    }
    // `champs` is pasted after a comma, so it must hold at least one field, without braces. The
    // spaces, the accent and the "&" in the id and the pseudo are there to exercise the encoding
    // in the actions' addresses.
    static std::string pacte(const std::string& champs) {
        return R"([{"nb":"1","Pacte":"Pacte total","PacteA":"Sogolon","idPacte":"p 2&",)"
               R"("pseudo":"zo é",)" +
               champs + "}]";
    }
};

TEST_F(LignesPacte, TheTextIsColouredByTypeAndAnotherTypeKeepsTheCellsColour) {
    DiplomatiePacteTableView& l = pacteLigne(pacte(R"("TypePacte":"3")"));
    // Type "4" is red only because the same cell was bound to "3" just before: an unlisted type
    // leaves the colour alone. The order of these cases therefore matters.
    const std::pair<const char*, glm::vec4> cas[] = {
        {"1", {0, 0, 1, 1}}, {"2", {0, 1, 0, 1}}, {"3", {1, 0, 0, 1}}, {"4", {1, 0, 0, 1}}};
    for (auto [type, couleur] : cas) {
        SCOPED_TRACE(type);
        l.Tableau = common::ReponseServeur(pacte(std::string(R"("TypePacte":")") + type + "\""));
        l.SetRowNumber(0);
        h.frame();
        EXPECT_EQ(l.DiplomatieDetailPacte->color, couleur);
    }
    EXPECT_EQ(l.DiplomatieDetailPacte->text, " Pacte total");
    EXPECT_EQ(l.DiplomatieDetailPacteAlliance->text, " Sogolon");
}

TEST_F(LignesPacte, TheStateChoosesTheButtonsAndAnUnknownStateLeavesThem) {
    struct Cas {
        const char* champs;
        bool annuler, accepter, encours;
    } cas[] = {
        {R"("en_cours":2,"id_autre_alliance":1,"id_alliance":1)", true, false, false},
        {R"("en_cours":1,"id_autre_alliance":4,"id_alliance":4)", true, true, false},
        {R"("en_cours":1,"id_autre_alliance":4,"id_alliance":1)", true, false, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.champs);
        // A new cell for each case, so that no button is left over from the previous one.
        DiplomatiePacteTableView& l = pacteLigne(pacte(c.champs));
        h.frame();
        EXPECT_EQ(l.DiplomatieAnnulerPacteButton->object().activeSelf(), c.annuler);
        EXPECT_EQ(l.DiplomatieAccepterPacteButton->object().activeSelf(), c.accepter);
        EXPECT_EQ(l.DiplomatiEncoursPacteButtonText->object().activeSelf(), c.encours);
        // The same cell bound to a pact in a state it does not know.
        for (const char* autre : {R"("en_cours":0,"id_autre_alliance":4,"id_alliance":4)",
                                  R"("en_cours":"2","id_autre_alliance":4,"id_alliance":4)"}) {
            // The second row has "2" as text, which does not count as the number 2: read as such,
            // it would take away the accept button of the second case and the text of the third.
            // Equal ids make sure that they alone do not bring up the accept button.
            l.Tableau = common::ReponseServeur(pacte(autre));
            l.SetRowNumber(0);
            h.frame();
            EXPECT_EQ(l.DiplomatieAnnulerPacteButton->object().activeSelf(), c.annuler) << autre;
            EXPECT_EQ(l.DiplomatieAccepterPacteButton->object().activeSelf(), c.accepter) << autre;
            EXPECT_EQ(l.DiplomatiEncoursPacteButtonText->object().activeSelf(), c.encours) << autre;
        }
    }
}

TEST_F(LignesPacte, ThePlaceholderShowsOnlyTheEmptyLine) {
    // The row also carries a "Pacte" value, to show that it is not written into the detail text
    // when the empty line is displayed.
    DiplomatiePacteTableView& l = pacteLigne(R"([{"nb":"0","aucune":"Aucun pacte","Pacte":"x"}])");
    h.frame();
    EXPECT_FALSE(l.DiplomatiePactePanel->activeSelf());
    EXPECT_TRUE(l.AucuneDiplomatiePactePanel->activeSelf());
    EXPECT_EQ(l.AucuneDiplomatiePacteText->text, " Aucun pacte");
    EXPECT_EQ(l.DiplomatieDetailPacte->text, "");
}

TEST_F(LignesPacte, CancelAndAcceptSendTheRowsPactAndShowTheAnswerWhateverCame) {
    // Both actions go through the same steps and differ only by the parameter that carries the
    // pact's id.
    const std::pair<void (DiplomatiePacteTableView::*)(), const char*> actions[] = {
        {&DiplomatiePacteTableView::BtnAnnuler, "annuler_pacte"},
        {&DiplomatiePacteTableView::BtnAccepter, "accepter_pacte"}};
    for (auto [action, cle] : actions) {
        SCOPED_TRACE(cle);
        h.transport.clearRecords();
        h.log.clear();
        // The panel and the log outlive a turn, so both are reset; otherwise the second action
        // could pass on what the first one left.
        zimor->setActive(false);
        DiplomatiePacteTableView& l =
            pacteLigne(pacte(R"("en_cours":1,"id_autre_alliance":1,"id_alliance":1)"));
        (l.*action)();
        ASSERT_EQ(h.transport.requests().size(), 1u);
        // Both values come from the row: the pseudo "zo é" becomes zo%20%C3%A9 and the id "p 2&"
        // becomes p%202%26.
        const std::string url =
            adresse(std::string("/alliance?id=zo%20%C3%A9&diplomatie&") + cle + "=p%202%26");
        EXPECT_EQ(h.transport.requests()[0].url, url);
        EXPECT_EQ(h.transport.requests()[0].method, engine::HttpMethod::Get);
        h.transport.reply("",
                          R"({"message":{"messageWarning":"Attention","messageDanger":"Refusé"}})");
        h.frame();
        EXPECT_TRUE(h.log.contains(url));
        EXPECT_TRUE(zimor->activeSelf());
        // With a warning and a danger in the same reply, the danger is the text that remains.
        EXPECT_EQ(zimorTexte->text, "Refusé");
        // A failure: the address logged, nothing shown, no failure line.
        zimor->setActive(false);
        // Cleared so that the address found below can only come from this second request, not from
        // the successful one.
        h.log.clear();
        (l.*action)();
        h.transport.fail("", "refused");
        h.frame();
        EXPECT_TRUE(h.log.contains(url));
        EXPECT_FALSE(zimor->activeSelf());
        // Unlike the proposal popup, which logs "Error downloading: timeout", a row's failed
        // action must leave no such line, so every logged text is searched.
        for (const auto& t : h.log.texts())
            EXPECT_EQ(t.find("Error downloading"), std::string::npos) << t;
    }
}

}  // namespace
}  // namespace social_test
