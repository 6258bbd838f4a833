// TapsVille in the town: the dispatch by tutorial stage and object, the harvest
// and its reply into the header's stocks, and the pointer step's ray.
#include <gtest/gtest.h>

#include "engine/ui/builder.hpp"
#include "engine/world/audio_source.hpp"
#include "engine/world/camera.hpp"
#include "engine/world/character_controller.hpp"
#include "engine/world/input.hpp"
#include "market/bonus_ecrans.hpp"
#include "shell/header.hpp"
#include "tests/town/ville_fixture.hpp"
#include "town/choix_batiments.hpp"
#include "town/panneaux_ville.hpp"
#include "town/settings_detail_batiment_min.hpp"

namespace {

using namespace town_tests;
using engine::Object;
using glm::vec3;

// Returns a prefab whose builder makes an inactive child of the given parent with a T already
// attached, so a caller can fill the component's fields before waking it. The builder runs long
// after this call and holds just the pointer `nom`, so pass a string that lives as long as the
// program, as the literals below do.
template <class T>
engine::Prefab modele(const char* nom) {
    return engine::Prefab{nom, [nom](engine::Scene& s, Object& p) -> Object& {
                              Object& o = s.create(nom, &p);
                              o.addComponent<T>();
                              o.setActive(false);
                              return o;
                          }};
}

// The town alone, plus the three prefabs its taps open. It is no gtest class, so a test can build
// as many as it likes, which the table test does for its cases. The constructor fills the view's
// fields; call `construire` afterwards to give it a snapshot.
struct TapsVilleSeuls : VilleSeule {
    Object* panneaux = nullptr;
    TapsVilleSeuls() {
        panneaux = &h.scene().create("Panneaux");
        vue().parents = *panneaux;
        vue().RessourcesCauriss = modele<town::RessourcesCauris>("RessourcesCauris");
        vue().ChoixBatiement = modele<town::ChoixBatiements>("ChoixBatiements");
        vue().SettingsDetailBatiments = modele<town::SettingsDetailBatimentMin>("Anneau");
    }
    // Plays since the fixture was made, summed over the view's sources, not the sounds running
    // now: four taps half a second apart read 4. Other clips started on those sources count too.
    int clics() {
        int n = 0;
        for (auto& s : vue().m_AudioSource) n += s->playCount();
        return n;
    }
    template <class T>
    std::vector<T*> ouverts() {
        // Searches the whole scene rather than `panneaux`, because a ring has no parent and would
        // be missed there.
        return h.scene().findComponents<T>();
    }
    // A press this frame, then the dispatch on `nom` at `p`.
    void presser(const std::string& nom, vec3 p = vec3(0)) {
        // The view acts only in the frame where the pointer went down, so the press needs one
        // frame to reach the input before `afficher` is called.
        h.scene().input().pressPointer({5, 5});
        h.frame();
        vue().afficher(nom, p);
        // Fields and plots have acted by now; a being of the prediction screen waits for this
        // release on the same spot.
        h.scene().input().releasePointer({5, 5});
        h.frame();
        // A click is dropped when both sources are busy, so without this pause a second `presser`
        // could be counted one click short.
        h.runFor(0.5);  // the clicks end
    }
    // The address stops before its query, so harvests of whatever type and slot are counted
    // together.
    size_t recoltes() { return h.transport.countTo("http://jeu.test/ressources/recolteressources"); }
};

// gtest builds one of these per test, so the town, the transport and the counters start afresh
// each time.
struct TapsVille : ::testing::Test, TapsVilleSeuls {};

// A snapshot whose tutorial is at (en_cours, stade).
std::string avecTuto(const std::map<int, std::string>& plots,
                     const std::map<std::string, std::string>& champs, int enCours, int stade) {
    // Works on the text of the finished snapshot: the idle tutorial is found and overwritten, so
    // (1, 5) leaves "en_cours":1,"stade":5.
    std::string s = instantane(plots, champs);
    const std::string defaut = R"("tutoriel":{"en_cours":0,"stade":0})";
    // `defaut` must match the text `instantane` writes to the letter. If it did not, `find` would
    // give npos and `replace` would throw std::out_of_range, stopping the test instead of letting
    // it run at the wrong stage.
    s.replace(s.find(defaut), defaut.size(),
              "\"tutoriel\":{\"en_cours\":" + std::to_string(enCours) +
                  ",\"stade\":" + std::to_string(stade) + "}");
    return s;
}

// A field ready to harvest. The amount is a fraction on purpose of the check: read as an integer,
// 0.5 would become 0, and a field with 0 opens its panel instead of being harvested.
const std::string kProduit = R"({"executer":1,"possible":1,"niveau":"2","ressource_trouve":0.5})";

// One tap and what it must cause: the tutorial's position, the records laid over the snapshot by
// plot number and by field name, the name of the object tapped, then the expected counts.
struct CasTap {
    const char* nom;
    int enCours, stade;
    std::map<int, std::string> plots;
    std::map<std::string, std::string> champs;
    const char* objet;
    int clics;
    // Panels, build menus, rings and harvest requests, in the order of the last four numbers of a
    // row.
    size_t champsOuverts, menus, anneaux, recoltes;
};

TEST_F(TapsVille, TheDispatchByStageObjectAndRecord) {
    const std::string labo = batiment("laboratoire", 1);
    const std::string silo = batiment("silo", 1);
    // The record of a locked plot: a tap on it clicks but opens no build menu, whereas the "free
    // plot" row, which gives plot 4 no record of its own, gets one.
    const std::string verrou =
        R"({"emplacement":"","executer":0,"possible":0,"entr_type":null,"emplacementniveau":0})";
    // The third argument is pasted inside the record, hence its leading comma. With an `entr_type`
    // set, the plot must stay mute: no ring and no click either.
    const std::string bremuto = batiment("terrain", 1, R"(,"entr_type":"entr_bremuto")");
    // Read the end of a row as clicks, panels, menus, rings, harvests. "n1" at stage 5 is 2, 1, 0,
    // 0, 0: two clicks and a panel, although the same record outside the tutorial is harvested, as
    // the "m3" row shows. The last four rows tap names that match no plot or slot, and expect
    // complete silence.
    const CasTap cas[] = {
        {"stage 5, C2: one click", 1, 5, {}, {}, "C2", 1, 0, 0, 0, 0},
        {"stage 5, n1 with produce: two clicks, the panel, no harvest", 1, 5, {}, {{"n1", kProduit}}, "n1", 2, 1, 0, 0, 0},
        {"stage 5, a plot: one click", 1, 5, {}, {}, "4", 1, 0, 0, 0, 0},
        {"stage 8, the laboratory: a ring", 1, 8, {{7, labo}}, {}, "7", 1, 0, 0, 1, 0},
        {"stage 8, another plot", 1, 8, {{7, labo}, {8, silo}}, {}, "8", 0, 0, 0, 0, 0},
        {"stage 8, a field", 1, 8, {}, {{"C1", kProduit}}, "C1", 0, 0, 0, 0, 0},
        {"stage 1", 1, 1, {{7, labo}}, {}, "7", 0, 0, 0, 0, 0},
        {"stage 4", 1, 4, {}, {{"C1", kProduit}}, "C1", 0, 0, 0, 0, 0},
        {"stage 6", 1, 6, {}, {}, "4", 0, 0, 0, 0, 0},
        {"stage 7", 1, 7, {{7, labo}}, {}, "7", 0, 0, 0, 0, 0},
        {"stage 9", 1, 9, {{7, labo}}, {}, "7", 0, 0, 0, 0, 0},
        {"en_cours 2", 2, 5, {}, {}, "C1", 0, 0, 0, 0, 0},
        {"field possible 0: click only", 0, 0, {}, {{"f2", R"({"executer":0,"possible":0,"ressource_trouve":1})"}}, "f2", 1, 0, 0, 0, 0},
        {"field possible 2: nothing", 0, 0, {}, {{"f2", R"({"executer":0,"possible":2,"ressource_trouve":1})"}}, "f2", 0, 0, 0, 0, 0},
        {"field without possible or executer: click", 0, 0, {}, {{"f2", "{}"}}, "f2", 1, 0, 0, 0, 0},
        {"field with produce: harvest", 0, 0, {}, {{"m3", kProduit}}, "m3", 1, 0, 0, 0, 1},
        {"field without produce: the panel", 0, 0, {}, {{"m3", R"({"executer":1,"possible":1,"ressource_trouve":0})"}}, "m3", 1, 1, 0, 0, 0},
        {"free plot: a build menu", 0, 0, {}, {}, "4", 1, 0, 1, 0, 0},
        {"locked plot: click only", 0, 0, {{4, verrou}}, {}, "4", 1, 0, 0, 0, 0},
        {"built plot: a ring", 0, 0, {{4, silo}}, {}, "4", 1, 0, 0, 1, 0},
        {"terrain in training: nothing", 0, 0, {{4, bremuto}}, {}, "4", 0, 0, 0, 0, 0},
        {"no key of the snapshot", 0, 0, {}, {}, "B4", 0, 0, 0, 0, 0},
        {"plot 0", 0, 0, {}, {}, "0", 0, 0, 0, 0, 0},
        {"plot 114", 0, 0, {}, {}, "114", 0, 0, 0, 0, 0},
        {"slot 7", 0, 0, {}, {}, "C7", 0, 0, 0, 0, 0},
    };
    for (const CasTap& c : cas) {
        SCOPED_TRACE(c.nom);
        // A fresh town per row keeps counts, open panels and sent requests from leaking into the
        // next one. The test's own fixture stays unused here.
        TapsVilleSeuls f;
        f.construire(avecTuto(c.plots, c.champs, c.enCours, c.stade));
        f.presser(c.objet, {10, 0, 20});
        EXPECT_EQ(f.clics(), c.clics);
        EXPECT_EQ(f.ouverts<town::RessourcesCauris>().size(), c.champsOuverts);
        EXPECT_EQ(f.ouverts<town::ChoixBatiements>().size(), c.menus);
        EXPECT_EQ(f.ouverts<town::SettingsDetailBatimentMin>().size(), c.anneaux);
        EXPECT_EQ(f.recoltes(), c.recoltes);
    }
}

// The tapped name carries both parts of the request: the letter "n" becomes the type "nourriture"
// and the digit becomes the slot.
TEST_F(TapsVille, StageFiveOpensTheFoodPanelForSlotOne) {
    construire(avecTuto({}, {{"n1", kProduit}}, 1, 5));
    presser("n1");
    auto p = ouverts<town::RessourcesCauris>();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0]->Types, "nourriture");
    EXPECT_EQ(p[0]->emplacements, "1");
    // The field has produce, yet the request goes to the panel's address and not to the harvest's.
    ASSERT_EQ(h.transport.countTo("http://jeu.test/ressources/ressources"), 1u);
    // The identifier travels percent-encoded as UTF-8, so the "é" of "zoé" takes two bytes, C3 and
    // A9.
    EXPECT_EQ(h.transport.sentTo("http://jeu.test/ressources/ressources")[0]->url,
              "http://jeu.test/ressources/ressources?id=zo%C3%A9&type=nourriture&emplacement=1");
    // The panel is hung under the object given in `parents`, where the rings of the next test have
    // no parent at all.
    EXPECT_EQ(p[0]->object().parent(), panneaux);
}

