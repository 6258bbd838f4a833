// The territory screen and the harvest-workers popup it opens, both built
// from their rows: the territory's fetch and 60-second poll, its texts,
// slider and duration list, the hunt, the protection panel and the gift; the
// popup's first request run by the territory, its slider and texts, its
// validation, its poll and its closing; and the choices the player has not
// sent, kept across the replies that offer the same.
#include <gtest/gtest.h>

#include <string>

#include "app/screens.hpp"
#include "common/champs.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/layout_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/ui_driver.hpp"
#include "town/ouviers_recolte.hpp"
#include "town/territoire_behaviour_script.hpp"

namespace {

namespace ui = engine::ui;
using engine::Object;
using testing_support::Harness;

// A quarter of a second is exact in binary, so summed frames land on 60.0 with no rounding error:
// 240 steps make one minute. The tests of the strict 60-second limit depend on it; a step such as
// 0.1 would drift off it.
constexpr double kPasTerritoire = 0.25;
// Used as a prefix when counting and answering requests. The "?" right after the path keeps the
// popup's address below from being taken for this one.
constexpr const char* kTerritoire = "http://jeu.test/territoire?id=zo%C3%A9";
constexpr const char* kOuvriers = "http://jeu.test/territoire/ouviersrecolte?id=zo%C3%A9";
constexpr const char* kEcran = "Canvas/Ecrans/TerritoireParent/";
constexpr const char* kPopup = "Canvas/Popups/OuviersRecolte/";

// JSON members without a final comma, since `territoire` closes the object right behind them. They
// fill entries 1 to 5 of the duration list, after "Choisir" at 0.
const char* const kLibelles1 =
    R"("EnvoyerPour1H":"1 h","EnvoyerPour3H":"3 h","EnvoyerPour6H":"6 h","EnvoyerPour12H":"12 h",)"
    R"("EnvoyerPour24H":"24 h")";

// A territory reply; `message` the members of `message`.
std::string territoire(const std::string& libres = "Libres : 40", int max = 40,
                       const std::string& libelles = kLibelles1, const std::string& message = "") {
    // The arguments are pasted in as they come, with no escaping. `max` is written as a number and
    // the rest as texts, while `libelles` and `message` must be bare members without braces.
    return R"({"RecolterDesRessources":{"titre":"Récolter","description":"Vos ouvrières récoltent",)"
           R"("ouvrieresLibres":")" +
           libres +
           R"(","territoireInexploite":"12 ha","ouvrierEnChasse":"0 en chasse",)"
           R"("Reduire":"Réduire","Augmenter":"Augmenter","abonner":"S'abonner",)" +
           libelles +
           R"(},"ChasserDuTerritoire":{"titre":"Chasser","description":"À la chasse","chasser":"Chasser",)"
           R"("soustitre":"Territoire","terre":"48 ha","max":)" +
           std::to_string(max) + R"(},"message":{)" + message + "}}";
}

// The popup's reply, with both counts as numbers: ouvriers(5, 20) gives "value":5,"maxivalue":20
// and an empty message.
std::string ouvriers(int valeur, int maximum, const std::string& message = "") {
    return R"({"value":)" + std::to_string(valeur) + R"(,"maxivalue":)" + std::to_string(maximum) +
           R"(,"message":{)" + message + "}}";
}

// The screen as the app builds it, on a canvas of its own. The members are initialised from top to
// bottom and lean on one another: the harness first, then the canvas in its scene, then what hangs
// on the canvas. Keep that order.
class Territoire : public ::testing::Test {
  protected:
    Harness h;
    Object& canvas = ui::canvas(h.scene(), nullptr, "Canvas").object();
    engine::Ref<engine::Text> pseudo =
        ui::text(h.scene(), canvas, "Pseudo", ui::at(0, 0, 10, 10), "zoé");
    Object& ecrans = ui::element(h.scene(), canvas, "Ecrans", ui::fill());
    Object& popups = ui::element(h.scene(), canvas, "Popups", ui::fill());
    engine::Ref<Object> cadeau = h.scene().create("Cadeau", &canvas);
    engine::Ref<Object> racine;
    engine::Ref<town::TerritoireBehaviourScript> ecran;

