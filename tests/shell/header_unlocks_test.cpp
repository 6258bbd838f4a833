// What the header bar decides on the client from a home reply: power tiers
// and markers, unit unlocks and their colours, the advisor, hero and
// prediction prompts with the addresses of their answers, and the rival-king
// trigger.
#include "shell/header_unlocks.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/prefab.hpp"
#include "tests/shell/header_fixture.hpp"

namespace {

using header_test::HeaderFixture;
using header_test::kPas;

// Checks what the header decides from a home reply, first on the threshold functions alone and
// then on the bar itself. The fixture tests feed JSON through held polls and read the markers,
// colours, prompts and outgoing requests that follow. Fields absent from a reply read as zero or
// empty text, which keeps the replies short but also means that a requirement left out is met.
// Markers and prompts can outlive the reply that set them, so the tables either reset what they
// measure or count on the order of their cases.
constexpr glm::vec4 kVert{0, 1, 0, 1};
// Red paints a requirement that is not met, and kVert one that is.
constexpr glm::vec4 kRouge{1, 0, 0, 1};

TEST(HeaderPaliers, TiersAreContiguousAndNeedTheSoldierHero) {
    struct Cas {
        long long attaque, defense;
        bool heros;
        long long avatar;
        // Attack and defence must fall in the same range, and the soldier hero must exist: 6001
        // and 18000 are both tier 1, while 6001 and 18001 give no tier at all.
        int marqueur;
        // The advisor speaks for the same tier, but only when the profile is exactly one level
        // behind it. 60000 on both sides at level 0 lights marker 2 and brings no prompt, because
        // tier 2 wants level 1.
        int conseiller;
    };
    // The rows stand on both sides of the limits: 18000 is the last value of tier 1 and 18001 the
    // first of tier 2. The top range has no upper end, so 5000000 and 224002 still share tier 5.
    const Cas cas[] = {
        {6000, 6000, true, 0, 0, 0},
        {6001, 6001, true, 0, 1, 1},
        {6001, 18000, true, 1, 1, 0},
        {18000, 18000, true, 0, 1, 1},
        {18001, 18001, true, 1, 2, 2},  // the first value above tier 1 is tier 2
        {60000, 60000, true, 0, 2, 0},
        {60001, 60001, true, 2, 3, 3},
        {112000, 112001, true, 2, 0, 0},
        {112001, 112001, true, 3, 4, 4},
        {224000, 224000, true, 3, 4, 4},
        {224001, 224001, true, 4, 5, 5},
        {224001, 224001, true, 3, 0, 0},  // the last tier needs profile level 4
        {5000000, 224002, true, 4, 5, 5},
        {18001, 10000, true, 1, 0, 0},  // attack and defence in different ranges
        {6001, 18001, true, 0, 0, 0},
        {20000, 20000, false, 1, 0, 0},  // no soldier hero
        {-7000, -7000, true, 0, 0, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::to_string(c.attaque) + "/" + std::to_string(c.defense) + " avatar " +
                     std::to_string(c.avatar));
        EXPECT_EQ(shell::palierPuissance(c.attaque, c.defense, c.heros, c.avatar), c.marqueur);
        EXPECT_EQ(shell::palierConseiller(c.attaque, c.defense, c.heros, c.avatar), c.conseiller);
    }
}

// The three minimums, 5, 5 and 50, are inclusive and must hold together: 49 fails on the third
// alone, and 500 does not make up for a 4.
TEST(HeaderPaliers, RivalKingThresholds) {
    EXPECT_FALSE(shell::roiRivalAPortee(5, 5, 49));
    EXPECT_TRUE(shell::roiRivalAPortee(5, 5, 50));
    EXPECT_FALSE(shell::roiRivalAPortee(4, 5, 50));
    EXPECT_FALSE(shell::roiRivalAPortee(5, 4, 500));
    EXPECT_TRUE(shell::roiRivalAPortee(9, 7, 51));
}

// Builds a reply with the given power and one advisor text for each tier its callers expect a
// prompt from, plus others that must stay unused. Each `type` is its tier's number, so the type
// the bar stores shows which entry was taken. Tier 3 has no entry, and no caller reaches it.
std::string puissance(long long attaque, long long defense, long long avatar, int heros) {
    return R"({"puissance": {"attaque": )" + std::to_string(attaque) + R"(, "defense": )" +
           std::to_string(defense) + R"(, "avatar": )" + std::to_string(avatar) +
           R"(}, "soldate_type": {"existe": )" + std::to_string(heros) + R"(},
              "Kounkoumba": {"contenu": "Kounkoumba", "type": 1},
              "Batamba": {"contenu": "Batamba", "type": 2},
              "KamaSiga": {"contenu": "KamaSiga", "type": 4},
              "Kirina": {"contenu": "Kirina", "type": 5}})";
}