// During stage 8 a new ring does not replace the earlier one: two presses leave two rings and two
// requests. Outside the tutorial the second press replaces the first ring, which the next test
// checks.
TEST_F(TapsVille, StageEightOpensARingPerPress) {
    construire(avecTuto({{7, batiment("laboratoire", 1)}}, {}, 1, 8));
    presser("7", {10, 0, 20});
    presser("7", {10, 0, 20});
    auto r = ouverts<town::SettingsDetailBatimentMin>();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(h.transport.countTo("http://jeu.test/batiments/detailbatiments?id=zo%C3%A9&emplacement=7"), 2u);
    for (auto* a : r) {
        // The ring stands beside the tapped point by a fixed offset of (3, -2, -4): from (10, 0,
        // 20) to (13, -2, 16).
        proche(a->object().transform().position(), {13, -2, 16});
        EXPECT_EQ(a->ExtendedFlycams.get(), &vue());
        EXPECT_EQ(a->object().parent(), nullptr);
    }
}

TEST_F(TapsVille, ABuiltPlotReplacesTheRingAndAFreePlotTheMenu) {
    construire(instantane({{4, batiment("silo", 1)}}));
    presser("4", {10, 0, 20});
    presser("4", {10, 0, 20});
    // One ring after two presses: the second took the place of the first.
    EXPECT_EQ(ouverts<town::SettingsDetailBatimentMin>().size(), 1u);
    presser("9", {1, 2, 3});
    presser("9", {1, 2, 3});
    auto m = ouverts<town::ChoixBatiements>();
    // The same rule holds for the build menu, and opening it has left the ring of plot 4 alone.
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0]->emplacements, "9");
    EXPECT_EQ(h.transport.requests().back().url,
              "http://jeu.test/batiments/choixbatiment?id=zo%C3%A9&emplacement=9");
    // The menu keeps the tapped position as it came, without the offset a ring receives.
    proche(m[0]->positions, {1, 2, 3});
    EXPECT_EQ(m[0]->ExtendedFlycams.get(), &vue());
    // The ground closes the ring, not the menu.
    h.scene().input().pressPointer({5, 5});
    // The press is made by hand because the ground goes through `afficher1`, while `presser` calls
    // `afficher`.
    h.frame();
    vue().afficher1("TerrainOri", {});
    h.frame();
    EXPECT_EQ(ouverts<town::SettingsDetailBatimentMin>().size(), 0u);
    EXPECT_EQ(ouverts<town::ChoixBatiements>().size(), 1u);
    // A built plot's ring, opened last, is not left under the build menu
    // (which the interface draws over the town): the menu closes by its rule.
    presser("4", {10, 0, 20});
    EXPECT_EQ(ouverts<town::SettingsDetailBatimentMin>().size(), 1u);
    EXPECT_TRUE(ouverts<town::ChoixBatiements>().empty());
    // The menu was the one thing hung here, so zero children shows that its object went too and
    // not merely its component.
    EXPECT_EQ(panneaux->childCount(), 0u);
}

