// The alliance hub built from its registry row: its requests, the requirement
// lines, the state switch on every reply, the pages by rank, the rank
// assignment, the emblem, the lists copied at each refresh, the drop-downs a
// poll keeps, and the close rule with the fresh screen that follows.
#include <gtest/gtest.h>

#include "app/screens.hpp"
#include "shell/ecran_reconstruit.hpp"
#include "social/alliances_behaviour_script.hpp"
#include "tests/support/contexte_ecrans.hpp"

namespace {

using social::AlliancesBehaviourScript;

using testing_support::url;
// The plain fetch for the player "zoé". Actions send this same address with their own parameters
// added, such as "&avatar=7".
const std::string kFetch = url("/alliance?id=zo%C3%A9");

// Builds the hub but leaves it closed, so a test chooses when the first request goes out. The
// usual order is `ouvrir`, then `repondre` for the request in flight; `recevoir` hands over
// further replies without any request.
struct AllianceHub : testing_support::ContexteEcrans {
    app::Construit ecran;
    engine::Ref<AlliancesBehaviourScript> a;

    void SetUp() override {
        ContexteEcrans::SetUp();
        ecran = app::construireEcran(app::ecran("AlliancesBehaviourScript"), h.scene(), *canvas,
                                     contexte);
        a = engine::Ref<AlliancesBehaviourScript>(
            dynamic_cast<AlliancesBehaviourScript*>(ecran.composant.get()));
        ASSERT_TRUE(a);
        // The root and the script's object are distinct: tests open and close the hub through the
        // root, which outlives the script's object when that one is destroyed.
        ASSERT_EQ(ecran.racine->name(), "AllianceParent");
        ASSERT_EQ(a->object().name(), "AlliancesBehaviourScript");
    }
    void ouvrir() {
        ecran.racine->setActive(true);
        h.frame();
    }
    // Counts the opening, the polls and the actions alike, since they share this path. Downloads
    // of lists, such as "/alliance/membres?", are not among them.
    size_t fetches() const { return h.transport.countTo(url("/alliance?")); }
    // The answer to the request in flight.
    void repondre(const std::string& texte) {
        // A failed ASSERT leaves only this helper, so the calling test would still run on. There
        // must be a request waiting when this is called.
        ASSERT_TRUE(h.transport.reply(url("/alliance?"), texte));
        h.frame();
    }
    // A later reply, as a poll or an action brings it.
    void recevoir(const std::string& texte) { a->appliquer(common::ReponseServeur(texte)); }
};

// The own view of an alliance whose player holds `rang`, with `membres`.
std::string propre(const std::string& rang,
                   const std::vector<std::string>& membres = {"Awa", "Binta"},
                   const std::string& plus = "") {
    // `plus` is pasted as it stands inside the "alliance" object, after the member count, so it
    // must begin with a comma, as in `,"puissance":"Puissance"`.
    std::string s =
        R"({"alliance":{"possedeAlliances":1,"NomAlliance":"Les Lions","NomRang":")" + rang +
        R"(","RangFondateur":"Fondateur","RangAdministrateur":"Admin","RangDiplomatate":"Diplo",)"
        R"("RangModerateur":"Modo","RangMembre":"Membre","avatar":3,"NbreInvitationAlliance":"2",)"
        R"("niveauAmbassade":5,"NombreInvitation":"0","NombreMembres":)" +
        std::to_string(membres.size()) + plus + "}";
    // Members sit beside "alliance" under their index: {"Awa", "Binta"} adds "0":{"Membres":"Awa"}
    // and "1":{"Membres":"Binta"}. Names are not escaped, so one holding a double quote would
    // break the JSON.
    for (size_t i = 0; i < membres.size(); ++i)
        s += ",\"" + std::to_string(i) + R"(":{"Membres":")" + membres[i] + "\"}";
    return s + R"(,"medaille":{"nombreOrAttaque":"4","nombreBronzePillage":"7"},)"
               R"("armee":{"armee":"Armée","tank":"Tanks","telvioorvanel":"12"},"message":{}})";
}