    void SetUp() override {
        // The gift must be hidden from the start, because the screen hides itself when it is
        // shown.
        cadeau->setActive(false);
        app::Contexte c;
        c.pseudo = pseudo;
        c.popups = popups;
        c.finirConstruction = cadeau;
        // Going through the app's own row means that the object paths, the buttons and the links
        // the tests use are the real ones, not a copy made for the test.
        app::Construit b =
            app::construireEcran(app::ecran("TerritoireBehaviourScript"), h.scene(), ecrans, c);
        racine = b.racine;
        // The row returns a general component. The cast gives null for another type, and the
        // assertion below then stops the set-up before a test can use it.
        ecran = engine::Ref<town::TerritoireBehaviourScript>(
            dynamic_cast<town::TerritoireBehaviourScript*>(b.composant.get()));
        ASSERT_TRUE(ecran);
        // A frame passes with the screen still hidden, and no request may come of it.
        h.frame(kPasTerritoire);
    }

    // As the hub shows it; it starts in that frame.
    void montrer() {
        common::ouvrir(racine);
        h.frame(kPasTerritoire);
    }
    // Shown, and its first request answered with `json`.
    void ouvert(const std::string& json = territoire()) {
        // An ASSERT in a helper leaves the helper alone, not the test that called it: after a
        // failure here the test goes on, with the failure recorded.
        montrer();
        ASSERT_TRUE(repondre(kTerritoire, json));
    }
    bool repondre(const char* prefixe, const std::string& json) {
        // False when no request under that prefix was waiting, which is why callers assert the
        // result.
        const bool r = h.transport.reply(prefixe, json);
        // Gives the screen a frame to take in the reply before anything is read from it.
        h.frame(kPasTerritoire);
        return r;
    }
    size_t envois(const char* prefixe = kTerritoire) const { return h.transport.countTo(prefixe); }
    // Empty when nothing has been sent yet, so comparisons fail cleanly instead of reading through
    // null.
    std::string dernier() const { return h.transport.last() ? h.transport.last()->url : ""; }
    std::string texte(const std::string& chemin) {
        return testing_support::textAt(h, kEcran + chemin);
    }
    bool montre(const std::string& chemin) { return testing_support::isShown(h, kEcran + chemin); }
    engine::Slider& curseur() { return *ecran->ChasserSlider; }
    engine::Dropdown& durees() { return *ecran->m_dropdown; }
    // A duration chosen as the player does: the list opened, an option tapped.
    void choisir(int index) {
        glm::vec2 centre{};
        ASSERT_TRUE(testing_support::screenCentre(
            h, std::string(kEcran) + "TrerritoireParent/m_dropdown", centre));
        testing_support::tap(h, centre);
        // The list of options exists as an object once the tap has opened it, hence the check
        // before its children are used.
        engine::Object* liste = durees().listObject();
        ASSERT_NE(liste, nullptr);
        // The children follow the order of the options, so the index counts "Choisir" as 0:
        // choisir(3) picks "6 h".
        ASSERT_TRUE(
            testing_support::pressButton(h, liste->child(static_cast<size_t>(index))->path()));
    }
    // Null when there is no popup and also when there are several, so a test that opens two must
    // look them up itself.
    town::OuviersRecolte* popup() {
        auto p = h.scene().findComponents<town::OuviersRecolte>();
        return p.size() == 1 ? p[0] : nullptr;
    }
};