TEST_F(TapsVille, NothingActsOutsideThePressFrame) {
    construire(instantane({{4, batiment("silo", 1)}}));
    h.scene().input().pressPointer({5, 5});
    h.frame();
    // The pointer is still down, but this is no longer the frame of the press, so both dispatches
    // below must do nothing.
    h.frame();  // held
    vue().afficher("4", {});
    vue().afficher1("TerrainOri", {});
    EXPECT_EQ(clics(), 0);
    EXPECT_EQ(ouverts<town::SettingsDetailBatimentMin>().size(), 0u);
}

// A character controller on the town view's own object: what it walks into
// is dispatched by that object's name and position, on a press only, once a
// snapshot is there.
TEST_F(TapsVille, WhatTheTownsControllerWalksIntoIsDispatchedOnAPress) {
    Object& ville = vue().object();
    auto& marcheur = ville.addComponent<engine::CharacterController>();
    Object& plot = h.scene().create("4");
    // The plot sits 50 above the town's object, inside the 100 units that `marcher` climbs, so the
    // move meets it.
    plot.transform().setLocalPosition(ville.transform().position() + vec3(0, 50, 0));
    plot.addComponent<engine::BoxCollider>();
    // One walk upwards, with or without a press in that frame. It returns how many things were
    // touched: a count of 1 proves that the plot was met, so that zero clicks afterwards means the
    // dispatch declined and not that the walk missed.
    auto marcher = [&](bool presse) {
        if (presse) h.scene().input().pressPointer({5, 5});
        h.frame();
        // The move must come after the frame that registers the press and before the release, as
        // that is the one frame in which a touch is dispatched.
        const auto touches = marcheur.move({0, 100, 0});
        h.scene().input().releasePointer({5, 5});
        h.frame();
        return touches.size();
    };
    h.frame();  // the town view starts; its snapshot is not there yet
    // Pressed and touching, but without a snapshot: no click.
    EXPECT_EQ(marcher(true), 1u);
    EXPECT_EQ(clics(), 0);

    ASSERT_TRUE(h.transport.reply(kAdresse, instantane({})));
    h.frame();
    // Now the snapshot is there but the pointer is not pressed: still no click. The third walk has
    // both and opens the menu.
    EXPECT_EQ(marcher(false), 1u);
    EXPECT_EQ(clics(), 0);
    EXPECT_EQ(marcher(true), 1u);
    EXPECT_EQ(clics(), 1);
    auto m = ouverts<town::ChoixBatiements>();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0]->emplacements, "4");
    // The position handed on is that of the plot touched, not that of the controller.
    proche(m[0]->positions, plot.transform().position());
}