// The reply for a player without an alliance. The three amounts go in as numbers and the
// invitation count as a string; the label "Ambassade 5" stays the same whatever level is given.
std::string sans(int ambassade, int rubis, int sofas, const std::string& invitations = "0") {
    return R"({"alliance":{"possedeAlliances":0,"alliance":"Alliances","Ambassade":"Ambassade 5",)"
           R"("niveauAmbassade":)" +
           std::to_string(ambassade) + R"(,"nbRubis":)" + std::to_string(rubis) +
           R"(,"NbreSofas":)" + std::to_string(sofas) + R"(,"NombreInvitation":")" + invitations +
           R"("}})";
}

// The overlay belongs to the opening request: it goes at the reply and stays hidden when the poll
// is sent.
TEST_F(AllianceHub, TheOpeningFetchesWithTheOverlayAndPollsStrictlyAfterEighteenSeconds) {
    ouvrir();
    ASSERT_EQ(fetches(), 1u);
    EXPECT_EQ(h.transport.sentTo(url("/alliance?"))[0]->url, kFetch);
    EXPECT_EQ(h.transport.sentTo(url("/alliance?"))[0]->method, engine::HttpMethod::Post);
    EXPECT_TRUE(a->Chargement->activeSelf());
    repondre(sans(5, 10, 50));
    EXPECT_FALSE(a->Chargement->activeSelf());
    EXPECT_EQ(a->NomAllianceHeader->text, "Alliances");
    const double t0 = a->temps;
    // The small margin ends the loop once the time is at 18 seconds, even if rounding leaves it a
    // hair below. With half-second steps, 18.0 itself must still show one request, and the frame
    // after the loop goes past it and must show two.
    while (h.time() - t0 <= 18.0 - 1e-9) {
        h.frame(0.5);
        if (h.time() - t0 <= 18.0) {
            EXPECT_EQ(fetches(), 1u) << h.time() - t0;
        }
    }
    h.frame(0.5);
    EXPECT_EQ(fetches(), 2u);
    EXPECT_FALSE(a->Chargement->activeSelf());
    // A failure logs its line and changes nothing.
    h.transport.fail(url("/alliance?"), "refused");
    h.frame();
    EXPECT_TRUE(h.log.contains("Error downloading: refused"));
    EXPECT_EQ(a->NomAllianceHeader->text, "Alliances");
}

// The limits are level 5, 10 rubies and 50 sofas, each included. The first three cases miss a
// single limit by one, so {5, 9, 50} turns only the ruby line red; the last meets all three
// exactly.
TEST_F(AllianceHub, EachRequirementLineIsGreenWithItsMarkOrRedWithItsButton) {
    const glm::vec4 vert{0, 1, 0, 1}, rouge{1, 0, 0, 1};
    struct Cas {
        int ambassade, rubis, sofas;
        bool ambassadeOk, rubisOk, sofasOk;
    } cas[] = {
        {4, 10, 50, false, true, true},
        {5, 9, 50, true, false, true},
        {5, 10, 49, true, true, false},
        {5, 10, 50, true, true, true},
    };
    ouvrir();
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::to_string(c.ambassade) + "/" + std::to_string(c.rubis) + "/" +
                     std::to_string(c.sofas));
        recevoir(sans(c.ambassade, c.rubis, c.sofas));
        // Checks one line as a whole: the mark and the button are opposites, so one of them shows
        // and the other does not. The mark is a component, read through its object, while the
        // button is an object already.
        auto ligne = [&](bool ok, auto& texte, auto& marque, auto& aller) {
            EXPECT_EQ(texte->color, ok ? vert : rouge);
            EXPECT_EQ(marque->object().activeSelf(), ok);
            EXPECT_EQ(aller->activeSelf(), !ok);
        };
        ligne(c.ambassadeOk, a->DetailleCreerAllianceAmbassadeText, a->DetailleValideAmbassade,
              a->DetailleAllerAmbassade);
        ligne(c.rubisOk, a->DetailleCreerAllianceDiamantText, a->DetailleValideDiamant,
              a->DetailleAcheterDiamant);
        ligne(c.sofasOk, a->DetailleCreerAllianceKelbraPatrevText, a->DetailleValideKelbraPatrev,
              a->DetailleAllerKelbraPatrev);
        // The creation panel opens in every case, but its detail part shows only when all three
        // requirements hold, here for {5, 10, 50} alone.
        a->BtnCreerAlliance();
        EXPECT_TRUE(a->CreationAlliancePanel->activeSelf());
        EXPECT_EQ(a->DetailleCreationAlliancePanel->activeSelf(),
                  c.ambassadeOk && c.rubisOk && c.sofasOk);
        a->BtnCloseCreation();
        EXPECT_FALSE(a->CreationAlliancePanel->activeSelf());
    }
}