// A new empire has reached no tier: no marker shows (five in a row ran
// over the pseudo beside them) until a reply reaches one.
TEST_F(HeaderFixture, NoTierMarkerShowsBeforeATierIsReached) {
    // The markers are read afresh at each call, so the same lambda serves before and after the
    // replies.
    auto montres = [&] {
        return std::vector<bool>{x->lok01->activeSelf(), x->lok02->activeSelf(),
                                 x->lok03->activeSelf(), x->lok04->activeSelf(),
                                 x->lok05->activeSelf()};
    };
    const std::vector<bool> aucun(5, false);
    // No frame has run yet: the prefab itself must build the markers hidden.
    EXPECT_EQ(montres(), aucun);
    demarrer();
    repondre(puissance(0, 0, 0, 0));
    EXPECT_EQ(montres(), aucun);
    attendrePoll();
    repondre(puissance(6001, 6001, 0, 1));
    EXPECT_EQ(montres(), (std::vector<bool>{true, false, false, false, false}));
}

TEST_F(HeaderFixture, MarkersKeepTheLastTierReached) {
    struct Cas {
        const char* nom;
        std::string reponse;
        // The state after the reply, carried from row to row. No tier leaves the markers alone,
        // tier 4 puts out the first and lights only its own, and tier 5 lights the fifth while the
        // fourth stays on.
        std::vector<bool> marqueurs;
        bool bouton3, bouton4;
        const char* conseil;  // the advisor's text; "" when no prompt shows
    };
    // At level 2 the fourth row lights marker 4 in silence, since the advisor waits for level 3.
    // The next row has the power for tier 5 but level 3, so it counts as no tier and changes
    // nothing.
    const std::vector<Cas> cas{
        {"tier 1 at profile level 0",
         puissance(6001, 18000, 0, 1),
         {true, false, false, false, false},
         true,
         true,
         "Kounkoumba"},
        {"no tier: markers stay",
         puissance(18001, 10000, 0, 1),
         {true, false, false, false, false},
         true,
         true,
         ""},
        {"tier 2 without the hero",
         puissance(20000, 20000, 1, 0),
         {true, false, false, false, false},
         true,
         true,
         ""},
        {"tier 4 at level 2",
         puissance(150000, 112001, 2, 1),
         {false, false, false, true, false},
         true,
         true,
         ""},
        {"tier 5 short of level 4",
         puissance(224002, 224002, 3, 1),
         {false, false, false, true, false},
         true,
         true,
         ""},
        {"tier 5",
         puissance(224002, 224002, 4, 1),
         {false, false, false, true, true},
         true,
         false,
         "Kirina"},
    };
    demarrer();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Buttons as the soldier objective left them, so that only tier 5 moves them.
        for (auto* b : {&x->ObjectifButton3, &x->ObjectifButton4}) (*b)->interactable = true;
        // Cleared by hand, so that an empty text means this reply raised no prompt and not that an
        // earlier one is still there.
        x->MessageZimor->setActive(false);
        x->MessageZimorText->text = "";
        repondre(c.reponse);
        const std::vector<bool> vus{x->lok01->activeSelf(), x->lok02->activeSelf(),
                                    x->lok03->activeSelf(), x->lok04->activeSelf(),
                                    x->lok05->activeSelf()};
        EXPECT_EQ(vus, c.marqueurs);
        EXPECT_EQ(x->ObjectifButton3->interactable, c.bouton3);
        EXPECT_EQ(x->ObjectifButton4->interactable, c.bouton4);
        EXPECT_EQ(x->MessageZimor->activeSelf(), std::string(c.conseil) != "");
        EXPECT_EQ(x->MessageZimorText->text, c.conseil);
        attendrePoll();
    }
    // The value is the `type` of the Kirina entry, the last prompt raised.
    EXPECT_EQ(x->TypeBataille, 5);
    EXPECT_FALSE(x->FermerZimor->activeSelf());
    // With this prompt FermerBataille is the close button on show, and FermerZimor is hidden.
    EXPECT_TRUE(x->FermerBataille->activeSelf());
    // These replies carry neither levels nor a `soldate` requirement. Level 0 meets a requirement
    // of 0, so the soldiers count as unlocked and the text is green.
    EXPECT_EQ(x->ObjectifButtonText1->color, kVert);
}