TEST_F(TapsVille, BothSourcesBusyDropTheClick) {
    construire(instantane({}));
    // Ten-second clips occupy both sources well past the tap, leaving none free for its click.
    for (auto& s : vue().m_AudioSource) s->playOneShot({"long", 10});
    h.scene().input().pressPointer({5, 5});
    h.frame();
    vue().afficher("C1", {});
    EXPECT_EQ(clics(), 2);  // only the two long clips
    // The dropped click does not hold back the tap itself: the panel opens, and it does so without
    // waiting for the release.
    EXPECT_EQ(ouverts<town::RessourcesCauris>().size(), 1u);
}

TEST_F(TapsVille, PlaySoundSilencesTheClicks) {
    construire(instantane({}));
    // A single call before the tap is enough to mute it.
    vue().PlaySound();
    presser("C1");
    EXPECT_EQ(clics(), 0);
}

// A being opens its page of the prediction screen alone, and next goes on
// from it; once the screen destroyed itself, the tap builds a fresh one.
TEST_F(TapsVille, ABeingOpensItsPageOfThePredictionScreen) {
    auto& canvas = engine::ui::canvas(h.scene(), nullptr, "Canvas");
    market::BonusPrefab b = market::buildBonusPrediction(h.scene(), canvas.object(), {});
    vue().settingsPrediction = b.racine->getComponent<shell::EcranAPages>();
    construire(instantane({}));
    // The page names are also the names of the beings tapped, and their order is that of the
    // pages.
    const auto& noms = market::BonusPrediction::kPages;
    for (size_t i = 0; i < noms.size(); ++i) {
        SCOPED_TRACE(noms[i]);
        presser(noms[i]);
        EXPECT_TRUE(b.racine->activeSelf());
        // Page i alone is shown, which also checks that the page of the previous round was hidden
        // again.
        for (size_t j = 0; j < noms.size(); ++j) EXPECT_EQ(b.ecran->elementHistoires[j]->activeSelf(), i == j);
        EXPECT_EQ(b.ecran->nombreElementHistoire, static_cast<int>(i));
    }
    // Four beings, one click each.
    EXPECT_EQ(clics(), 4);
    // The loop ended on page 3. "colo" goes back to page 1, so `Suivant` must lead to page 2: it
    // counts from the page just opened, not from where the screen stood before.
    presser("colo");
    b.ecran->Suivant();
    EXPECT_TRUE(b.ecran->elementHistoires[2]->activeSelf());
    EXPECT_FALSE(b.ecran->elementHistoires[1]->activeSelf());

    // A Ref turns false once its object is destroyed, so it can be tested after the frame below,
    // when a plain pointer could not.
    engine::Ref<Object> premier = b.ecran->object();
    b.ecran->DestroyScriptInstance();
    h.frame();
    EXPECT_FALSE(premier);
    // The root survives its content and is merely hidden, so the next tap has a place to build in.
    EXPECT_FALSE(b.racine->activeSelf());
    presser("djina");
    // Looked up again from the root, because `b.ecran` belonged to the screen that was destroyed.
    auto* frais = b.racine->getComponentInChildren<market::BonusPrediction>();
    ASSERT_NE(frais, nullptr);
    // The fresh screen opens straight on page 3, not on its first page.
    EXPECT_TRUE(frais->elementHistoires[3]->activeSelf());
    EXPECT_FALSE(frais->elementHistoires[0]->activeSelf());
}