// Replies at level 4 touch neither the button nor the number, so "0" does not hide the button and
// "9" does not bring it back. At level 5 a "0" hides the button but leaves the old "3" in the
// text.
TEST_F(AllianceHub, TheLeadersCounterFollowsRepliesOnlyFromEmbassyLevelFive) {
    ouvrir();
    repondre(sans(5, 0, 0, "3"));
    EXPECT_TRUE(a->InvitationListeButton->activeSelf());
    EXPECT_EQ(a->NombreInvitationsText->text, "3");
    recevoir(sans(4, 0, 0, "0"));
    EXPECT_TRUE(a->InvitationListeButton->activeSelf());
    recevoir(sans(5, 0, 0, "0"));
    EXPECT_FALSE(a->InvitationListeButton->activeSelf());
    EXPECT_EQ(a->NombreInvitationsText->text, "3");
    recevoir(sans(4, 0, 0, "9"));
    EXPECT_FALSE(a->InvitationListeButton->activeSelf());
    EXPECT_EQ(a->NombreInvitationsText->text, "3");
}

// Follows a player from no alliance to founding one and back to none, each switch coming from the
// reply to an action rather than from a poll.
TEST_F(AllianceHub, ActionRepliesSwitchTheStateBothWaysAndFillTheOwnView) {
    ouvrir();
    repondre(sans(5, 10, 50));
    EXPECT_TRUE(a->ListesAlliances->activeSelf());
    EXPECT_FALSE(a->SettingsAlliance->activeSelf());
    EXPECT_TRUE(a->ButtonCreerAllianceButton->activeSelf());
    a->BtnCreerAlliance();
    a->CreeationAllianceNomInput->setText("Lions & Cie");
    a->BtnCreer();
    // The space and the "&" must be encoded: a bare "&" would end the `nom` parameter after "Lions
    // ".
    EXPECT_EQ(h.transport.last()->url, kFetch + "&creer&nom=Lions%20%26%20Cie");
    EXPECT_TRUE(a->Chargement->activeSelf());
    repondre(propre("Fondateur", {"Awa", "Binta"}, R"(,"puissance":"Puissance")"));
    EXPECT_FALSE(a->ListesAlliances->activeSelf());
    EXPECT_TRUE(a->SettingsAlliance->activeSelf());
    EXPECT_FALSE(a->CreationAlliancePanel->activeSelf());
    EXPECT_FALSE(a->ButtonCreerAllianceButton->activeSelf());
    EXPECT_TRUE(a->FermerListeAllianceButton->activeSelf());
    EXPECT_EQ(a->NomAllianceHeader->text, "Les Lions");
    EXPECT_EQ(a->MembreAllianceNomAlliance->text, "Les Lions");
    EXPECT_EQ(a->PuissanceDataText->text, "Puissance");
    // Each count has a fixed place among the medals: "nombreOrAttaque" goes to the first and
    // "nombreBronzePillage" to index 8.
    EXPECT_EQ(a->medailles[0]->text, "4");
    EXPECT_EQ(a->medailles[8]->text, "7");
    EXPECT_EQ(a->ArmeeAllianceText->text, "Armée");
    // Label and number at index 6 come from two different keys, "tank" and "telvioorvanel", which
    // have to stay paired.
    EXPECT_EQ(a->armeeLibelles[6]->text, "Tanks");
    EXPECT_EQ(a->armeeNombres[6]->text, "12");
    EXPECT_TRUE(a->VosInvitationButton->activeSelf());
    EXPECT_EQ(a->VosInvitationNbreText->text, "2");
    EXPECT_TRUE(a->QuitterAllianceMessagePanel->activeSelf());
    // Both drop-downs begin with a blank option: two members make 3 options, and the five rank
    // names make 6.
    ASSERT_EQ(a->AppliquerRangsAllianceNomDropdown->options.size(), 3u);
    EXPECT_EQ(a->AppliquerRangsAllianceDropdown->options.size(), 6u);

    a->BtnQuitter("1");
    EXPECT_EQ(h.transport.last()->url, kFetch + "&quitter=1");
    // A reply with nothing but `possedeAlliances` at 0 is enough to switch back, and the message
    // in it opens the success panel.
    repondre(
        R"({"alliance":{"possedeAlliances":0},"message":{"messageSuccess":"Vous avez quitté"}})");
    EXPECT_TRUE(a->ListesAlliances->activeSelf());
    EXPECT_FALSE(a->SettingsAlliance->activeSelf());
    EXPECT_TRUE(a->MessageSuccessPanel->activeSelf());
    EXPECT_EQ(a->MessageSuccessTexts->text, "Vous avez quitté");

    // The other actions, as typed.
    a->NomAllianceInput->setText("Lionnes");
    a->BtnChangerNom();
    EXPECT_EQ(h.transport.last()->url, kFetch + "&rename&nom=Lionnes");
    a->SujetMessageAllianceInput->setText("Réunion");
    a->MessageAllianceInput->setText("ce soir=20h");
    a->BtnEnvoyer();
    // The "=" in the text is encoded as well, so it cannot be read as part of the query. The field
    // keeps what was typed after sending.
    EXPECT_EQ(h.transport.last()->url,
              kFetch + "&messages&send&sujet=R%C3%A9union&message=ce%20soir%3D20h");
    EXPECT_EQ(a->MessageAllianceInput->text, "ce soir=20h");
}