TEST_F(HeaderFixture, UnlockObjectivesPaintEachRequirement) {
    // Barracks 5, laboratory 4, soldiers' house 2.
    appliquer(R"({"condition": {"LVL_CASERNE": 5, "LVL_LABORATOIRE": 4, "LVL_CHAMBRE_SOLDATES": 2},
        "fugasse": {"caserne": 5, "laboratoire": 4, "ChambreCombattant": 9},
        "feu": {"caserne": 6, "laboratoire": 1},
        "concierge": {"caserne": 3, "laboratoire": 3, "ChambreCombattant": 3},
        "barbare": {"caserne": 2, "laboratoire": 5, "ChambreCombattant": 2},
        "tueuse": {"caserne": 1, "laboratoire": 1, "ChambreCombattant": 1},
        "soldate": {"caserne": 9, "laboratoire": 1, "ChambreCombattant": 1},
        "fugasse_type": {"existe": 1}, "feu_type": {"existe": 1}, "concierge_type": {"existe": 1},
        "barbare_type": {"existe": 1}, "tueuse_type": {"existe": 1}})");
    struct Attendu {
        engine::Ref<engine::Object> lok;
        // `maison` is null for the bands whose soldiers' house requirement is not counted, and the
        // loop then skips its colour.
        engine::Ref<engine::Text> caserne, assemblee, maison;
        // The lock shows as soon as one counted requirement is not met, while each text is
        // coloured for its own requirement alone.
        bool verrou;
        glm::vec4 c, a, m;
    };
    // Against levels 5, 4 and 2: the first band opens on 5 and 4 although it names a house level
    // of 9. The third asks 3, 3 and 3, so only its house text is red, and that alone keeps it
    // locked.
    const Attendu attendus[] = {
        // The soldiers' house does not count for the first two bands.
        {x->lok1, x->CaserneText1, x->AssembleeText1, nullptr, false, kVert, kVert, {}},
        {x->lok2, x->CaserneText2, x->AssembleeText2, nullptr, true, kRouge, kVert, {}},
        {x->lok3, x->CaserneText3, x->AssembleeText3, x->MaisonSofaText3, true, kVert, kVert,
         kRouge},
        {x->lok4, x->CaserneText4, x->AssembleeText4, x->MaisonSofaText4, true, kVert, kRouge,
         kVert},
        {x->lok5, x->CaserneText5, x->AssembleeText5, x->MaisonSofaText5, false, kVert, kVert,
         kVert},
        {x->lok6, x->CaserneText6, x->AssembleeText6, x->MaisonSofaText6, true, kRouge, kVert,
         kVert},
    };
    for (size_t i = 0; i < std::size(attendus); ++i) {
        SCOPED_TRACE("objective " + std::to_string(i + 1));
        const Attendu& a = attendus[i];
        EXPECT_EQ(a.lok->activeSelf(), a.verrou);
        EXPECT_EQ(a.caserne->color, a.c);
        EXPECT_EQ(a.assemblee->color, a.a);
        if (a.maison) {
            EXPECT_EQ(a.maison->color, a.m);
        }
    }
    // The soldiers still locked: only the first objective is open.
    EXPECT_TRUE(x->ObjectifButton1->interactable);
    EXPECT_FALSE(x->ObjectifButton2->interactable);
    // The third and fourth buttons are closed by the locked soldiers here, which is why other
    // tests have to enable them by hand.
    EXPECT_FALSE(x->ObjectifButton3->interactable);
    EXPECT_FALSE(x->ObjectifButton4->interactable);
    EXPECT_EQ(x->ObjectifButtonText1->color, kRouge);

    // Unlocked: the second objective opens, the others stay as they were.
    x->ObjectifButton1->interactable = false;
    attendrePoll();
    // Levels equal to the requirements are enough: 9 against 9, 1 against 1 and 1 against 1.
    repondre(R"({"condition": {"LVL_CASERNE": 9, "LVL_LABORATOIRE": 1, "LVL_CHAMBRE_SOLDATES": 1},
                 "soldate": {"caserne": 9, "laboratoire": 1, "ChambreCombattant": 1}})");
    EXPECT_FALSE(x->lok6->activeSelf());
    EXPECT_EQ(x->ObjectifButtonText1->color, kVert);
    // It was disabled by hand above, so it would read true again if unlocking the soldiers touched
    // the first button.
    EXPECT_FALSE(x->ObjectifButton1->interactable);
    EXPECT_TRUE(x->ObjectifButton2->interactable);
    EXPECT_FALSE(x->ObjectifButton3->interactable);
}

