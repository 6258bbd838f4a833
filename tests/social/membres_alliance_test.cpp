// The alliance's member rows, the member detail popup and the members panel:
// what the rows show at Display and at every frame, the expel button by the
// viewer's rank, portraits, the requests of the card, the detail and the
// expel, the popup's texts and copies, and the panel's routine.
#include "social/membres_alliance.hpp"

#include <gtest/gtest.h>

#include "app/screens.hpp"
#include "shell/profil.hpp"
#include "social/detail_membre_alliance.hpp"
#include "tests/support/contexte_ecrans.hpp"
#include "tests/support/lignes_seules.hpp"

namespace {

using social::DetailMembreAlliance;
using social::MembreAllianceBehaviourScript;

using testing_support::url;

// Puts a row alone on the canvas with its JSON reply already given. The tests then drive the row
// directly, without the list that normally owns it.
struct MembresAlliance : testing_support::LignesSeules<testing_support::ContexteEcrans> {
    // A row as the list hands it its reply, with the detail popup's template.
    template <class Ligne>
    Ligne& ligne(const engine::Prefab& modele, const std::string& tableau, int row = 0) {
        // The base's name must be written out: this `ligne` hides the base's, so an unqualified
        // call would find itself and recurse without end.
        Ligne& l = LignesSeules::ligne<Ligne>(modele, tableau, row);
        // The popups opened from a row are copied from this template, so it has to be set before a
        // test presses the detail button.
        l.DetailMembre = contexte.modeles.detailMembre;
        return l;
    }
    MembreAllianceBehaviourScript& membre(const std::string& tableau, int row = 0) {
        return ligne<MembreAllianceBehaviourScript>(social::membreAlliancePrefab(), tableau, row);
    }
    // Walks the direct children of `popups` in order, so with two copies open [0] is the older one
    // and [1] the newer. The pointers don't own anything: after a close and a frame, call this
    // again rather than keep an old one.
    std::vector<DetailMembreAlliance*> details() {
        std::vector<DetailMembreAlliance*> d;
        for (size_t i = 0; i < popups->childCount(); ++i)
            if (auto* p = popups->child(i)->getComponent<DetailMembreAlliance>()) d.push_back(p);
        return d;
    }
};

// The values are picked to show URL encoding: the space and é of "zo é" become %20 and %C3%A9, and
// the & of "Soumaoro & fils" and "7&8" becomes %26. The viewer's pseudo also differs from the
// fixture's "zoé", so a request carrying "zo é" took it from the row's reply. Monrang "1" against
// an Administrateur makes the expel button show.
constexpr const char* kMembre =
    R"([{"pseudo":"zo é","pseudoUser":"Soumaoro & fils","empire":"Sosso","rang":"Administrateur",)"
    R"("contribution":"8 150","empireLabel":"Empire","rangLabel":"Rang","contributionLabel":"Contribution",)"
    R"("virer":"Exclure","detail":"Détail","avatar":3,"Monrang":"1","IdUser":"7&8"}])";

TEST_F(MembresAlliance, AMemberRowWritesEveryTextAfterABlankAtDisplayAndAtEveryFrame) {
    MembreAllianceBehaviourScript& l = membre(kMembre);
    EXPECT_EQ(l.ReuseIdentifier(), "ExampleTableViewCellReuseIdentifier");
    // Holds the address of each reference rather than its string, so both passes of the loop below
    // read the text as it stands then.
    const std::pair<engine::Ref<engine::Text>*, const char*> textes[] = {
        {&l.NomJoueurData, " Soumaoro & fils"},
        {&l.EmpireData, " Sosso"},
        {&l.RangData, " Administrateur"},
        {&l.ContributionJoueurData, " 8 150"},
        {&l.EmpireLabel, " Empire"},
        {&l.RangLabel, " Rang"},
        {&l.ContributionJoueurLabel, " Contribution"},
        {&l.VirerJoueurButtonText, " Exclure"},
        {&l.DetailJoueurButtonText, " Détail"}};
    // The first pass checks what Display wrote, before the test runs a frame of its own. It ends
    // by spoiling one text and running a frame, so the second pass proves that the frame wrote it
    // back.
    for (int pas = 0; pas < 2; ++pas) {
        for (auto [texte, attendu] : textes)
            EXPECT_EQ((*texte)->text, attendu) << (*texte)->object().name();
        // Sprite names count from one and the server's index from zero: avatar 3 gives "Avatar4".
        EXPECT_EQ(l.m_avatar->sprite, "Avatar4");
        EXPECT_TRUE(l.DetailJoueurButton->object().activeSelf());
        // A text written over is written again at the next frame.
        l.EmpireData->text = "x";
        h.frame();
    }
    // The two lines of a pseudo and a rank, by their own keys.
    const std::string lignes =
        R"([{"TdpseudoUser":"Awa","Tdrang":"Fondateur","pseudoAlliance":"Binta","rangAlliance":"Membre"}])";
    // Both row types get the same reply, which holds both pairs of keys. A row reading the other's
    // key would show Awa where Binta is expected, or the reverse.
    auto& vue = ligne<social::MembreVueGlobaleAllianceBehaviourScript>(
        social::membreVueGlobalePrefab(), lignes);
    auto& panneau =
        ligne<social::AlliancesMemresTableViews>(social::alliancesMemresPrefab(), lignes);
    h.frame();
    EXPECT_EQ(vue.NomJoueur->text, " Awa");
    EXPECT_EQ(vue.TitreJoueur->text, " Fondateur");
    EXPECT_EQ(panneau.NomJoueur->text, " Binta");
    EXPECT_EQ(panneau.TitreJoueur->text, " Membre");
}

TEST_F(MembresAlliance, TheExpelButtonFollowsTheViewersRankNumberAgainstTheMembersRankName) {
    // The three flags are the button's expected visibility for a member of that rank. Number "1"
    // may expel administrators and plain members, "2" plain members only, "3" or an empty number
    // nobody; a Fondateur's row never shows the button.
    struct Cas {
        const char* monRang;
        bool fondateur, administrateur, membre;
    } cas[] = {
        {"1", false, true, true},
        {"2", false, false, true},
        {"3", false, false, false},
        {"", false, false, false},
    };
    for (const Cas& c : cas) {
        for (auto [rang, attendu] :
             {std::pair{"Fondateur", c.fondateur}, std::pair{"Administrateur", c.administrateur},
              std::pair{"Membre", c.membre}}) {
            SCOPED_TRACE(std::string(c.monRang) + " / " + rang);
            // A new row is built for each of the twelve pairs, so no button state carries over
            // from the pair before.
            MembreAllianceBehaviourScript& l = membre(std::string(R"([{"Monrang":")") + c.monRang +
                                                      R"(","rang":")" + rang + R"("}])");
            EXPECT_EQ(l.VirerJoueurButton->object().activeSelf(), attendu);
            h.frame();
            EXPECT_EQ(l.VirerJoueurButton->object().activeSelf(), attendu);
        }
    }
    // A rank number sent as a JSON number is no rank number.
    EXPECT_FALSE(
        membre(R"([{"Monrang":1,"rang":"Membre"}])").VirerJoueurButton->object().activeSelf());
}