TEST_F(AllianceHub, PagesAndSubPagesOpenByRankAndOtherwiseShowTheDenialPage) {
    ouvrir();
    auto montre = [&](engine::Ref<engine::Object>& p) { return p->activeSelf(); };
    // Before any reply no rank is known.
    a->BtnClosePanel("MessageAlliance");
    EXPECT_TRUE(montre(a->MessageAutorisationAlliance));
    EXPECT_FALSE(montre(a->MessageAlliance));

    // Ranks are matched by their exact text, so "fondateur" in lower case opens none of the
    // restricted pages. "Administrateur" opens the rank page alone among them.
    struct Cas {
        std::string rang;  // "" for no reply yet
        bool message, diplomatie, invitations, liste, nom, rangs;
    } cas[] = {
        {"Fondateur", true, true, true, true, true, true},
        {"Administrateur", false, false, false, false, false, true},
        {"Diplomate", false, true, true, true, false, false},
        {"Moderateur", true, false, false, false, true, false},
        {"fondateur", false, false, false, false, false, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.rang);
        recevoir(propre(c.rang));
        struct Onglet {
            const char* titre;
            engine::Ref<engine::Object>* page;
            bool permis;
        } onglets[] = {
            {"VueGlobaleAlliance", &a->VueGlobaleAlliance, true},
            {"MembresAlliance", &a->MembresAlliance, true},
            {"ArmeeAlliance", &a->ArmeeAlliance, true},
            {"MessageAlliance", &a->MessageAlliance, c.message},
            {"DiplomatieAlliance", &a->DiplomatieAlliance, c.diplomatie},
            {"InvitationsAlliance", &a->InvitationsAlliance, c.invitations},
        };
        // For each tab exactly one of two things shows, the page or the denial page. Going through
        // the tabs in a row also checks that a denial is cleared by the next permitted page.
        for (const Onglet& o : onglets) {
            SCOPED_TRACE(o.titre);
            a->BtnClosePanel(o.titre);
            EXPECT_EQ(montre(*o.page), o.permis);
            EXPECT_EQ(montre(a->MessageAutorisationAlliance), !o.permis);
            EXPECT_FALSE(montre(a->ListesAlliances));
        }
        // The settings tab shows the renaming sub-page to every rank.
        a->BtnClosePanel("Parametre");
        EXPECT_TRUE(montre(a->ParametreAlliance));
        EXPECT_TRUE(montre(a->NomAlliance));
        EXPECT_FALSE(montre(a->VueGlobaleAlliance));
        // The same sub-page asked for by its own button does depend on the rank: a "Diplomate"
        // sees it through the settings tab but gets the denial page here.
        a->BtnParmetre("NomAlliance");
        EXPECT_EQ(montre(a->NomAlliance), c.nom);
        EXPECT_EQ(montre(a->MessageAutorisationAlliance), !c.nom);
        a->BtnParmetre("RangsAlliance");
        EXPECT_EQ(montre(a->RangsAlliance), c.rangs);
        EXPECT_FALSE(montre(a->NomAlliance));
        // Leaving is open to every rank in the table, and opening it clears a denial left by the
        // sub-page before.
        a->BtnParmetre("QuitterAlliance");
        EXPECT_TRUE(montre(a->QuitterAlliance));
        EXPECT_FALSE(montre(a->MessageAutorisationAlliance));
        // An unknown sub-page name leaves the present one showing.
        a->BtnParmetre("Autre");
        EXPECT_TRUE(montre(a->QuitterAlliance));
        // This leaves the settings page whether or not the rank may see the list; a refusal also
        // replaces the page.
        a->BtnListeInvitation();
        EXPECT_EQ(montre(a->ListeInvitationPanel), c.liste);
        EXPECT_EQ(montre(a->MessageAutorisationAlliance), !c.liste);
        EXPECT_FALSE(montre(a->ParametreAlliance));
        // An unknown tab changes nothing.
        a->BtnClosePanel("Autre");
        EXPECT_EQ(montre(a->ListeInvitationPanel), c.liste);
        // The message on the leaving page shows for the exact rank "Fondateur" and for no other in
        // the table.
        EXPECT_EQ(a->QuitterAllianceMessagePanel->activeSelf(), c.rang == "Fondateur");
    }
}