TEST_F(HeaderFixture, HeroPromptProposesTheFirstBandReady) {
    struct Cas {
        const char* nom;
        const char* reponse;
        bool montre;
        const char* nomHeros;
        // Stored as the reply spells it: `t&s` stays unencoded here, and encoding waits until the
        // answer's address is built.
        const char* type;
        std::string portrait;
    };
    // Shared by the cases, which add the levels and say which heroes exist. No band here asks for
    // barracks or a laboratory, so all are ready and only the absence of a hero decides.
    const char* const bandes = R"("fugasse": {"nom": "Rikkam", "contenu": "F", "type": "t_fug"},
        "feu": {"nom": "Olbarek", "contenu": "Fe", "type": "t_feu"},
        "soldate": {"nom": "Kelbrun", "contenu": "S", "type": "t&s", "ChambreCombattant": 0})";
    // In the first case `fugasse` and `feu` both lack a hero and `fugasse` is proposed. In the
    // second only `soldate_type` is absent from the reply, so its band is the one left to propose.
    const std::vector<Cas> cas{
        {"fugasse whatever the others",
         R"("condition": {"LVL_CASERNE": 1, "LVL_LABORATOIRE": 1}, "fugasse_type": {"existe": 0},
            "feu_type": {"existe": 0})",
         true, "Rikkam", "t_fug", "RikkamBosulet"},
        {"missing companion counts as no hero",
         R"("condition": {"LVL_CASERNE": 0}, "fugasse_type": {"existe": 1},
            "feu_type": {"existe": 1}, "concierge_type": {"existe": 1},
            "barbare_type": {"existe": 1}, "tueuse_type": {"existe": 1})",
         true, "Kelbrun", "t&s", "KelbrunPatrevoDulvesk"},
        {"every hero exists: the panel stays as it was",
         R"("fugasse_type": {"existe": 1}, "feu_type": {"existe": 1},
            "concierge_type": {"existe": 1}, "barbare_type": {"existe": 1},
            "tueuse_type": {"existe": 1}, "soldate_type": {"existe": 1})",
         false, "", "", ""},
    };
    demarrer();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Everything the prompt writes is emptied first, so the last case can show that a reply
        // with no hero to propose writes nothing.
        x->MessageDeSofas->setActive(false);
        x->NomDeSofasText->text = "";
        x->MessageDeSofasImage->sprite = "";
        x->TypeSofas = "";
        // A band with no requirement object is unlocked at level 0.
        repondre(std::string("{") + bandes + ", " + c.reponse + "}");
        EXPECT_EQ(x->MessageDeSofas->activeSelf(), c.montre);
        EXPECT_EQ(x->NomDeSofasText->text, c.nomHeros);
        EXPECT_EQ(x->TypeSofas, c.type);
        EXPECT_EQ(x->MessageDeSofasImage->sprite, c.portrait);
        attendrePoll();
    }
}

