// The demo keeps what the player does, in the assembled client against the
// stand-in: a building raised stands as a site, then as a building, across
// the town's refreshes; a demolished plot stays free; a harvest's stocks are
// the next home poll's; the target popup's own colony shows its detail; a
// liberation goes for the colony of the row it was asked from; and a password
// change reaches the stand-in's log masked.
//
// Waits are on the wall clock, over frames that hardly move the engine clock,
// so that no poll falls due by accident; the engine clock is moved on
// deliberately where a refresh or a home poll must come.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>

#include "engine/ui/scroll_rect.hpp"
#include "shell/header.hpp"
#include "tests/app/standin_client_fixture.hpp"
#include "tests/support/ui_driver.hpp"
#include "town/choix_batiments.hpp"
#include "town/extended_flycam.hpp"
#include "town/settings_detail_batiment_min.hpp"
#include "warfare/colonies.hpp"
#include "warfare/decoloniser.hpp"
#include "warfare/lignes_ennemis.hpp"

namespace app_test {
namespace {

using namespace std::chrono_literals;
using testing_support::isShown;
using testing_support::textAt;

// Engine seconds of a frame that only lets replies come in.
constexpr double kAttente = 0.0005;

class DemoEtatOnStandin : public ClientOnStandin {
  protected:
    // The fixture's wait on the wall clock, as a plain yes or no.
    bool attendre(const std::function<bool()>& fait) {
        return static_cast<bool>(ClientOnStandin::attendre(fait, kAttente));
    }
    // The replies to what was sent are in and applied.
    bool calme() {
        return attendre([&] { return curl.inFlight() == 0; }) && (h.frame(kAttente), true);
    }
    town::ExtendedFlycam& vue() {
        return *h.scene().findPath("Empire/Ville")->getComponent<town::ExtendedFlycam>();
    }
    common::Valeur plot(int n) { return vue().Tableau[std::to_string(n)]; }
    // One frame that moves the engine clock past the town's 5-second refresh
    // (and, with more, the header's 10-second poll); its requests go at once.
    void avancer(double secondes) { h.frame(secondes); }
    // The engine clock moved on by `secondes`, until the poll `cible` has
    // gone again and every reply is in.
    bool apresUnEnvoi(const std::string& cible, double secondes) {
        const size_t avant = recus(cible);
        avancer(secondes);
        return attendre([&] { return recus(cible) > avant; }) && calme();
    }
    size_t requetes(const std::string& debut) {
        size_t n = 0;
        for (const auto& r : server->requests()) n += r.target.rfind(debut, 0) == 0;
        return n;
    }
    ::testing::AssertionResult script(const std::string& source) { return rejouer(source); }
    bool taper(int n) {
        return script("tapworld Empire/Ville/Emplacements/" + std::to_string(n) + "\nframes 1\n");
    }
    bool anneauOuvert() {
        return !h.scene().findComponents<town::SettingsDetailBatimentMin>().empty();
    }
    bool menuConstructionOuvert() {
        return !h.scene().findComponents<town::ChoixBatiements>().empty();
    }
    // The first object of that name under `racine`, searched depth first.
    static engine::Object* sous(engine::Object* racine, const std::string& nom) {
        if (!racine) return nullptr;
        for (size_t i = 0; i < racine->childCount(); ++i) {
            engine::Object* c = racine->child(i);
            if (c->name() == nom) return c;
            if (engine::Object* d = sous(c, nom)) return d;
        }
        return nullptr;
    }
};

TEST_F(DemoEtatOnStandin, ABuildingRaisedStandsAsASiteThenAsABuildingAcrossTwoRefreshes) {
    ASSERT_TRUE(enVille());
    ASSERT_EQ(plot(25)["emplacement"].texte(), "");
    ASSERT_NO_FATAL_FAILURE(viser(25, kAttente));
    ASSERT_TRUE(taper(25));
    ASSERT_TRUE(attendre([&] { return isShown(h, "Canvas/Popups/ChoixBatiements/BtCaserne"); }));
    ASSERT_TRUE(script("press Canvas/Popups/ChoixBatiements/BtCaserne\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return maisons()->find("B25") != nullptr; }));
    // The build's message, over the whole window, read before the menu's close.
    if (isShown(h, "Canvas/Popups/ChoixBatiements/MessageSuccessPanel")) {
        ASSERT_TRUE(
            script("press Canvas/Popups/ChoixBatiements/MessageSuccessPanel/Fermer\nframes 1\n"));
    }
    ASSERT_TRUE(script("press Canvas/Popups/ChoixBatiements/DestroyScriptInstance\nframes 1\n"));

    // The first refresh: the plot is a barracks site, at level 0.
    avancer(5.5);
    ASSERT_TRUE(attendre([&] { return plot(25)["emplacement"].texte() == "caserne"; }))
        << "the refresh lost the building";
    EXPECT_EQ(plot(25)["emplacementniveau"].entier(), 0);
    EXPECT_GT(plot(25)["TempsEncours"].entier(), 0);
    EXPECT_LE(plot(25)["TempsEncours"].entier(), 30);
    EXPECT_EQ(plot(25)["executer"].entier(), 1);

    // Its time up on the stand-in's clock, the next refresh finds the
    // building at level 1, and a tap on it opens its ring.
    server->responder().advanceClock(31s);
    avancer(5.5);
    ASSERT_TRUE(attendre([&] { return plot(25)["emplacementniveau"].entier() == 1; }));
    EXPECT_EQ(plot(25)["emplacement"].texte(), "caserne");
    EXPECT_EQ(plot(25)["TempsEncours"].entier(), 0);
    EXPECT_NE(maisons()->find("B25"), nullptr);
    ASSERT_TRUE(taper(25));
    EXPECT_TRUE(attendre([&] { return anneauOuvert(); }));
    EXPECT_FALSE(menuConstructionOuvert());
}

TEST_F(DemoEtatOnStandin, ADemolishedPlotIsStillFreeAfterARefresh) {
    ASSERT_TRUE(enVille());
    ASSERT_EQ(plot(48)["emplacement"].texte(), "caserne");
    ASSERT_NO_FATAL_FAILURE(viser(48, kAttente));
    ASSERT_TRUE(taper(48));
    ASSERT_TRUE(attendre([&] { return anneauOuvert(); }));
    auto* anneau = h.scene().findComponent<town::SettingsDetailBatimentMin>();
    ASSERT_TRUE(script("press " + anneau->object().path() + "/Canvas2/PanelBouton/BtnDetruire\nframes 1\n"));
    ASSERT_TRUE(anneau->PannelAccepter);
    ASSERT_TRUE(
        script("press " + anneau->PannelAccepter->path() + "/BtDemolirebatiments\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return maisons()->find("B48") == nullptr; }));
    EXPECT_EQ(recus("/batiments/detailbatiments?id=demo&demolire=demolire&emplacement=48"), 1u);

    ASSERT_TRUE(apresUnEnvoi("/empire?id=demo", 5.5));
    EXPECT_EQ(plot(48)["emplacement"].texte(), "");
    EXPECT_EQ(plot(48)["executer"].entier(), 0);
    EXPECT_EQ(plot(48)["possible"].entier(), 1);
    EXPECT_EQ(maisons()->find("B48"), nullptr);
    ASSERT_TRUE(taper(48));
    EXPECT_TRUE(attendre([&] { return menuConstructionOuvert(); }));
    EXPECT_FALSE(anneauOuvert());
}

TEST_F(DemoEtatOnStandin, AHarvestsStocksAreTheNextHomePolls) {
    ASSERT_TRUE(enVille());
    auto* header = h.scene().findComponent<shell::Header>();
    ASSERT_NE(header, nullptr);
    ASSERT_TRUE(attendre([&] { return header->CaurisText->text == "1200"; }));
    ASSERT_TRUE(script(std::string("press ") + kHubButtons +
                       "/BtnAfficherRessourcesC\nframes 3\ntapworld Empire/Ville/Champs/C1\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return header->CaurisText->text == "1290"; }));
    EXPECT_EQ(recus("/ressources/recolteressources?id=demo&type=bois&emplacement=1"), 1u);

    ASSERT_TRUE(apresUnEnvoi("/connexion/Accueil?id=demo", 10.5));
    EXPECT_EQ(header->CaurisText->text, "1290");
    EXPECT_EQ(header->OrText->text, "860");
    // The field's produce is gone for the town's refreshes too.
    EXPECT_EQ(vue().Tableau["cauris"]["C1"]["ressource_trouve"].entier(), 0);
}

// The map's marker of the player's own colony: its colony button's popup
// shows the colony's detail.
TEST_F(DemoEtatOnStandin, TheOwnColonysButtonShowsItsDetail) {
    ASSERT_TRUE(ouvrirJeuDemo());
    const std::string marqueurs = "ConquerantCarte/conquerantMarents";
    ASSERT_TRUE(joue("press Canvas/Header/Menu/ConquerantButton\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return testing_support::objectAt(h, marqueurs + "/Sogolon"); }));
    ASSERT_TRUE(joue("tapworld " + marqueurs + "/Sogolon\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return isShown(h, "Combattant/Canvas2/ImpotButton"); }));
    ASSERT_TRUE(joue("press Combattant/Canvas2/ImpotButton\nframes 1\n"));
    ASSERT_TRUE(attendre([&] {
        auto* d = h.scene().findComponent<warfare::SettingsMesColonies>();
        return d && d->territoireData && !d->territoireData->text.empty();
    }));
    auto* detail = h.scene().findComponent<warfare::SettingsMesColonies>();
    EXPECT_EQ(recus("/Colonisations/InfoColonies?id=demo&id_colonie=31"), 1u);
    EXPECT_EQ(detail->territoireData->text, "12");
    EXPECT_EQ(detail->sofasData->text, "66");
    EXPECT_EQ(detail->KelbrinTitre->text, "Soldates");
    EXPECT_EQ(detail->KelbrinData->text, "40");
}

// The enemy list's colonised empire of colony 104: its liberation names 104.
TEST_F(DemoEtatOnStandin, ALiberationGoesForTheColonyOfItsRow) {
    ASSERT_TRUE(ouvrirJeuDemo());
    ASSERT_TRUE(joue(std::string("press ") + kHubButtons + "/ConquerantCartes\nframes 1\n"));
    auto ligne = [&]() -> warfare::ExampleTableViewCell* {
        for (auto* c : h.scene().root().getComponentsInChildren<warfare::ExampleTableViewCell>())
            if (c->object().activeInHierarchy() && c->Tableau &&
                (*c->Tableau)[c->RowNumber()]["id_colonie"].texte() == "104")
                return c;
        return nullptr;
    };
    ASSERT_TRUE(attendre([&] { return ligne() != nullptr; }));
    // The row lies below the list's view: scrolled down, as a player drags it.
    auto* defilement = h.scene().findPath("Canvas/Ecrans/ConauerantcartePanel")->getComponentInChildren<engine::ScrollRect>();
    ASSERT_NE(defilement, nullptr);
    bool presse = false;
    for (float position = 1.0f; !presse && position >= 0.0f; position -= 0.1f) {
        defilement->setVerticalNormalizedPosition(position);
        h.frame(kAttente);
        if (ligne()) presse = testing_support::pressButton(h, ligne()->DecoloniserButton->object().path());
    }
    ASSERT_TRUE(presse);
    ASSERT_TRUE(attendre([&] { return recus("/ennemies?id=demo&colonie=104") == 1; }));
    warfare::DecoloniserBehaviour* panneau = nullptr;
    ASSERT_TRUE(attendre([&] {
        panneau = h.scene().findComponent<warfare::DecoloniserBehaviour>();
        return panneau && panneau->obj["colonie"].texte() == "104";
    }));
    panneau->percent->setValue(7);
    panneau->bandes[0].Input->setValue(5);
    ASSERT_TRUE(testing_support::pressButton(h, panneau->object().path() + "/BtnDecoloniser"));
    ASSERT_TRUE(attendre([&] {
        return requetes("/colonisations/decoloniser?id=demo&colonie=104&percent=90&soldate=5&") == 1;
    }));
    EXPECT_EQ(requetes("/colonisations/decoloniser?id=demo&colonie=17"), 0u);
}

TEST_F(DemoEtatOnStandin, APasswordChangeReachesTheStandinsLogMasked) {
    std::random_device rd;
    const auto journal =
        std::filesystem::temp_directory_path() / ("standin-log-" + std::to_string(rd()) + ".log");
    server->stop();
    std::string error;
    ASSERT_TRUE(server->start(0, journal.string(), error)) << error;
    h.resources.set("paramettre", server->baseUrl());
    ASSERT_TRUE(ouvrirJeuDemo());

    const std::string parametres = "Canvas/Ecrans/ParametreParent";
    ASSERT_TRUE(testing_support::pressButton(h, std::string(kHeaderMenu) + "/ParametreButton"));
    ASSERT_TRUE(attendre([&] { return !isShown(h, parametres + "/Chargement"); }));
    engine::Object* racine = h.scene().findPath(parametres);
    // The relocation's notice first, once both opening replies are in: its
    // box takes the pointer.
    ASSERT_TRUE(attendre([&] { return curl.inFlight() == 0 && isShown(h, parametres + "/MessageSuccessPanel"); }));
    ASSERT_TRUE(testing_support::pressButton(h, parametres + "/MessageSuccessPanel/Fermer"));
    ASSERT_TRUE(testing_support::pressButton(h, sous(racine, "BtnParametreAces")->path()));
    const std::string acces = sous(racine, "ParametreAcesParent")->path();
    ASSERT_TRUE(testing_support::replaceText(h, acces + "/ParametreAccesMotdepasseactuelInput", "vieux-secret"));
    ASSERT_TRUE(testing_support::replaceText(h, acces + "/ParametreAccesNouveaumotdepasseInput", "neuf-secret"));
    ASSERT_TRUE(testing_support::replaceText(
        h, acces + "/ParametreAccesConfirmationdunouveaumotdepasseInput", "neuf-secret2"));
    ASSERT_TRUE(testing_support::pressButton(h, acces + "/BtnAccees"));
    ASSERT_TRUE(attendre([&] { return requetes("/profil?id=demo&clefs&ancien=") == 1; }));
    // The stand-in received the values as the client sent them...
    for (const auto& r : server->requests()) {
        if (r.target.rfind("/profil?id=demo&clefs", 0) == 0) {
            EXPECT_EQ(r.target, "/profil?id=demo&clefs&ancien=vieux-secret&nouveau=neuf-secret"
                                "&confirm=neuf-secret2");
        }
    }
    server->stop();

    // ...and its log holds them masked, and nowhere in clear.
    std::ifstream in(journal);
    std::stringstream texte;
    texte << in.rdbuf();
    std::filesystem::remove(journal);
    EXPECT_NE(texte.str().find(R"("target":"/profil?id=demo&clefs&ancien=***&nouveau=***&confirm=***")"),
              std::string::npos)
        << texte.str();
    EXPECT_EQ(texte.str().find("secret"), std::string::npos);
    EXPECT_NE(texte.str().find("password=***"), std::string::npos) << "the login too";
}

}  // namespace
}  // namespace app_test