TEST_F(Territoire, FetchesWhenFirstShownThenSixtySecondsAfterEachReplyOnlyWhileShown) {
    h.runFor(5, kPasTerritoire);
    EXPECT_EQ(envois(), 0u) << "hidden, it asks nothing";
    montrer();
    ASSERT_EQ(envois(), 1u);
    EXPECT_EQ(dernier(), kTerritoire);
    EXPECT_EQ(h.transport.last()->body, "");
    EXPECT_TRUE(montre("Chargement"));
    // The reply is held back three seconds so that the two possible starting points differ: the
    // minute is counted from the reply, not from the request.
    h.runFor(3, kPasTerritoire);
    ASSERT_TRUE(repondre(kTerritoire, territoire()));
    EXPECT_FALSE(montre("Chargement"));
    // `temps` holds the clock at which the reply was handled.
    const double reponse = ecran->temps;
    EXPECT_DOUBLE_EQ(reponse, h.time());

    while (h.time() < reponse + 60.0) h.frame(kPasTerritoire);
    EXPECT_EQ(envois(), 1u) << "60 s after the reply, not yet";
    h.frame(kPasTerritoire);
    ASSERT_EQ(envois(), 2u);
    EXPECT_EQ(dernier(), kTerritoire);
    EXPECT_FALSE(montre("Chargement")) << "periodic fetches are silent";

    // A failure leaves the log line and what the screen shows.
    ASSERT_TRUE(h.transport.fail(kTerritoire, "Couldn't connect to server"));
    h.frame(kPasTerritoire);
    EXPECT_TRUE(h.log.contains("Error downloading: Couldn't connect to server"));
    EXPECT_EQ(texte("TrerritoireParent/RecolterHeader"), "Récolter");

    // Hidden, nothing; shown again more than 60 s later, at once.
    common::afficher(racine, false);
    // Ninety seconds is more than one period, so a poll that ignored visibility would have sent at
    // least once.
    h.runFor(90, kPasTerritoire);
    EXPECT_EQ(envois(), 2u);
    montrer();
    EXPECT_EQ(envois(), 3u);
}

TEST_F(Territoire, TheReplyFillsTheTextsTheSliderAndTheDurationList) {
    // Both kinds of message arrive together, and the panel is expected to show the danger.
    ouvert(territoire("Libres : 40", 40, kLibelles1,
                      R"("messageWarning":"Attention","messageDanger":"Refus")"));
    // One member of the reply can feed two objects: "abonner" is written to both the harvest's and
    // the hunt's subscribe texts.
    const std::pair<const char*, const char*> textes[] = {
        {"RecolterHeader", "Récolter"},
        {"RecolterText", "Vos ouvrières récoltent"},
        {"ouvrieresLibresText", "Libres : 40"},
        {"territoireInexploiteText", "12 ha"},
        {"LesOuvriersEnChasse", "0 en chasse"},
        {"ChasseReduire", "Réduire"},
        {"RecolteAugmenter", "Augmenter"},
        {"RecolteAbonner", "S'abonner"},
        {"ChasseAbonner", "S'abonner"},
        {"ChasserHeader", "Chasser"},
        {"ChasserText", "À la chasse"},
        {"BtnChasser/Text", "Chasser"},
        {"ChasserPossedeTerritoireText", "Territoire"},
        {"ChasserPossedeTerritoireDataText", "48 ha"},
    };
    for (const auto& [nom, attendu] : textes)
        EXPECT_EQ(texte(std::string("TrerritoireParent/") + nom), attendu) << nom;
    EXPECT_FLOAT_EQ(curseur().maxValue, 40.0f);
    // Five labels from the reply, behind the fixed entry "Choisir" that stands for no choice.
    ASSERT_EQ(durees().options.size(), 6u);
    const char* options[] = {"Choisir", "1 h", "3 h", "6 h", "12 h", "24 h"};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(durees().options[i].text, options[i]);
    EXPECT_EQ(durees().value(), 0);
    EXPECT_EQ(texte("MessageSuccessPanel/MessageSuccessTexts"), "Refus");
}

TEST_F(Territoire, TheSliderShowsItsNumberAndTheHuntSendsItWithTheDuration) {
    ouvert();
    // Moving the slider rewrites the free workers' line as chosen/maximum, here 12 out of the 40
    // in the reply.
    curseur().setValue(12);  // as a drag would
    EXPECT_EQ(texte("TrerritoireParent/ouvrieresLibresText"), "12/40");
    choisir(3);
    EXPECT_EQ(durees().value(), 3);
    ASSERT_TRUE(
        testing_support::pressButton(h, std::string(kEcran) + "TrerritoireParent/BtnChasser"));
    ASSERT_EQ(envois(), 2u);
    // `temps` is the position in the list, not a number of hours: 3 stands for "6 h".
    EXPECT_EQ(dernier(), std::string(kTerritoire) + "&combien_vont_chasser=12&temps=3");
    EXPECT_TRUE(montre("Chargement")) << "the hunt shows the overlay";
    // Its reply puts the server's text back.
    ASSERT_TRUE(repondre(
        kTerritoire, territoire("Libres : 28", 28, kLibelles1, R"("messageSuccess":"Partie")")));
    EXPECT_EQ(texte("TrerritoireParent/ouvrieresLibresText"), "Libres : 28");
    EXPECT_FALSE(montre("Chargement"));
    EXPECT_EQ(texte("MessageSuccessPanel/MessageSuccessTexts"), "Partie");
}