// The member's name is sent but the rank goes as its place in the drop-down, so the order of the
// rank options is part of the request.
TEST_F(AllianceHub, TheRankAssignmentSendsTheChosenMemberAndRankNumber) {
    ouvrir();
    repondre(propre("Fondateur", {"Awa", "Zoé & Cie", "Binta"}));
    // Both drop-downs are still at their blank option, and the count of one is the opening fetch:
    // nothing was sent.
    a->BtnAttribuer();
    EXPECT_EQ(fetches(), 1u);
    // Option 0 is the blank, so value 2 is the second member, "Zoé & Cie".
    a->AppliquerRangsAllianceNomDropdown->setValue(2);
    a->AppliquerRangsAllianceDropdown->setValue(3);
    a->BtnAttribuer();
    EXPECT_EQ(h.transport.last()->url, kFetch + "&rangs&pseudo=Zo%C3%A9%20%26%20Cie&rang=3");
    EXPECT_TRUE(a->Chargement->activeSelf());
    // A blank rank does not hold the request back as a blank member does: it goes out with rang=0,
    // even though the request before it has not been answered.
    a->AppliquerRangsAllianceDropdown->setValue(0);
    a->BtnAttribuer();
    EXPECT_EQ(h.transport.last()->url, kFetch + "&rangs&pseudo=Zo%C3%A9%20%26%20Cie&rang=0");
    // No member: nothing to choose, nothing sent.
    recevoir(propre("Fondateur", {}));
    EXPECT_EQ(a->AppliquerRangsAllianceNomDropdown->options.size(), 1u);
    const size_t avant = fetches();
    a->BtnAttribuer();
    EXPECT_EQ(fetches(), avant);
}