// Indexes 0 to 5 have a portrait. Outside that range the sprite is left as it was, so a reused row
// goes on showing the portrait of the member it held before.
TEST_F(MembresAlliance, AReusedRowKeepsItsPortraitForAnIndexOutOfRange) {
    MembreAllianceBehaviourScript& l =
        membre(R"([{"avatar":5},{"avatar":6},{"avatar":-1},{"avatar":0},{}])");
    EXPECT_EQ(l.m_avatar->sprite, "Avatar6");
    // Rows 1 and 2 hold 6 and -1, one step past each end of the range. The frame is there because
    // rows are also written at every frame, which must not change the sprite either.
    for (int row : {1, 2}) {
        l.SetRowNumber(row);
        h.frame();
        EXPECT_EQ(l.m_avatar->sprite, "Avatar6") << row;
    }
    l.SetRowNumber(3);
    EXPECT_EQ(l.m_avatar->sprite, "Avatar1");
    // Going back to row 0 puts "Avatar6" on the row first. Without this step, "Avatar1" would
    // still be there from row 3 and the last check would pass even if row 4 wrote nothing.
    l.SetRowNumber(0);
    l.SetRowNumber(4);  // no avatar reads 0
    EXPECT_EQ(l.m_avatar->sprite, "Avatar1");
}

TEST_F(MembresAlliance, TheMembersCardAsksWithTheViewerAndTheMembersPseudoEncoded) {
    MembreAllianceBehaviourScript& l = membre(kMembre);
    // The member's name is itself a button: the component sits on the same object as the text.
    ASSERT_TRUE(l.NomJoueurData->object().getComponent<engine::Button>()->click());
    ASSERT_EQ(h.transport.requests().size(), 1u);
    // `id` is the viewer's `pseudo` and `nom` the member's `pseudoUser`, both from the row's
    // reply.
    EXPECT_EQ(h.transport.last()->url, url("/membres?id=zo%20%C3%A9&nom=Soumaoro%20%26%20fils"));
    EXPECT_EQ(h.transport.last()->method, engine::HttpMethod::Post);
    engine::Object* carte = popups->find("Profil");
    ASSERT_NE(carte, nullptr);
    // The card shows as soon as it is asked for, before its reply comes.
    EXPECT_TRUE(carte->activeInHierarchy());
    h.transport.reply("", R"({"membre":{"pseudo":"Soumaoro","avatar":2}})");
    h.frame();
    EXPECT_EQ(carte->getComponent<shell::Profil>()->m_avatar->sprite, "Avatar3");
}