// The slider's count replaces the free workers' line, as a count out of the
// free workers: that line is the slider's, in the hunting column right above
// it, and nothing of the territory lies over another.
TEST_F(Territoire, TheFreeWorkersLineStandsRightAboveTheSliderItCounts) {
    ouvert();
    curseur().setValue(18);
    EXPECT_EQ(texte("TrerritoireParent/ouvrieresLibresText"), "18/40");
    // Positions are the result of a layout pass; without this one the rectangles could predate the
    // new text.
    engine::LayoutSystem::layoutNow(h.scene());
    engine::Object* ligne = testing_support::objectAt(h, std::string(kEcran) + "TrerritoireParent/ouvrieresLibresText");
    ASSERT_NE(ligne, nullptr);
    const engine::Rect l = engine::rectOf(*ligne)->rect();
    const engine::Rect c = engine::rectOf(curseur().object())->rect();
    EXPECT_NEAR(l.center().x, c.center().x, 0.5f);
    // The y axis points up: the bottom of the line must be at or over the top of the slider, and
    // by no more than 10 units.
    EXPECT_GE(l.yMin(), c.yMax());
    EXPECT_LE(l.yMin() - c.yMax(), 10.0f);
    size_t montres = 0;
    EXPECT_TRUE(testing_support::nothingShownOverlaps(h, *racine, &montres));
    // Guards the overlap check against passing for want of objects: with nothing shown, nothing
    // could overlap.
    EXPECT_GT(montres, 10u);
}

TEST_F(Territoire, AChosenDurationStaysAcrossAPeriodicReplyUntilTheLabelsChange) {
    ouvert();
    curseur().setValue(12);
    choisir(3);
    // A second past the period, enough for one poll and no more, as the next waits for this one's
    // reply.
    h.runFor(61, kPasTerritoire);
    ASSERT_EQ(envois(), 2u);
    ASSERT_TRUE(repondre(kTerritoire, territoire()));
    // The reply rebuilt nothing the player can notice: same labels, so the choice stays, on the
    // list and in the hunt sent below.
    EXPECT_EQ(durees().value(), 3);
    EXPECT_EQ(
        testing_support::textAt(h, std::string(kEcran) + "TrerritoireParent/m_dropdown/Label"),
        "6 h");
    ASSERT_TRUE(
        testing_support::pressButton(h, std::string(kEcran) + "TrerritoireParent/BtnChasser"));
    EXPECT_EQ(dernier(), std::string(kTerritoire) + "&combien_vont_chasser=12&temps=3");
    ASSERT_TRUE(repondre(kTerritoire, territoire()));

    // Other labels are another offer: back to "Choisir", and a hunt sends 0.
    const std::string autres =
        R"("EnvoyerPour1H":"1 heure","EnvoyerPour3H":"3 heures","EnvoyerPour6H":"6 heures",)"
        R"("EnvoyerPour12H":"12 heures","EnvoyerPour24H":"24 heures")";
    // Applied directly, without a request, since it is the content of the reply that matters here.
    ecran->appliquer(common::ReponseServeur(territoire("Libres : 40", 40, autres)));
    EXPECT_EQ(durees().value(), 0);
    EXPECT_EQ(durees().options[3].text, "6 heures");
    ecran->BtnChasser();
    // The two choices are kept apart: new labels reset the duration to 0, while the slider keeps
    // its 12 because the maximum is still 40.
    EXPECT_EQ(dernier(), std::string(kTerritoire) + "&combien_vont_chasser=12&temps=0");
}