// The camera is dragged from wherever the pointer lies: a press on a being
// that turns into a drag opens nothing; one that ends on the spot does.
TEST_F(TapsVille, ADragThatStartsOnABeingOpensNothing) {
    auto& canvas = engine::ui::canvas(h.scene(), nullptr, "Canvas");
    market::BonusPrefab b = market::buildBonusPrediction(h.scene(), canvas.object(), {});
    vue().settingsPrediction = b.racine->getComponent<shell::EcranAPages>();
    construire(instantane({}));
    const std::string etre = market::BonusPrediction::kPages[1];
    h.scene().input().pressPointer({5, 5});
    h.frame();
    vue().afficher(etre, vec3(0));
    // The drag grows over three frames. The first step, from 5 to 9, is still small enough for a
    // tap; the later ones are not, and they cancel the opening for good.
    for (float x : {9.0f, 30.0f, 60.0f}) {
        h.scene().input().movePointer({x, 5});
        h.frame();
    }
    h.scene().input().releasePointer({60, 5});
    h.frame();
    h.runFor(0.5);
    EXPECT_FALSE(b.racine->activeSelf());
    // The click waits for the release as well, so a drag is silent.
    EXPECT_EQ(clics(), 0);
    // Held still, it waits for the release; a few pixels' tremor is still a tap.
    h.scene().input().pressPointer({5, 5});
    h.frame();
    vue().afficher(etre, vec3(0));
    // A shift of 4 by 2 pixels, about 4.5 in all, stays within the tolerance of a tap.
    h.scene().input().movePointer({9, 7});
    h.frame();
    EXPECT_FALSE(b.racine->activeSelf());
    h.scene().input().releasePointer({9, 7});
    h.frame();
    EXPECT_TRUE(b.racine->activeSelf());
    EXPECT_TRUE(b.ecran->elementHistoires[1]->activeSelf());
}