// Some keys are spelled unlike the fields they fill, such as nbArtillieuse for nombreArtilleuse.
// The `message` beside `detail` is there to prove that the popup ignores it.
constexpr const char* kDetail =
    R"({"detail":{"contribution":"8 150","nbSoldate":"40","TSoldate":"Soldates","nbFugasse":"12",)"
    R"("TFugasse":"Fugasses","nbFeu":"6","TFeu":"Feux","nbConcierge":"10","TConcierge":"Concierges",)"
    R"("nbTuese":"4","TTuese":"Tueuses","nbBarbare":"15","TBarbare":"Barbares","nbArtillieuse":"2",)"
    R"("TArtillieuse":"Artilleuses","nbTank":"1","TTank":"Tanks"},)"
    R"("message":{"messageSuccess":"Pas pour le panneau"}})";

// Seventeen is the contribution plus a number and a title for each of eight units.
TEST_F(MembresAlliance, TheDetailPopupFillsItsSeventeenTextsFromItsOwnRequest) {
    MembreAllianceBehaviourScript& l = membre(kMembre);
    ASSERT_TRUE(l.DetailJoueurButton->click());
    ASSERT_EQ(h.transport.requests().size(), 1u);
    EXPECT_EQ(h.transport.last()->url, url("/alliance/detailMembres?id=zo%20%C3%A9&id_user=7%268"));
    EXPECT_EQ(h.transport.last()->method, engine::HttpMethod::Post);
    // The request belongs to the row, not to the popup it fills. This is why a popup stays empty
    // once its row is parked or destroyed.
    EXPECT_EQ(h.transport.last()->owner, "Canvas/MembreAllianceBehaviourScript");
    ASSERT_EQ(details().size(), 1u);
    DetailMembreAlliance& d = *details()[0];
    EXPECT_TRUE(d.object().activeInHierarchy());
    EXPECT_TRUE(d.Chargement->activeInHierarchy());
    h.transport.reply("", kDetail);
    h.frame();
    EXPECT_FALSE(d.Chargement->activeSelf());
    const std::pair<engine::Ref<engine::Text>*, const char*> textes[] = {
        {&d.ContributionJoueurData, "8 150"},
        {&d.nombreSoldate, "40"},
        {&d.TitreSoldate, "Soldates"},
        {&d.nombreFugasse, "12"},
        {&d.TitreFugasse, "Fugasses"},
        {&d.nombreFeu, "6"},
        {&d.TitreFeu, "Feux"},
        {&d.nombreConcierge, "10"},
        {&d.TitreConcierge, "Concierges"},
        {&d.nombreTuese, "4"},
        {&d.TitreTuese, "Tueuses"},
        {&d.nombreBarbare, "15"},
        {&d.TitreBarbare, "Barbares"},
        {&d.nombreArtilleuse, "2"},
        {&d.TitreArtilleuse, "Artilleuses"},
        {&d.nombreTank, "1"},
        {&d.TitreTank, "Tanks"}};
    for (auto [texte, attendu] : textes)
        EXPECT_EQ((*texte)->text, attendu) << (*texte)->object().name();
    // Its status messages are not shown.
    EXPECT_FALSE(zimor->activeSelf());

    // A second press: a second popup and a second request; a reply without
    // `detail` empties every text.
    ASSERT_TRUE(l.DetailJoueurButton->click());
    EXPECT_EQ(h.transport.requests().size(), 2u);
    ASSERT_EQ(details().size(), 2u);
    DetailMembreAlliance& seconde = *details()[1];
    // The contribution lies under another key than `detail`, so a lookup that ignored the
    // enclosing object would show "9" here.
    h.transport.reply("", R"({"autre":{"contribution":"9"}})");
    h.frame();
    EXPECT_EQ(seconde.ContributionJoueurData->text, "");
    // Each entry holds pointers to members, so the loop reaches the number and title texts of
    // every unit in the table.
    for (const DetailMembreAlliance::Unite& u : DetailMembreAlliance::kUnites) {
        EXPECT_EQ((seconde.*u.texteNombre)->text, "") << u.nombre;
        EXPECT_EQ((seconde.*u.texteTitre)->text, "") << u.titre;
    }
    EXPECT_FALSE(seconde.Chargement->activeSelf());
    // Each popup keeps what its own reply wrote.
    for (auto [texte, attendu] : textes) EXPECT_EQ((*texte)->text, attendu);
}

