// The build menu of a free plot: its two requests, the captions of its reply,
// the building the town shows from the reply's message, and what it leaves.
#include <gtest/gtest.h>

#include "tests/town/panneaux_fixture.hpp"

namespace {

using namespace town_tests;
using testing_support::isShown;
using testing_support::pressButton;
using testing_support::textAt;

constexpr const char* kMenu = "Canvas/Popups/ChoixBatiements";

const std::string kLibelles =
    R"("Grenier":"Grenier","Entrepot":"Entrepôt","Caserne":"Caserne","MaisonSofas":"Soldates",)"
    R"("MaisonOuviers":"Ouvrières","Atelier":"Atelier","Elevage":"Étable","Terrain":"Terrain",)"
    R"("Sante":"Solarium","loge":"Loge")";

struct Choix : PanneauxVilleSeuls {
    town::ChoixBatiements* menu() { return ouvert<town::ChoixBatiements>(); }
    // The town built, the free plot 9 pressed and its opening reply applied.
    void ouvrir() {
        construire(instantane({}));
        presser("9");
        ASSERT_NE(menu(), nullptr);
        ASSERT_TRUE(h.transport.reply(kChoix, "{" + kLibelles + "}"));
        h.frame();
    }
    // A silo on plot 4, the free plot 9's menu open, and its barracks sent:
    // the build waits for its reply. The menu; null when it did not open.
    town::ChoixBatiements* construireCaserne() {
        construire(instantane({{4, batiment("silo", 1)}}));
        presser("9");
        if (!h.transport.reply(kChoix, "{" + kLibelles + "}")) return nullptr;
        h.frame();
        town::ChoixBatiements* m = menu();
        if (!m || !clic(std::string(kMenu) + "/BtCaserne")) return nullptr;
        return m;
    }
    // What a tap on `plot` opened, with no build waiting: on the silo's
    // plot 4 its ring alone (which closes any menu), on the free plot 12 a
    // menu of its own alone.
    void ouvertPar(const std::string& plot) {
        const auto anneaux = h.scene().findComponents<town::SettingsDetailBatimentMin>();
        const auto menus = h.scene().findComponents<town::ChoixBatiements>();
        if (plot == "4") {
            EXPECT_EQ(anneaux.size(), 1u);
            EXPECT_TRUE(menus.empty());
        } else {
            EXPECT_TRUE(anneaux.empty());
            ASSERT_EQ(menus.size(), 1u);
            EXPECT_EQ(menus[0]->emplacements, plot);
        }
    }
};

struct ChoixBatiements : ::testing::Test, Choix {};

TEST_F(ChoixBatiements, TheOpeningAndTheBuildRequestsAndWhatTheirRepliesShow) {
    construire(instantane({}));
    presser("9");
    ASSERT_EQ(batiments(), std::vector<std::string>{std::string(kChoix) + "&emplacement=9"});
    EXPECT_EQ(h.transport.requests().back().body, "");
    EXPECT_TRUE(isShown(h, std::string(kMenu) + "/Chargement"));
    EXPECT_TRUE(isShown(h, kMenu));

    // The opening reply: captions only; no building name, nothing in the town.
    ASSERT_TRUE(h.transport.reply(kChoix, "{" + kLibelles + R"(,"message":{}})"));
    h.frame();
    EXPECT_FALSE(isShown(h, std::string(kMenu) + "/Chargement"));
    EXPECT_EQ(textAt(h, std::string(kMenu) + "/Caserne"), "Caserne");
    EXPECT_EQ(textAt(h, std::string(kMenu) + "/Sante"), "Solarium");
    EXPECT_EQ(textAt(h, std::string(kMenu) + "/Btloge/Text"), "construire");
    EXPECT_EQ(objet("B9"), nullptr);

    ASSERT_TRUE(pressButton(h, std::string(kMenu) + "/BtCaserne"));
    ASSERT_EQ(batiments().size(), 2u);
    EXPECT_EQ(batiments()[1], std::string(kChoix) + "&nom=caserne&emplacement=9");
    EXPECT_TRUE(isShown(h, std::string(kMenu) + "/Chargement"));
    ASSERT_TRUE(h.transport.reply(
        kChoix,
        "{" + kLibelles +
            R"(,"message":{"nom":"caserne","emplacement":9,"messageSuccess":"Caserne construite."}})"));
    h.frame();
    // Built at once, finished: the model, its marker gone, the record built.
    ASSERT_NE(objet("B9"), nullptr);
    EXPECT_FALSE(vue().Indicateur[8]->activeSelf());
    EXPECT_EQ(vue().enregistrement(9)["executer"].entier(), 1);
    EXPECT_EQ(textAt(h, std::string(kMenu) + "/MessageSuccessPanel/MessageSuccessText"),
              "Caserne construite.");
    // The menu stays open with the same captions.
    EXPECT_TRUE(isShown(h, kMenu));
    EXPECT_EQ(textAt(h, std::string(kMenu) + "/Caserne"), "Caserne");
}

TEST_F(ChoixBatiements, OnlyABuildingKindIsShownAndOnlyASuccessMessage) {
    struct Cas {
        const char* nom;
        const char* message;
        bool batiment, panneau;
    } cas[] = {
        {"a kind and a success", R"({"nom":"silo","emplacement":9,"messageSuccess":"ok"})", true,
         true},
        {"a kind the town draws no model for", R"({"nom":"dome","emplacement":9})", false, false},
        {"no kind", R"({"nom":"chateau","emplacement":9})", false, false},
        {"a warning", R"({"messageWarning":"Pas assez de bois"})", false, false},
        {"a danger", R"({"messageDanger":"Refusé"})", false, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Choix f;
        f.ouvrir();
        ASSERT_TRUE(f.clic(std::string(kMenu) + "/BtGrenier"));
        ASSERT_TRUE(f.h.transport.reply(kChoix, std::string(R"({"message":)") + c.message + "}"));
        f.h.frame();
        EXPECT_EQ(f.objet("B9") != nullptr, c.batiment);
        EXPECT_EQ(isShown(f.h, std::string(kMenu) + "/MessageSuccessPanel"), c.panneau);
        EXPECT_FALSE(isShown(f.h, std::string(kMenu) + "/Chargement"));
    }
}

TEST_F(ChoixBatiements, AReplyAfterTheMenuClosedIsDroppedAndAFailureKeepsTheOverlay) {
    ouvrir();
    ASSERT_TRUE(clic(std::string(kMenu) + "/BtEntrepot"));
    ASSERT_TRUE(clic(std::string(kMenu) + "/DestroyScriptInstance"));
    h.frame();
    EXPECT_EQ(menu(), nullptr);
    h.transport.reply(kChoix, R"({"message":{"nom":"entrepot","emplacement":9}})");
    h.frame();
    EXPECT_EQ(objet("B9"), nullptr);

    presser("9");
    ASSERT_TRUE(h.transport.fail(kChoix, "connexion refusée"));
    h.frame();
    EXPECT_TRUE(h.log.contains("Error downloading: connexion refusée"));
    EXPECT_TRUE(isShown(h, std::string(kMenu) + "/Chargement"));
}

// A tap on the town while a build waits for its reply, on a built plot (whose
// ring would close the menu) or on a free one (whose menu would replace it):
// the menu stays, and its reply still places the building and shows its
// message there. Once the reply is in, the same tap opens what it opens.
TEST_F(ChoixBatiements, ABuildInFlightOutlivesATapOnAnotherPlot) {
    for (const char* plot : {"4", "12"}) {
        SCOPED_TRACE(plot);
        Choix f;
        town::ChoixBatiements* menu = f.construireCaserne();
        ASSERT_NE(menu, nullptr);
        const size_t envoyees = f.h.transport.requests().size();
        f.presser(plot);
        EXPECT_EQ(f.h.transport.requests().size(), envoyees);
        EXPECT_EQ(f.menu(), menu);
        EXPECT_EQ(f.h.scene().findComponents<town::ChoixBatiements>().size(), 1u);
        EXPECT_TRUE(f.h.scene().findComponents<town::SettingsDetailBatimentMin>().empty());

        ASSERT_TRUE(f.h.transport.reply(
            kChoix, R"({"message":{"nom":"caserne","emplacement":9,"messageSuccess":"Caserne construite."}})"));
        f.h.frame();
        EXPECT_NE(f.objet("B9"), nullptr);
        EXPECT_EQ(f.vue().enregistrement(9)["executer"].entier(), 1);
        EXPECT_TRUE(isShown(f.h, std::string(kMenu) + "/MessageSuccessPanel"));
        EXPECT_EQ(textAt(f.h, std::string(kMenu) + "/MessageSuccessPanel/MessageSuccessText"),
                  "Caserne construite.");

        // The reply in, the same tap acts: the ring closes the menu, or a new
        // menu replaces it.
        f.presser(plot);
        f.h.frame();
        f.ouvertPar(plot);
    }
}

// The build's routine dropped at its wait, its menu hidden before the reply:
// the town no longer holds its taps for it, and the next tap on a built plot
// opens its ring, on a free one a new menu. The late reply places nothing.
TEST_F(ChoixBatiements, ABuildDroppedAtItsWaitHoldsNoTap) {
    for (const char* plot : {"4", "12"}) {
        SCOPED_TRACE(plot);
        Choix f;
        town::ChoixBatiements* menu = f.construireCaserne();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->constructionEnVol());
        menu->object().setActive(false);
        f.h.frame();
        EXPECT_FALSE(menu->constructionEnVol());
        f.h.transport.reply(kChoix, R"({"message":{"nom":"caserne","emplacement":9}})");
        f.h.frame();
        EXPECT_EQ(f.objet("B9"), nullptr);

        const size_t envoyees = f.batiments().size();
        f.presser(plot);
        f.h.frame();
        ASSERT_EQ(f.batiments().size(), envoyees + 1);
        EXPECT_EQ(f.batiments().back(), std::string(std::string(plot) == "4" ? kDetail : kChoix) +
                                            "&emplacement=" + plot);
        f.ouvertPar(plot);
    }
}

TEST(ComposantsDuChoix, ChoisirBatimentHidesAndConditionBatimentsGoesAfterOneSecond) {
    testing_support::Harness h;
    engine::Object& a = h.scene().create("Choisir");
    auto& choisir = a.addComponent<town::ChoisirBatiment>();
    engine::Object& b = h.scene().create("Condition");
    b.setActive(false);
    b.addComponent<town::ConditionBatiments>();
    b.setActive(true);
    choisir.DestroyScriptInstance();
    EXPECT_FALSE(a.activeSelf());
    h.runFor(0.9);
    ASSERT_NE(h.scene().find("Condition"), nullptr);
    h.runFor(0.2);
    EXPECT_EQ(h.scene().find("Condition"), nullptr);
}

}  // namespace