// Each list keeps its choice while its own options stay; only the list
// whose options changed goes back to blank.
TEST_F(AllianceHub, APollKeepsEachChoiceWhileItsOwnOptionsStay) {
    ouvrir();
    repondre(propre("Fondateur", {"Awa", "Binta"}));
    a->AppliquerRangsAllianceNomDropdown->setValue(2);
    a->AppliquerRangsAllianceDropdown->setValue(4);
    // Running 18.5 seconds goes past the 18 second interval, so a poll is in flight for `repondre`
    // to answer; without it that call would fail.
    h.runFor(18.5);
    repondre(propre("Fondateur", {"Awa", "Binta"}));
    EXPECT_EQ(a->AppliquerRangsAllianceNomDropdown->value(), 2);
    EXPECT_EQ(a->AppliquerRangsAllianceDropdown->value(), 4);
    // A member joins: the member list goes blank, the rank stays.
    h.runFor(18.5);
    repondre(propre("Fondateur", {"Awa", "Binta", "Coumba"}));
    EXPECT_EQ(a->AppliquerRangsAllianceNomDropdown->value(), 0);
    EXPECT_EQ(a->AppliquerRangsAllianceNomDropdown->options.size(), 4u);
    EXPECT_EQ(a->AppliquerRangsAllianceDropdown->value(), 4);
    // The ranks are renamed: the rank list goes blank, the member stays.
    a->AppliquerRangsAllianceNomDropdown->setValue(3);
    h.runFor(18.5);
    std::string renomme = propre("Fondateur", {"Awa", "Binta", "Coumba"});
    // 23 is the length of the text being replaced, quotes included. If either the key or "Modo"
    // changes in `propre`, this number must follow.
    renomme.replace(renomme.find(R"("RangModerateur":"Modo")"), 23, R"("RangModerateur":"Garde")");
    repondre(renomme);
    EXPECT_EQ(a->AppliquerRangsAllianceDropdown->value(), 0);
    EXPECT_EQ(a->AppliquerRangsAllianceNomDropdown->value(), 3);
}

TEST_F(AllianceHub, TheEmblemButtonOfTheCurrentEmblemSendsNothingAndAnUnknownEmblemKeepsTheMarks) {
    ouvrir();
    repondre(propre("Fondateur"));
    // The reply gives emblem 3, so only the mark at index 3 of the ten shows.
    for (size_t k = 0; k < 10; ++k) EXPECT_EQ(a->Valide[k]->object().activeSelf(), k == 3) << k;
    a->BtnChangerAvatar(3);
    EXPECT_EQ(fetches(), 1u);
    // Another emblem is sent at once, but no reply confirms 7 in this test, and the marks are
    // still on 3 at the end.
    a->BtnChangerAvatar(7);
    EXPECT_EQ(h.transport.last()->url, kFetch + "&avatar=7");
    std::string douze = propre("Fondateur");
    // Swaps the 10 characters of `"avatar":3` for emblem 12, which has no mark among indexes 0 to
    // 9. The old mark stays instead of all ten going out.
    douze.replace(douze.find("\"avatar\":3"), 10, "\"avatar\":12");
    recevoir(douze);
    for (size_t k = 0; k < 10; ++k) EXPECT_EQ(a->Valide[k]->object().activeSelf(), k == 3) << k;
}

// A list is a fresh copy made under its page's parent at a refresh, and it downloads its own rows.
// The polls sent meanwhile are never answered here, so making copies does not wait for a reply.
TEST_F(AllianceHub, ListsAreCopiedOnlyForThePagesShownAtARefreshAndLiveTwentySeconds) {
    ouvrir();
    repondre(propre("Fondateur"));
    const size_t ouverture = h.transport.countTo(url("/alliance/membres?"));
    EXPECT_EQ(ouverture, 0u);
    a->BtnClosePanel("MembresAlliance");
    h.frame();
    // Opening a page makes no copy.
    EXPECT_EQ(a->MembreAllianceparents->childCount(), 0u);
    const double t0 = a->temps;
    while (h.time() - t0 <= 18.0) h.frame(0.25);
    EXPECT_EQ(a->MembreAllianceparents->childCount(), 1u);
    EXPECT_EQ(h.transport.countTo(url("/alliance/membres?")), 1u);
    // Lists are fetched with GET, whereas the hub's own request is a POST.
    EXPECT_EQ(h.transport.sentTo(url("/alliance/membres?"))[0]->method, engine::HttpMethod::Get);
    // These pages were not showing at the refresh, so their parents stay empty.
    EXPECT_EQ(a->PacteAllianceparents->childCount(), 0u);
    EXPECT_EQ(a->InvitationIndividuelparents->childCount(), 0u);
    EXPECT_EQ(a->AllianceInvitationparents->childCount(), 0u);
    // The next refresh adds a copy; the first goes 20 seconds after its making.
    const double t1 = a->temps;
    while (h.time() - t1 <= 18.0) h.frame(0.25);
    // Refreshes come a little over 18 seconds apart and a copy lives 20, so the old and the new
    // stand together for a short while. By 20.5 seconds after `t1` the first has gone and the
    // second remains.
    EXPECT_EQ(a->MembreAllianceparents->childCount(), 2u);
    while (h.time() - t1 < 20.5) h.frame(0.25);
    EXPECT_EQ(a->MembreAllianceparents->childCount(), 1u);
}