TEST_F(MembresAlliance, AFailedDetailKeepsTheOverlayAndClosingTakesTheCopyAway) {
    MembreAllianceBehaviourScript& l = membre(kMembre);
    l.detail();
    ASSERT_EQ(details().size(), 1u);
    DetailMembreAlliance& d = *details()[0];
    // A marker written by hand: if the failure cleared or rewrote the texts, it would be gone.
    d.ContributionJoueurData->text = "modèle";
    h.transport.fail("", "HTTP 500");
    h.frame();
    EXPECT_TRUE(h.log.contains("Error downloading: HTTP 500"));
    EXPECT_TRUE(d.Chargement->activeSelf());
    EXPECT_EQ(d.ContributionJoueurData->text, "modèle");
    // Every press made a copy; each close takes one away.
    l.detail();
    ASSERT_EQ(details().size(), 2u);
    d.ferme();
    // The copy is counted as gone only after a frame. From here `d` refers to a destroyed popup,
    // so the next close fetches the remaining one again.
    h.frame();
    EXPECT_EQ(details().size(), 1u);
    details()[0]->ferme();
    h.frame();
    EXPECT_TRUE(details().empty());
    // The second request's reply, for a copy gone, is dropped.
    EXPECT_TRUE(h.transport.reply("", kDetail));
    h.frame();
}

TEST_F(MembresAlliance, APopupWhoseRowIsParkedOrGoneBeforeItsReplyStaysUnfilled) {
    engine::Object& reserve = h.scene().create("Reusable Cells Container", canvas.get());
    reserve.setActive(false);
    MembreAllianceBehaviourScript& l = membre(kMembre);
    l.detail();
    l.voirProfil();
    ASSERT_EQ(h.transport.requests().size(), 2u);
    // Parked, as the list parks a row that scrolls out of its window.
    l.object().setParent(&reserve, false);
    // The frame runs with the row already inactive and both requests still waiting, so the replies
    // come after the parking has taken effect.
    h.frame();
    // Two requests are pending, so each reply names the address it answers.
    h.transport.reply(url("/alliance/detailMembres?"), kDetail);
    h.transport.reply(url("/membres?"), R"({"membre":{"pseudo":"Soumaoro"}})");
    h.frame();
    ASSERT_EQ(details().size(), 1u);
    EXPECT_TRUE(details()[0]->Chargement->activeSelf());
    EXPECT_EQ(details()[0]->nombreSoldate->text, "");
    engine::Object* carte = popups->find("Profil");
    ASSERT_NE(carte, nullptr);
    EXPECT_TRUE(carte->activeInHierarchy());
    EXPECT_TRUE(carte->getComponent<shell::Profil>()->Chargement->activeSelf());

    // A row destroyed with its list copy: the same.
    MembreAllianceBehaviourScript& autre = membre(kMembre);
    autre.detail();
    // The first popup is still open, which is why this row's popup is looked up at [1] below.
    h.scene().destroy(autre.object());
    h.frame();
    h.transport.reply("", kDetail);
    h.frame();
    ASSERT_EQ(details().size(), 2u);
    EXPECT_TRUE(details()[1]->Chargement->activeSelf());
    EXPECT_EQ(details()[1]->nombreSoldate->text, "");
}