TEST_F(Territoire, TheProtectionButtonsShowOneBeingInPlaceOfTheTerritory) {
    ouvert();
    struct Cas {
        const char* bouton;
        const char* etre;
    };
    // All five beings are checked after either button, so one left over from the previous round
    // would be seen.
    const char* etres[] = {"MaliSadjo", "Wagadousaba", "Dougamassa", "Konjoba", "Nganba"};
    for (const Cas& c :
         {Cas{"BtnAfficherMaliSadjo", "MaliSadjo"}, Cas{"BtnAfficherWagadousaba", "Wagadousaba"}}) {
        SCOPED_TRACE(c.bouton);
        ASSERT_TRUE(
            testing_support::pressButton(h, std::string(kEcran) + "TrerritoireParent/" + c.bouton));
        EXPECT_FALSE(montre("TrerritoireParent"));
        EXPECT_TRUE(montre("BonusProtectionParent"));
        for (const char* e : etres)
            EXPECT_EQ(montre(std::string("BonusProtectionParent/") + e), std::string(e) == c.etre)
                << e;
        // Still the first fetch alone: switching panels asks the server for nothing.
        EXPECT_EQ(envois(), 1u);
        // Going back by the panel's own button also restores the starting state the next round
        // needs.
        ASSERT_TRUE(testing_support::pressButton(
            h, std::string(kEcran) + "BonusProtectionParent/BtnAfficherTerritoire"));
        EXPECT_TRUE(montre("TrerritoireParent"));
        EXPECT_FALSE(montre("BonusProtectionParent"));
    }
}

TEST_F(Territoire, TheGiftHidesTheScreenAndItPollsNoMore) {
    ouvert();
    cadeau->setActive(true);
    // The screen notices the gift in its own frame and then deactivates its root.
    h.frame(kPasTerritoire);
    EXPECT_FALSE(racine->activeSelf());
    // Longer than the 60-second period, so a poll still running would have raised the count.
    h.runFor(70, kPasTerritoire);
    EXPECT_EQ(envois(), 1u);
}

TEST_F(Territoire, TheResourceButtonOpensTheWorkersPopupAndRunsItsFirstRequest) {
    ouvert();
    ASSERT_TRUE(testing_support::pressButton(
        h, std::string(kEcran) + "TrerritoireParent/BtnOuvrierRecolte_pierre"));
    EXPECT_EQ(ecran->nom, "pierre");
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->object().parent(), &popups);
    // The popup's request is sent within the press itself, carrying the kind taken from the
    // button.
    ASSERT_EQ(envois(kOuvriers), 1u);
    EXPECT_EQ(dernier(), std::string(kOuvriers) + "&nom=pierre");
    ASSERT_TRUE(repondre(kOuvriers, ouvriers(5, 20)));
    // The leading space and the spaces around the slash are the form written by a reply; a move of
    // the slider writes another.
    EXPECT_EQ(testing_support::textAt(h, std::string(kPopup) + "NombresText"), " 5 / 20");

    // A kind that is none keeps the last one.
    ecran->BtnOuvrierRecolte("or");
    EXPECT_EQ(ecran->nom, "pierre");
    EXPECT_EQ(dernier(), std::string(kOuvriers) + "&nom=pierre");
    EXPECT_EQ(h.scene().findComponents<town::OuviersRecolte>().size(), 2u);

    // The first request is the territory's: hiding the territory drops it.
    common::afficher(racine, false);
    // The transport still had a request to answer, so this returns true; what is gone is the
    // territory's handling of it, and the second popup stays blank.
    ASSERT_TRUE(repondre(kOuvriers, ouvriers(9, 20)));
    auto copies = h.scene().findComponents<town::OuviersRecolte>();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[1]->NombresText->text, "");
}

// ---- the workers popup ----------------------------------------------------------

class Ouvriers : public Territoire {
  protected:
    void SetUp() override {
        Territoire::SetUp();
        ouvert();
        ASSERT_TRUE(testing_support::pressButton(
            h, std::string(kEcran) + "TrerritoireParent/BtnOuvrierRecolte_pierre"));
    }
    // Needs exactly one popup open, since `popup()` is null otherwise.
    engine::Slider& slider() { return *popup()->mainSlider; }
    std::string nombres() {
        return testing_support::textAt(h, std::string(kPopup) + "NombresText");
    }
};