// A header whose four stock texts begin as "avant". A text that still reads so after a reply was
// not written at all, which differs from one written as empty.
struct TapsEntete : TapsVille {
    shell::Header* entete = nullptr;
    TapsEntete() {
        Object& o = h.scene().create("Entete");
        entete = &o.addComponent<shell::Header>();
        for (auto* t : {&entete->CaurisText, &entete->OrText, &entete->FerText,
                        &entete->NourritureText}) {
            Object& x = h.scene().create("t", &o);
            *t = x.addComponent<engine::Text>();
            (*t)->text = "avant";
        }
        // As the town's row hands it over (Contexte::entete).
        vue().header = *entete;
    }
};

TEST_F(TapsEntete, HarvestSendsOnceThenOpensThePanelAndWritesTheStocks) {
    // The harvest effect is looked up in `modeles` by key; this bare object named "Effet" lets the
    // test find where it was put and how it was turned.
    vue().modeles["SkillOr"] = engine::Prefab{
        "Effet", [](engine::Scene& s, Object& p) -> Object& { return s.create("Effet", &p); }};
    construire(instantane({}, {{"m3", kProduit}}));
    // Puts the marker "mm3" on the field first, so that its removal by the harvest can be seen.
    vue().AffichesRessources("m", 3, nullptr);
    h.frame();
    ASSERT_NE(objet("mm3"), nullptr);
    presser("m3");
    ASSERT_EQ(recoltes(), 1u);
    const auto& r = h.transport.requests().back();
    EXPECT_EQ(r.url, "http://jeu.test/ressources/recolteressources?id=zo%C3%A9&type=terre&emplacement=3");
    EXPECT_EQ(r.body, "");
    // From here to the reply everything is the tap's own work: marker, amount and effect change at
    // once, without waiting for the server.
    EXPECT_EQ(objet("mm3"), nullptr);
    // Setting the amount to 0 locally is what makes the second press open the panel instead of
    // sending another harvest.
    EXPECT_EQ(vue().champ("m", 3)["ressource_trouve"].flottant(), 0.0);
    EXPECT_EQ(vue().Types, "terre");
    EXPECT_EQ(vue().noms, "3");
    // The effect, at the anchor lifted by 1%, turned down.
    const vec3 a = ancreChamp(1, 3);
    Object* effet = maisons().find("Effet");
    ASSERT_NE(effet, nullptr);
    proche(effet->transform().position(), {a.x, a.y * 1.01f, a.z});
    EXPECT_NEAR(effet->transform().eulerAngles().x, 270.0f, 0.05f);  // -90
    // A second press before the refresh opens the panel.
    presser("m3");
    EXPECT_EQ(recoltes(), 1u);
    EXPECT_EQ(ouverts<town::RessourcesCauris>().size(), 1u);
    // Four different amounts reveal a swapped pair. The names differ on the two sides: bois goes
    // to `CaurisText`, terre to `OrText`, pierre to `FerText`, nourriture to `NourritureText`.
    ASSERT_TRUE(h.transport.reply(
        "http://jeu.test/ressources/recolteressources",
        R"({"Stock":{"bois":"10","terre":"20","pierre":"30","nourriture":"40"}})"));
    h.frame();
    EXPECT_EQ(entete->CaurisText->text, "10");
    EXPECT_EQ(entete->OrText->text, "20");
    EXPECT_EQ(entete->FerText->text, "30");
    EXPECT_EQ(entete->NourritureText->text, "40");
}