TEST_F(MembresAlliance, TheExpelGetsTheMembersIdAndShowsTheServersAnswerOnTheListsPanel) {
    MembreAllianceBehaviourScript& l = membre(kMembre);
    ASSERT_TRUE(l.VirerJoueurButton->object().activeSelf());
    ASSERT_TRUE(l.VirerJoueurButton->click());
    ASSERT_EQ(h.transport.requests().size(), 1u);
    const std::string adresse = url("/alliance?id=zo%20%C3%A9&virer=7%268");
    EXPECT_EQ(h.transport.last()->url, adresse);
    EXPECT_EQ(h.transport.last()->method, engine::HttpMethod::Get);
    // The address is logged once the reply has come, not when the request is sent.
    EXPECT_FALSE(h.log.contains(adresse));
    // With both a warning and a danger message in the reply, the danger text is the one left
    // showing.
    h.transport.reply(
        "", R"({"message":{"messageWarning":"Attention","messageDanger":"Il défend l'alliance"}})");
    h.frame();
    EXPECT_TRUE(h.log.contains(adresse));
    EXPECT_TRUE(zimor->activeSelf());
    EXPECT_EQ(zimorTexte->text, "Il défend l'alliance");
    // A failure shows nothing and writes no failure line.
    zimor->setActive(false);
    l.BtnVirer();
    h.transport.fail("", "refused");
    h.frame();
    EXPECT_FALSE(h.log.contains("Error downloading"));
    EXPECT_FALSE(zimor->activeSelf());
}

TEST_F(MembresAlliance, ThePanelsRoutineFillsTheAllianceAndItsMedalsOrTheNoMedalLine) {
    social::AlliancesMembresPrefab w =
        social::buildAlliancesMembres(h.scene(), *canvas, {contexte.pseudo, zimor, zimorTexte});
    ASSERT_TRUE(w.panneau);
    // Nothing shows it: its list downloads nothing.
    EXPECT_FALSE(w.root->activeSelf());
    h.frame();
    EXPECT_TRUE(h.transport.requests().empty());
    // Shown for the test, its routine called.
    w.root->setActive(true);
    social::AlliancesMembres& p = *w.panneau;
    const std::string adresse = url("/alliance?id=zo%C3%A9");
    p.startRoutine(p.Alliances(adresse));
    // Checked before any frame: starting the routine sends its request at once.
    ASSERT_EQ(h.transport.countTo(adresse), 1u);
    EXPECT_EQ(h.transport.sentTo(adresse)[0]->method, engine::HttpMethod::Post);
    h.transport.reply(
        adresse,
        R"({"alliance":{"nomAlliance":"Les Lions","descriptionAlliance":"Du Mandé","joueurAlliance":"Joueur",)"
        R"("titreAlliance":"Rang","AllianceMedaillesGagnees":"Médailles","description":"Description"},)"
        R"("medaille":{"nb":2,"messagePasDEmedaille":"Aucune","nombreOrAttaque":"3","nombreBronzePillage":"9"},)"
        R"("message":{"messageSuccess":"Bienvenue"}})");
    h.frame();
    EXPECT_EQ(p.NomAllianceMembresHeader->text, "Les Lions");
    EXPECT_EQ(p.DescriptionVueGlobaleAllianceMembresText->text, "Du Mandé");
    EXPECT_EQ(p.MembresJoueurHeader->text, "Joueur");
    EXPECT_EQ(p.MembresTitreJoueurHeader->text, "Rang");
    EXPECT_EQ(p.MedaillesAllianceMembresText->text, "Médailles");
    EXPECT_EQ(p.DescriptionAllianceMembresHeader->text, "Description");
    // The no-medal text is written even when there are medals; `nb` only decides which of the two
    // panels shows.
    EXPECT_EQ(p.MessagePasMedailleText->text, "Aucune");
    EXPECT_EQ(p.medailles[0]->text, "3");
    EXPECT_EQ(p.medailles[0]->object().name(), "NombreMediallesOrAttaquantsText");
    EXPECT_EQ(p.medailles[8]->text, "9");
    EXPECT_TRUE(p.MedailleGagnees->activeSelf());
    EXPECT_FALSE(p.MessagePasMedaillePanel->activeSelf());
    EXPECT_TRUE(zimor->activeSelf());
    EXPECT_EQ(zimorTexte->text, "Bienvenue");

    // With `nb` at 0 the panels swap and the medal counts are not written: the "5" sent here is
    // ignored and the first count keeps its "3".
    p.startRoutine(p.Alliances(adresse));
    h.transport.reply(adresse, R"({"medaille":{"nb":0,"nombreOrAttaque":"5"}})");
    h.frame();
    EXPECT_FALSE(p.MedailleGagnees->activeSelf());
    EXPECT_TRUE(p.MessagePasMedaillePanel->activeSelf());
    EXPECT_EQ(p.medailles[0]->text, "3");
    // The last reply had no `alliance`, so the name is set by hand to give the failure below a
    // known text to leave alone.
    p.NomAllianceMembresHeader->text = "Les Lions";
    p.startRoutine(p.Alliances(adresse));
    h.transport.fail(adresse, "refused");
    h.frame();
    EXPECT_TRUE(h.log.contains("Error downloading: refused"));
    EXPECT_EQ(p.NomAllianceMembresHeader->text, "Les Lions");

    // Closing hides the panel's root rather than destroying it, so `w.root` can still be read.
    p.DestroyScriptInstance();
    EXPECT_FALSE(w.root->activeSelf());
}

}  // namespace