TEST_F(HeaderFixture, PredictionWarningPictureByFigure) {
    struct Cas {
        const char* message;
        // The panel follows `contenu` alone: an empty or absent text hides it, even when a type is
        // given.
        bool montre;
        std::string image;
    };
    // Applied in order; an unknown type, or the description key's spelling,
    // keeps the picture.
    const Cas cas[] = {
        {R"({"contenu": "Attaque", "nom": "Djine", "type": "Djine_tigi"})", true, "Djinetigi"},
        {R"({"contenu": "Attaque", "nom": "Djine", "type": "djine_tigui"})", true, "Djinetigi"},
        {R"({"contenu": "Attaque", "nom": "T", "type": "Tourabou_massa"})", true, "Touraboumassa"},
        {R"({"contenu": "Attaque", "nom": "C", "type": "Colo_massa"})", true, "Colomassa"},
        {R"({"contenu": "Attaque", "nom": "M", "type": "Mori"})", true, "Mori"},
        {R"({"contenu": "", "type": "Colo_massa"})", false, "Mori"},
        {R"({})", false, "Mori"},
    };
    demarrer();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.message);
        repondre(std::string(R"({"message": )") + c.message + "}");
        EXPECT_EQ(x->MessagePrediction->activeSelf(), c.montre);
        EXPECT_EQ(x->MessagePredictionImage->sprite, c.image);
        attendrePoll();
    }
    // The last two replies hid the panel without touching its texts, so those of the Mori warning
    // are still there.
    EXPECT_EQ(x->MessagePredictionText->text, "Attaque");
    EXPECT_EQ(x->NomPredictionText->text, "M");
}