// Two harvests are in flight at once and take one reply each. The first has no Stock and must
// change nothing; the second gives bois alone, and the other texts keep what they had.
TEST_F(TapsEntete, AReplyWithoutStockLeavesTheHeader) {
    construire(instantane({}, {{"C1", kProduit}, {"C2", kProduit}}));
    presser("C1");
    presser("C2");
    ASSERT_TRUE(h.transport.reply("http://jeu.test/ressources/recolteressources",
                                  R"({"message":{"type":"erreur"}})"));
    ASSERT_TRUE(h.transport.reply("http://jeu.test/ressources/recolteressources",
                                  R"({"Stock":{"bois":"7"}})"));
    h.frame();
    EXPECT_EQ(entete->CaurisText->text, "7");
    EXPECT_EQ(entete->OrText->text, "avant");
    EXPECT_EQ(entete->NourritureText->text, "avant");
}

// A stock is a text: one sent as a JSON number reads as empty text, as the
// field panel shows it.
TEST_F(TapsEntete, StocksSentAsNumbersShowEmpty) {
    construire(instantane({}, {{"C1", kProduit}}));
    presser("C1");
    ASSERT_TRUE(h.transport.reply("http://jeu.test/ressources/recolteressources",
                                  R"({"Stock":{"bois":1290,"terre":860.0,"pierre":"12"}})"));
    h.frame();
    EXPECT_EQ(entete->CaurisText->text, "");
    EXPECT_EQ(entete->OrText->text, "");
    EXPECT_EQ(entete->FerText->text, "12");
    EXPECT_EQ(entete->NourritureText->text, "avant");
}

}  // namespace