TEST_F(Ouvriers, TheReplySetsTheRangeThenTheValueAndAMoveShowsThePlayersNumber) {
    struct Cas {
        int valeur, maximum;
        float curseur;
        const char* texte;
    };
    // The slider is clamped but the text is not: 25 out of 20 puts the slider at 20 and still
    // reads " 25 / 20".
    for (const Cas& c :
         {Cas{5, 20, 5, " 5 / 20"}, Cas{25, 20, 20, " 25 / 20"}, Cas{0, 0, 0, " 0 / 0"}}) {
        SCOPED_TRACE(c.texte);
        popup()->appliquer(common::ReponseServeur(ouvriers(c.valeur, c.maximum)));
        EXPECT_FLOAT_EQ(slider().minValue, 0);
        EXPECT_FLOAT_EQ(slider().maxValue, static_cast<float>(c.maximum));
        EXPECT_FLOAT_EQ(slider().value(), c.curseur);
        EXPECT_EQ(nombres(), c.texte);
    }
    // Follows the 0 / 0 row, where the range was empty. The maximum has to grow back to 20 before
    // a value is set, or the 7 below would be clamped to 0.
    popup()->appliquer(common::ReponseServeur(ouvriers(5, 20)));
    slider().setValue(7);
    // The form written by the player's move, "7 /20", is not that of a reply, so the text shows
    // which of the two wrote it last.
    EXPECT_EQ(nombres(), "7 /20");
    ASSERT_TRUE(testing_support::pressButton(h, std::string(kPopup) + "Valider"));
    EXPECT_EQ(dernier(), std::string(kOuvriers) + "&value=7&nom=pierre");
    EXPECT_EQ(h.transport.last()->body, "");
}

// The popup ignores warnings and dangers, where the territory's own panel does show a danger.
TEST_F(Ouvriers, OnlySuccessMessagesShow) {
    const std::string panneau = std::string(kPopup) + "MessageSuccessPanel";
    ASSERT_TRUE(repondre(
        kOuvriers, ouvriers(5, 20, R"("messageWarning":"Attention","messageDanger":"Refus")")));
    EXPECT_FALSE(testing_support::isShown(h, panneau));
    // Sends a second request so that there is one for the next reply to answer.
    popup()->Valider();
    ASSERT_TRUE(repondre(
        kOuvriers, ouvriers(7, 20, R"("messageSuccess":"7 ouvrières","messageDanger":"Refus")")));
    EXPECT_TRUE(testing_support::isShown(h, panneau));
    EXPECT_EQ(testing_support::textAt(h, panneau + "/MessageSuccessTexts"), "7 ouvrières");
}

TEST_F(Ouvriers, PollsStrictlyAfterSixtySecondsOfTheClockAndKeepsTheUnsentNumber) {
    ASSERT_TRUE(repondre(kOuvriers, ouvriers(5, 20)));
    slider().setValue(7);
    // `temps` starts at 0: the first poll follows once the clock is past 60 s.
    while (h.time() + kPasTerritoire <= 60.0) h.frame(kPasTerritoire);
    EXPECT_EQ(envois(kOuvriers), 1u);
    h.frame(kPasTerritoire);
    ASSERT_EQ(envois(kOuvriers), 2u);
    EXPECT_EQ(dernier(), std::string(kOuvriers) + "&nom=pierre");
    ASSERT_TRUE(repondre(kOuvriers, ouvriers(5, 20)));
    // The server says 5, but the 7 was never sent, so it wins for as long as the range is
    // unchanged.
    EXPECT_FLOAT_EQ(slider().value(), 7) << "the same range keeps the player's number";
    // Written by the reply, hence its spacing, though the number is the player's.
    EXPECT_EQ(nombres(), " 7 / 20");
    EXPECT_TRUE(popup()->choixEnAttente());

    // Another maximum is another offer: the server's number, clamped.
    popup()->appliquer(common::ReponseServeur(ouvriers(5, 6)));
    EXPECT_FLOAT_EQ(slider().value(), 5);
    EXPECT_EQ(nombres(), " 5 / 6");
    EXPECT_FALSE(popup()->choixEnAttente());

    // Sent, the number is the server's again at the next reply.
    slider().setValue(6);
    // Validating ends the wait: the maximum is still 6, yet the next reply moves the slider from 6
    // to the server's 4.
    popup()->Valider();
    popup()->appliquer(common::ReponseServeur(ouvriers(4, 6)));
    EXPECT_FLOAT_EQ(slider().value(), 4);
}

TEST_F(Ouvriers, ClosingDestroysTheCopy) {
    ASSERT_TRUE(testing_support::pressButton(h, std::string(kPopup) + "DestroyScriptInstance"));
    // The copy is gone by the end of the next frame, so the lookup and the empty container are
    // checked after it.
    h.frame(kPasTerritoire);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(popups.childCount(), 0u);
}

}  // namespace