TEST_F(HeaderFixture, RivalKingAttackSentWithEveryQualifyingReply) {
    // The prefix stops at `id=`, so it counts attacks whatever names they carry.
    const std::string attaque = adresse("/conquerants/vorkhalAttaque?id=");
    struct Cas {
        const char* vorkhal;
        bool bouton;
        size_t attaques;
    };
    const Cas cas[] = {
        {R"({"MaisonRoyalle": 5, "Caserne": 5, "tank": 49, "moi": "moi", "pseudo": "V"})", false,
         0},
        {R"({"MaisonRoyalle": 5, "Caserne": 5, "tank": 50, "moi": "moi", "pseudo": "V"})", true, 1},
        {R"({"MaisonRoyalle": 4, "Caserne": 5, "tank": 80, "moi": "moi", "pseudo": "V"})", false,
         0},
        {R"({})", false, 0},
    };
    demarrer();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.vorkhal);
        // Counts are compared as differences because the transport keeps the requests of the
        // earlier cases.
        const size_t avant = h.transport.countTo(attaque);
        repondre(std::string(R"({"vorkhal": )") + c.vorkhal + "}");
        EXPECT_EQ(x->ButtonVorkhal->activeSelf(), c.bouton);
        EXPECT_EQ(h.transport.countTo(attaque) - avant, c.attaques);
        attendrePoll();
    }

    // Two polls and a prompt answer: one attack each, at the reply's names.
    const std::string pret =
        R"({"vorkhal": {"MaisonRoyalle": 5, "Caserne": 6, "tank": 50, "moi": "moi n°1",
                        "pseudo": "Vorkhal & fils"}})";
    const size_t avant = h.transport.countTo(attaque);
    repondre(pret);
    attendrePoll();
    repondre(pret);
    // This sends a home request of its own, and that is the one the next repondre() answers. Its
    // reply triggers the attack just as a poll's does.
    x->fermerBataille();
    repondre(pret);
    const auto envoyees = h.transport.sentTo(attaque);
    ASSERT_EQ(envoyees.size() - avant, 3u);
    for (size_t i = avant; i < envoyees.size(); ++i) {
        const auto* r = envoyees[i];
        // Both names come from the reply's `moi` and `pseudo`, not from the pseudo text, which is
        // still "moi". They are percent-encoded byte by byte: the degree sign is two bytes in
        // UTF-8, and an unencoded `&` would cut the second name short.
        EXPECT_EQ(r->url, attaque + "moi%20n%C2%B01&nom=Vorkhal%20%26%20fils");
        EXPECT_EQ(r->method, engine::HttpMethod::Post);
    }

    // Its reply is not read; a failure leaves only the log line.
    ASSERT_TRUE(h.transport.fail(attaque, "HTTP 500"));
    h.frame(kPas);
    // A failed attack is logged, whereas a failed home poll leaves the log empty.
    EXPECT_TRUE(h.log.contains("Error downloading: HTTP 500"));
}

TEST_F(HeaderFixture, PromptAnswersGoThroughTheHomeRequest) {
    // Changed before the first frame, so the opening poll already carries this name and no second
    // poll follows from the change.
    pseudo->text = "Reine Awa";
    appliquer(R"({
        "puissance": {"attaque": 7000, "defense": 7000, "avatar": 0},
        "soldate_type": {"existe": 1}, "Kounkoumba": {"contenu": "Viens", "type": 12},
        "fugasse": {"contenu": "Héros", "nom": "R", "type": "fug asse"},
        "fugasse_type": {"existe": 0},
        "message": {"contenu": "Attention", "id_attaque": "a=7"}})");
    ASSERT_TRUE(x->MessageZimor->activeSelf());
    ASSERT_TRUE(x->MessageDeSofas->activeSelf());
    ASSERT_TRUE(x->MessagePrediction->activeSelf());
    const double temps = x->temps;

    struct Cas {
        void (shell::Header::*bouton)();
        engine::Ref<engine::Object> panneau;
        std::string suite;
    };
    const std::string accueil = adresse("/connexion/Accueil?id=Reine%20Awa");
    // Each answer adds one parameter to the home address, taken from the reply that raised its
    // prompt: the advisor's `type`, the hero's `type` and the warning's `id_attaque`. The number
    // 12 is written out as text, and the `=` inside `a=7` is encoded so that it stays part of the
    // value.
    const Cas cas[] = {
        {&shell::Header::fermerBataille, x->MessageZimor, "&changerprofil=12"},
        {&shell::Header::fermerSofas, x->MessageDeSofas, "&creer=fug%20asse"},
        {&shell::Header::fermerMessagePrediction, x->MessagePrediction, "&prediction=a%3D7"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.suite);
        std::invoke(c.bouton, x);
        // The panel closes as soon as the button is pressed, before any reply to the request.
        EXPECT_FALSE(c.panneau->activeSelf());
        ASSERT_NE(h.transport.last(), nullptr);
        EXPECT_EQ(h.transport.last()->url, accueil + c.suite);
        EXPECT_EQ(h.transport.last()->method, engine::HttpMethod::Post);
    }
    EXPECT_DOUBLE_EQ(x->temps, temps) << "answers do not move the poll";

    // Their replies are applied like a poll's: a prompt still due shows again.
    ASSERT_TRUE(
        h.transport.reply(adresse("/connexion/Accueil"), R"({"message": {"contenu": "Encore"}})"));
    h.frame(kPas);
    EXPECT_TRUE(x->MessagePrediction->activeSelf());
    EXPECT_EQ(x->MessagePredictionText->text, "Encore");
}