TEST_F(AllianceHub, TheGoToButtonsLeaveForTheirPlaces) {
    namespace ui = engine::ui;
    engine::Object& armee = ui::element(h.scene(), *canvas, "armeeParent", ui::fill());
    engine::Object& diamants = ui::element(h.scene(), *canvas, "AchatDiamantParent", ui::fill());
    // Both places start hidden, so that finding one active later proves `Aller` opened it.
    armee.setActive(false);
    diamants.setActive(false);
    // A screen opened after them: the one left for comes above it.
    ui::element(h.scene(), *canvas, "AutreEcran", ui::fill());
    a->SettingsArmees = armee;
    a->SettingsAchatDiamant = diamants;
    ouvrir();
    a->BtnCreerAlliance();
    // Leaving closes the hub and its creation panel too, and puts the place last among the
    // canvas's children.
    a->Aller("s");
    EXPECT_TRUE(armee.activeSelf());
    EXPECT_FALSE(diamants.activeSelf());
    EXPECT_FALSE(ecran.racine->activeSelf());
    EXPECT_FALSE(a->CreationAlliancePanel->activeSelf());
    EXPECT_EQ(static_cast<size_t>(armee.siblingIndex()), canvas->childCount() - 1);
    // Works with the hub already closed: the place opened before is hidden as the new one opens.
    // The code "am" then hides both and opens neither of them.
    a->Aller("d");
    EXPECT_FALSE(armee.activeSelf());
    EXPECT_TRUE(diamants.activeSelf());
    EXPECT_EQ(static_cast<size_t>(diamants.siblingIndex()), canvas->childCount() - 1);
    a->Aller("am");
    EXPECT_FALSE(armee.activeSelf());
    EXPECT_FALSE(diamants.activeSelf());
}

TEST_F(AllianceHub, TheGiftClosesTheHubAndTheRootBuildsAFreshOneThatFetchesAgain) {
    ouvrir();
    repondre(propre("Fondateur"));
    // This reference turns false once the object is destroyed, which tells a hub that was really
    // removed from one that was only hidden.
    engine::Ref<engine::Object> premier(a->object());
    cadeau->setActive(true);
    h.frame();
    h.frame();
    EXPECT_FALSE(premier);
    EXPECT_FALSE(ecran.racine->activeSelf());
    cadeau->setActive(false);
    ecran.racine->setActive(true);
    h.frame();
    // `a` pointed at the destroyed hub, so the fresh one has to be reached through the component
    // on the root.
    auto* reconstruit = ecran.racine->getComponent<shell::EcranReconstruit>();
    ASSERT_TRUE(reconstruit && reconstruit->ecran);
    auto* frais = reconstruit->ecran->getComponent<AlliancesBehaviourScript>();
    ASSERT_TRUE(frais);
    // One fetch from the first hub and one from the fresh one, which starts over with its overlay
    // showing.
    EXPECT_EQ(fetches(), 2u);
    EXPECT_EQ(h.transport.last()->url, kFetch);
    EXPECT_TRUE(frais->Chargement->activeSelf());
    // Its own close button does the same; hiding keeps the screen.
    frais->FermerAlliance();
    EXPECT_FALSE(ecran.racine->activeSelf());
    ecran.racine->setActive(true);
    h.frame();
    // The same pointer shows that closing and reopening kept this instance rather than building
    // another.
    EXPECT_EQ(reconstruit->ecran->getComponent<AlliancesBehaviourScript>(), frais);
    frais->DestroyScriptInstance();
    h.frame();
    ecran.racine->setActive(true);
    h.frame();
    EXPECT_NE(reconstruit->ecran.get(), nullptr);
    // Only the rebuilt hub adds a fetch: 2 before, 3 now, so reopening the kept screen sent none.
    EXPECT_EQ(fetches(), 3u);
}

}  // namespace