// A stand-in for the rival-king screen of the warfare area.
struct EcranRoi : engine::Component, shell::EcranVorkhal {
    // Static, so that it can still be read after the component that raised it has been destroyed.
    static inline int reprises = 0;  // replies applied, by any copy
    std::string rempli;
    // The address is taken by value because the coroutine goes on after its caller has returned; a
    // reference could by then point to a dead string.
    engine::Routine VorkhalList(std::string url) override {
        engine::HttpRequest requete;
        requete.url = std::move(url);
        engine::HttpResult r = co_await engine::send(requete);
        // From here on the routine runs after the wait and writes to its own component, so it must
        // not be resumed once that component is gone.
        ++reprises;
        rempli = r.text;
    }
};

TEST_F(HeaderFixture, RivalKingButtonOpensItsScreenUnderTheHeader) {
    x->vorkhal = {};
    x->voirProfil();  // no template: nothing happens
    // No frame has run, so not even the opening poll has been sent and the total is exactly zero.
    EXPECT_EQ(h.transport.requests().size(), 0u);

    engine::Ref<EcranRoi> ecran;
    x->vorkhal =
        engine::Prefab{"Vorkhal", [&](engine::Scene& s, engine::Object& p) -> engine::Object& {
                           engine::Object& o = s.create("Vorkhal", &p);
                           // Built hidden, so the check that the screen is active proves that
                           // voirProfil() shows it.
                           o.setActive(false);
                           // Kept by the builder, since the test has no other handle on the screen
                           // the header creates.
                           ecran = o.addComponent<EcranRoi>();
                           return o;
                       }};
    // The two names are needed for the screen's address. Without building levels or tanks this
    // reply sends no attack, so the last request is the screen's own.
    appliquer(R"({"vorkhal": {"moi": "moi", "pseudo": "Le Roi"}})");
    x->voirProfil();
    ASSERT_TRUE(ecran);
    EXPECT_TRUE(ecran->object().activeSelf());
    EXPECT_EQ(ecran->object().parent(), popups.get());
    ASSERT_NE(h.transport.last(), nullptr);
    EXPECT_EQ(h.transport.last()->url, adresse("/conquerants/vorkhal?id=moi&nom=Le%20Roi"));
    // The fetch is the header's: it goes on with the screen hidden.
    ecran->object().setActive(false);
    // The reply is applied although the screen is hidden, as the text read back below confirms.
    ASSERT_TRUE(h.transport.reply(adresse("/conquerants/vorkhal?"), R"({"vorkhal": {}})"));
    h.frame(kPas);
    EXPECT_EQ(ecran->rempli, R"({"vorkhal": {}})");

    // Destroyed before its reply: the header's routine stops there instead of
    // writing into the freed screen (a use-after-free under the sanitizers).
    const int avant = EcranRoi::reprises;
    x->voirProfil();
    ASSERT_TRUE(ecran);
    h.scene().destroy(ecran->object());
    h.frame(kPas);
    // The transport still holds the request after the screen is gone, so the reply can be
    // delivered and the routine gets its chance to resume wrongly.
    ASSERT_TRUE(h.transport.reply(adresse("/conquerants/vorkhal?"), R"({"vorkhal": 1})"));
    h.frame(kPas);
    // The reference turns false once its component is destroyed, so it can be tested without
    // touching freed memory.
    EXPECT_FALSE(ecran);
    // An unchanged count means that nothing after the `co_await` ran for the destroyed screen.
    EXPECT_EQ(EcranRoi::reprises, avant);
}

}  // namespace
