// The town view: its start, the build from the first snapshot, and the
// refresh that only replaces the data.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/log.hpp"
#include "engine/world/audio_source.hpp"
#include "engine/world/navigation.hpp"
#include "engine/world/physics.hpp"
#include "tests/town/ville_fixture.hpp"
#include "town/chantier.hpp"
#include "town/follow_mouse.hpp"

namespace {

using namespace town_tests;
using engine::Object;

// The start request is sent without waiting for anything but the first frame, and its player name
// comes percent-encoded in the address.
TEST_F(Ville, StartsWithOneLoggedRequestAndItsAudioSources) {
    h.frame();
    ASSERT_EQ(h.transport.requests().size(), 1u);
    EXPECT_EQ(h.transport.requests()[0].url, "http://jeu.test/empire?id=zo%C3%A9");
    EXPECT_EQ(h.transport.requests()[0].body, "");
    EXPECT_TRUE(h.log.contains("http://jeu.test/empire?id=zo%C3%A9"));
    auto sources = v.racine->getComponents<engine::AudioSource>();
    ASSERT_EQ(sources.size(), 2u);
    for (auto* s : sources) EXPECT_EQ(s->rolloffMode, engine::AudioRolloffMode::Linear);
    // Strictly more than 5 seconds later, the refresh; not logged.
    h.runFor(5.0);
    // At 5.0 seconds there is still one request; a further 0.1 brings the second. Counting by the
    // bare address takes in both, whatever their query.
    EXPECT_EQ(h.transport.countTo(kAdresse), 1u);
    h.runFor(0.1);
    EXPECT_EQ(h.transport.countTo(kAdresse), 2u);
    EXPECT_EQ(h.log.count("http://jeu.test/empire?id=zo%C3%A9"), 1u);
}

// Both functions take the position of the plot's anchor and give the expected world position, one
// for the model and one for its level label.
struct CasModele {
    const char* kind;
    std::function<glm::vec3(glm::vec3)> modele, etiquette;
};

TEST_F(Ville, EachKindStandsAndIsLabelledWhereItsTableSays) {
    using glm::vec3;
    // Many models are placed by multiplying the anchor's coordinates, not by adding an offset, so
    // the shift grows with the distance from the origin: an anchor at (10, 1, 20) puts a silo at
    // (9.9, 1.27, 20.1). Labels are plain offsets.
    const CasModele cas[] = {
        {"silo", [](vec3 p) { return p * vec3(0.99f, 1.27f, 1.005f); },
         [](vec3 p) { return p + vec3(-1, 0.3f, -1.5f); }},
        {"entrepot", [](vec3 p) { return p * vec3(0.99f, 1.27f, 1.005f); },
         [](vec3 p) { return p + vec3(-0.5f, 0.3f, -1.5f); }},
        {"chambre_ouvrieres", [](vec3 p) { return p * vec3(0.99f, 1.27f, 1.005f); },
         [](vec3 p) { return p + vec3(-0.5f, 0.3f, -1.2f); }},
        {"ambassade", [](vec3 p) { return p + vec3(-1, -0.02f, 0); },
         [](vec3 p) { return p + vec3(1, 0.3f, -1.5f); }},
        {"loge", [](vec3 p) { return p * vec3(0.99f, 1.3f, 1.005f); },
         [](vec3 p) { return p + vec3(-0.5f, 0.3f, -1.8f); }},
        {"tour_espionnage", [](vec3 p) { return p * vec3(0.99f, 1.01f, 1.01f); },
         [](vec3 p) { return p + vec3(-1, 0.3f, -1.5f); }},
        {"chambre_soldates", [](vec3 p) { return p * vec3(0.99f, 1.27f, 1.005f); },
         [](vec3 p) { return p + vec3(-0.5f, 0.3f, -1.8f); }},
        {"laboratoire", [](vec3 p) { return p; }, [](vec3 p) { return p + vec3(-1, 0.3f, -2); }},
        {"caserne", [](vec3 p) { return p * vec3(0.99f, 1.27f, 1.005f); },
         [](vec3 p) { return p + vec3(-0.5f, 0.3f, -1.8f); }},
        {"marche", [](vec3 p) { return vec3(p.x - 3, p.y * 1.03f, p.z); },
         [](vec3 p) { return p + vec3(-3, 0.3f, -1.5f); }},
        {"chambre_sexuees", [](vec3 p) { return p * vec3(1, 1.24f, 1); },
         [](vec3 p) { return p + vec3(-1.2f, 0.3f, -4.2f); }},
        {"atelier", [](vec3 p) { return p * vec3(0.99f, 1.27f, 1.005f); },
         [](vec3 p) { return p + vec3(-1.8f, 0.3f, -1); }},
        {"solarium", [](vec3 p) { return p * vec3(0.99f, 1.05f, 1.005f); },
         [](vec3 p) { return p + vec3(-0.5f, 0.3f, -1); }},
        {"etable", [](vec3 p) { return p; }, [](vec3 p) { return p + vec3(-2, 0.3f, -1.8f); }},
        {"terrain", [](vec3 p) { return p * vec3(1, 1.01f, 1); },
         [](vec3 p) { return p + vec3(-0.5f, 0.3f, -1); }},
    };
    std::map<int, std::string> plots;
    // Fifteen kinds go on plots 20 to 34 at levels 1 to 15, so no two share a plot or a level and
    // a mixed-up label shows. The barracks, at index 8, stand on plot 28 at level 9.
    for (int i = 0; i < 15; ++i) plots[20 + i] = batiment(cas[i].kind, i + 1);
    construire(instantane(plots));
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(cas[i].kind);
        const int plot = 20 + i;
        Object* b = objet("B" + std::to_string(plot));
        ASSERT_NE(b, nullptr);
        proche(b->transform().position(), cas[i].modele(ancre(plot)));
        auto* maison = b->getComponent<town::MaisonRoyalBehaviourScript>();
        ASSERT_NE(maison, nullptr);
        EXPECT_EQ(maison->Emplacement, plot);
        EXPECT_EQ(maison->nom, cas[i].kind);
        ASSERT_TRUE(maison->niveaubatiementScript);
        EXPECT_EQ(maison->niveaubatiementScript->texte(), std::to_string(i + 1));
        // The label is measured from the anchor, not from the model, which may itself have been
        // shifted.
        proche(maison->niveaubatiementScript->object().transform().position(),
               cas[i].etiquette(ancre(plot)));
        EXPECT_EQ(b->tag == "silo", std::string(cas[i].kind) == "silo");
        // Plots count from 1 and the indicators from 0, so plot 20 has indicator 19. It is hidden
        // once a building stands there.
        EXPECT_FALSE(vue().Indicateur[static_cast<size_t>(plot - 1)]->activeSelf());
    }
    // Plot 25 holds index 5, the `tour_espionnage`. Its turn is read back in the range 0 to 360,
    // hence 330 for -30.
    EXPECT_NEAR(objet("B25")->transform().eulerAngles().y, 330.0f, 1e-3f);  // turned -30 degrees
    EXPECT_TRUE(vue().Indicateur[0]->activeSelf());
}

TEST_F(Ville, OnlyPlotsWithoutAModelAreLockedAndOnlyWhenClosed) {
    // Two conditions must meet for a lock: no model and `possible` not open. Plots 1 and 2 differ
    // only in `possible`; plot 3 is empty and plot 4 names a kind without a model, and both are
    // closed; plot 5 is closed too, but its barracks keep the lock away.
    construire(instantane({
        {1, R"({"emplacement":"dome","emplacementniveau":2,"executer":1,"possible":0})"},
        {2, R"({"emplacement":"dome","emplacementniveau":2,"executer":1,"possible":1})"},
        {3, R"({"emplacement":"","possible":0})"},
        {4, R"({"emplacement":"chateau","possible":0})"},
        {5, R"({"emplacement":"caserne","emplacementniveau":1,"executer":0,"possible":0})"},
        {6, R"({})"},  // no `possible`: locked
    }));
    EXPECT_EQ(objet("B1"), nullptr);
    EXPECT_EQ(objet("B2"), nullptr);
    EXPECT_NE(objet("B5"), nullptr);
    std::vector<long long> verrouilles;
    for (auto* c : tous<town::CadenasScript>()) {
        // Plot locks carry the type "A", which tells them from the locks on fields.
        EXPECT_EQ(c->types, "A");
        verrouilles.push_back(c->Emplacement);
        proche(c->transform().position(),
               ancre(static_cast<int>(c->Emplacement)) * glm::vec3(1.005f, 1, 1.005f));
    }
    // The exact list also shows that the plots not named above count as open, and that locks come
    // in plot order.
    EXPECT_EQ(verrouilles, (std::vector<long long>{1, 3, 4, 6}));
    // A dome gets no label either: only B5's.
    EXPECT_EQ(tous<town::NiveaubatiementScript>().size(), 1u);
}

TEST_F(Ville, FieldsStandOpenAndLockedByTheirRecords) {
    // Four states of a field: C1 and n2 are executed and get a model, C2 is closed and gets a
    // lock, and C3 is open but not executed, so it gets neither.
    construire(instantane(
        {}, {
                {"C1", R"({"executer":1,"possible":1,"niveau":"4","ressource_trouve":0})"},
                {"C2", R"({"executer":0,"possible":0})"},
                {"C3", R"({"executer":0,"possible":1})"},
                {"n2", R"({"executer":1,"possible":1,"niveau":7,"ressource_trouve":2.5})"},
            }));
    auto champs = vue().RessourceParent->getComponentsInChildren<town::RessourcesScript>();
    ASSERT_EQ(champs.size(), 2u);
    EXPECT_EQ(champs[0]->types, "C");
    EXPECT_EQ(champs[0]->j, 1);
    // The first argument of `ancreChamp` is the field group, 0 for C and 3 for n; the second is
    // the field's number within it.
    proche(champs[0]->transform().position(), ancreChamp(0, 1) * glm::vec3(1, 1.01f, 1));
    EXPECT_EQ(champs[0]->niveaubatiementScript->texte(), "4");
    proche(champs[0]->niveaubatiementScript->object().transform().position(),
           ancreChamp(0, 1) + glm::vec3(1, 0.3f, -1.5f));
    EXPECT_EQ(champs[1]->types, "n");
    // Fields of group n stand half a unit to the west of where the common scaling puts them,
    // unlike those of group C.
    proche(champs[1]->transform().position(),
           ancreChamp(3, 2) * glm::vec3(1, 1.01f, 1) - glm::vec3(0.5f, 0, 0));
    // A level that is no text shows an empty label; produce shows its marker.
    EXPECT_EQ(champs[1]->niveaubatiementScript->texte(), "");
    EXPECT_NE(objet("nn2"), nullptr);
    auto locks = tous<town::CadenasScript>();
    ASSERT_EQ(locks.size(), 1u);
    // A field's lock carries its group in lower case, "c", where the field's model carries "C".
    EXPECT_EQ(locks[0]->types, "c");
    EXPECT_EQ(locks[0]->Emplacement, 2);
    proche(locks[0]->transform().position(), ancreChamp(0, 2) * glm::vec3(1, 1.11f, 1));
}

TEST_F(Ville, SitesFollowTheirKindsRule) {
    // A running `TempsEncours` raises a site, but a `marche` also needs `executer` to be set: plot
    // 10 gets none, while the barracks on plot 12 get theirs with `executer` at 0. Plot 13 has no
    // time running.
    construire(instantane({
        {10, batiment("marche", 1, R"(,"TempsEncours":300,"executer":0)")},
        {11, batiment("marche", 1, R"(,"TempsEncours":300)")},
        {12, batiment("caserne", 1, R"(,"TempsEncours":300,"executer":0)")},
        {13, batiment("caserne", 1)},
    }));
    EXPECT_EQ(objet("CC10"), nullptr);
    EXPECT_NE(objet("CC11"), nullptr);
    ASSERT_NE(objet("CC12"), nullptr);
    EXPECT_EQ(objet("CC12")->getComponent<town::ConstructeursEncours>()->dure, 300);
    EXPECT_EQ(objet("CC13"), nullptr);
    // One timer for each of the two sites, CC11 and CC12.
    EXPECT_EQ(tous<town::TimerBatment>().size(), 2u);
}

TEST_F(Ville, ATrainingGroundShowsOnlyTheFigureOfItsTraining) {
    // Only a training type that has a figure shows one: plot 31 has no type and plot 32 an unknown
    // one, and both stay without.
    construire(instantane({
        {30, batiment("terrain", 1, R"(,"entr_type":"entr_rikkam")")},
        {31, batiment("terrain", 1)},
        {32, batiment("terrain", 1, R"(,"entr_type":"fugasse")")},
    }));
    auto figures = tous<town::EntrainementScript>();
    ASSERT_EQ(figures.size(), 1u);
    EXPECT_EQ(figures[0]->object().name(), "entr_rikkam");
    EXPECT_EQ(figures[0]->j, 30);
    proche(figures[0]->transform().position(), ancre(30));
}

TEST_F(Ville, TheWalkerOfTheWorkersHouseHidesWhileTheTutorialRuns) {
    // Swaps the tutorial record in the fixture's snapshot for one with the given state. The text
    // searched for must match the fixture's exactly: if it isn't found, `find` gives `npos` and
    // `replace` throws.
    auto sans = [](const std::string& enCours) {
        std::string s = instantane({{40, batiment("chambre_ouvrieres", 1)}});
        const std::string defaut = "\"tutoriel\":{\"en_cours\":0,\"stade\":0}";
        s.replace(s.find(defaut), defaut.size(), "\"tutoriel\":{\"en_cours\":" + enCours + "}");
        return s;
    };
    // The third case is the JSON string "1", quotes included. It doesn't count as a running
    // tutorial: only the number 1 hides the walker.
    for (const char* enCours : {"1", "0", "\"1\""}) {
        SCOPED_TRACE(enCours);
        // A fresh town for each case, since a town that is already built only takes new data from
        // a later snapshot.
        VilleSeule f;
        f.construire(sans(enCours));
        town::FollowMouse* marcheur = nullptr;
        for (size_t i = 0; i < f.maisons().childCount(); ++i)
            if (auto* m = f.maisons().child(i)->getComponent<town::FollowMouse>()) marcheur = m;
        ASSERT_NE(marcheur, nullptr);
        EXPECT_EQ(marcheur->typebatiment, "m");
        // Put half a unit from the anchor, on the house's footprint, which the
        // walkers go around: once shown, and once the mesh is carved there,
        // its walking agent stands at the nearest point of the ground beside it.
        f.h.runFor(0.5);
        engine::Navigation& nav = engine::Navigation::of(f.h.scene());
        // Carving is spread over frames, so the test waits for the pending tiles, at most 2000
        // frames. The extra frame after it lets the agent settle on the finished mesh.
        for (int i = 0; i < 2000 && nav.tilesPending() > 0; ++i) f.h.frame();
        f.h.frame();
        const glm::vec3 vu = marcheur->transform().position(), a = f.ancre(40);
        EXPECT_LT(glm::distance(glm::vec2(vu.x, vu.z), glm::vec2(a.x + 0.5f, a.z)), 1.5f);
        const engine::Bounds maison =
            f.objet("B40")->getComponent<engine::BoxCollider>()->bounds();
        const bool dedans = vu.x > maison.min.x && vu.x < maison.max.x && vu.z > maison.min.z &&
                            vu.z < maison.max.z;
        // The hidden walker stays where it was put, inside the footprint; a shown one has been
        // moved out by its agent. The expected value is true for the number 1 alone.
        EXPECT_EQ(dedans, std::string(enCours) == "1");
        EXPECT_EQ(marcheur->object().activeSelf(), std::string(enCours) != "1");
    }
}

// The second snapshot raises a level, adds a silo and closes a plot. Each would change the town if
// a refresh built anything, yet only the stored record moves on to level 2.
TEST_F(Ville, TheRefreshReplacesTheSnapshotAndCreatesNothing) {
    construire(instantane({{12, batiment("caserne", 1)}}));
    const size_t avant = copies();
    h.runFor(5.1);
    ASSERT_TRUE(h.transport.reply(kAdresse, instantane({{12, batiment("caserne", 2)},
                                                        {13, batiment("silo", 1)},
                                                        {14, R"({"possible":0})"}})));
    h.frames(2);
    EXPECT_EQ(copies(), avant);
    EXPECT_EQ(objet("B13"), nullptr);
    EXPECT_EQ(vue().enregistrement(12)["emplacementniveau"].entier(), 2);
}

// Mended: a failed start request no longer leaves the town unbuilt for the
// run; the first successful reply builds it, start or refresh.
TEST_F(Ville, AFailedStartIsBuiltByTheFirstRefreshReply) {
    h.frame();
    ASSERT_TRUE(h.transport.fail(kAdresse, "refused"));
    h.frame();
    EXPECT_TRUE(h.log.contains("Error downloading: refused"));
    // Nothing is built from a failure, so the copies made later can come only from the refresh.
    EXPECT_EQ(copies(), 0u);
    h.runFor(5.1);
    ASSERT_TRUE(h.transport.reply(kAdresse, instantane({{12, batiment("caserne", 1)}})));
    h.frame();
    EXPECT_NE(objet("B12"), nullptr);
}

TEST_F(Ville, AFirstRefreshReplyBuildsAndTheSlowStartReplyThenAddsNothing) {
    h.frame();
    h.runFor(5.1);
    ASSERT_EQ(h.transport.held().size(), 2u);
    // Both requests share one address, so the later one is answered by its id, which puts the
    // refresh ahead of the start.
    ASSERT_TRUE(h.transport.replyId(
        h.transport.held()[1]->id,
        engine::HttpResult{true, instantane({{12, batiment("caserne", 1)}}), "", 200}));
    h.frames(2);
    ASSERT_NE(objet("B12"), nullptr);
    const size_t avant = copies();
    // Only the start request is still held. Its reply finds the town built, so the silo on plot 13
    // isn't made, but its data still replaces the record: level 3 instead of 1.
    ASSERT_TRUE(h.transport.reply(
        kAdresse, instantane({{12, batiment("caserne", 3)}, {13, batiment("silo", 1)}})));
    h.frames(2);
    EXPECT_EQ(copies(), avant);
    EXPECT_EQ(vue().enregistrement(12)["emplacementniveau"].entier(), 3);
}

// Mended: a short reply, or a member that is no object, reads as an empty
// record (a free, locked plot) and never as another member's data.
TEST_F(Ville, AShortOrMalformedReplyReadsEmptyRecords) {
    // Plot 1 is the one good record. Members 2 and 3 are a number and a string, and from plot 4 on
    // there is none, although `cauris` comes fourth in the text and holds a building of its own.
    construire(
        R"({"1":{"emplacement":"silo","emplacementniveau":1,"executer":1,"possible":1},"2":5,)"
        R"("3":"caserne","cauris":{"emplacement":"caserne","possible":1,"C1":{"executer":1}},)"
        R"("tutoriel":{"en_cours":0}})");
    EXPECT_NE(objet("B1"), nullptr);
    EXPECT_EQ(objet("B4"), nullptr);  // the "cauris" group, fourth member, is no plot record
    std::vector<long long> verrouilles;
    // Fields can have locks too, so only those of type "A" are counted.
    for (auto* c : tous<town::CadenasScript>())
        if (c->types == "A") verrouilles.push_back(c->Emplacement);
    // All 113 plots but the first: 112 locks, starting at plot 2.
    EXPECT_EQ(verrouilles.size(), 112u);
    EXPECT_EQ(verrouilles.front(), 2);
    // Reading `cauris` by its position would give 1 here.
    EXPECT_EQ(vue().enregistrement(4)["possible"].entier(), 0);
    // Plot numbers run from 1 to 113; one below and one above give a record that doesn't exist,
    // not a wrapped or neighbouring one.
    EXPECT_EQ(vue().enregistrement(0).existe(), false);
    EXPECT_EQ(vue().enregistrement(114).existe(), false);
}

TEST_F(Ville, AReplyThatIsNoObjectBuildsNothing) {
    construire("[1,2,3]");
    EXPECT_EQ(copies(), 0u);
    // This flag stays false after an unusable reply, which leaves the building to the next good
    // one.
    EXPECT_FALSE(vue().construite);
    h.runFor(5.1);
    ASSERT_TRUE(h.transport.reply(kAdresse, instantane({{12, batiment("caserne", 1)}})));
    h.frame();
    EXPECT_NE(objet("B12"), nullptr);
}

// Another player in the pseudo text (a later login after a logout): the
// previous player's town goes at once, that player's snapshot is asked for
// at once, a refresh still on its way for the player before is dropped, and
// the town is built again from the new player's.
TEST_F(Ville, ALaterLoginAsAnotherPlayerReplacesTheTownWithThatPlayers) {
    // The first player's town has a building, a site, a closed plot and a field with produce, so
    // the clearing has to reach copies of several sorts.
    construire(instantane({{12, batiment("caserne", 3, R"(,"TempsEncours":60)")}, {13, R"({"possible":0})"}},
                          {{"C1", R"({"executer":1,"possible":1,"niveau":"2","ressource_trouve":3})"}}));
    ASSERT_NE(objet("B12"), nullptr);
    ASSERT_FALSE(vue().Indicateur[11]->activeSelf());
    h.runFor(5.1);  // held: the refresh on its way at the logout
    // The full addresses keep the two players' requests apart. Two have gone out for the first:
    // the start, already answered, and the refresh still held.
    const std::string zoe = std::string(kAdresse) + "?id=zo%C3%A9", awa = std::string(kAdresse) + "?id=awa";
    ASSERT_EQ(h.transport.countTo(zoe), 2u);

    // Changing the text is all that signals the new player; the view notices it on its next frame,
    // without waiting for the refresh.
    vue().empirelogin->text = "awa";
    h.frame();
    EXPECT_EQ(h.transport.countTo(awa), 1u) << "not at once";
    EXPECT_TRUE(h.log.contains(awa));
    // The old town is gone before the new reply comes: no copies are left, plot 12 shows its
    // indicator again and no snapshot counts as received.
    EXPECT_EQ(copies(), 0u);
    EXPECT_TRUE(vue().Indicateur[11]->activeSelf());
    EXPECT_FALSE(vue().instantaneRecu);

    // The old request is still waiting for its answer, and the reply does arrive. It must neither
    // build nor be stored, or the new player would see the other's barracks.
    ASSERT_TRUE(h.transport.reply(zoe, instantane({{12, batiment("caserne", 4)}})));
    h.frames(2);
    EXPECT_EQ(copies(), 0u) << "the player before's snapshot is dropped";
    EXPECT_FALSE(vue().enregistrement(12).existe());

    ASSERT_TRUE(h.transport.reply(awa, instantane({{20, batiment("silo", 1)}})));
    h.frames(2);
    EXPECT_EQ(objet("B12"), nullptr);
    ASSERT_NE(objet("B20"), nullptr);
    EXPECT_EQ(objet("B20")->getComponent<town::MaisonRoyalBehaviourScript>()->niveaubatiementScript->texte(), "1");
    // The second snapshot has no building on plot 12 and no open field, so what is checked from
    // here on would be a leftover of the first player.
    EXPECT_EQ(objet("CC12"), nullptr);
    EXPECT_FALSE(vue().Indicateur[19]->activeSelf());
    EXPECT_TRUE(vue().Indicateur[11]->activeSelf());
    EXPECT_EQ(vue().RessourceParent->childCount(), 0u);
    // Its refreshes name it.
    h.runFor(5.1);
    // Two for the new player, the immediate request and one refresh, while the count for the first
    // stays at two: the refresh now follows the new name.
    EXPECT_EQ(h.transport.countTo(awa), 2u);
    EXPECT_EQ(h.transport.countTo(zoe), 2u);
}

}  // namespace

namespace {

using namespace town_tests;

// A tap ray meets the plot and field anchors only, whatever stands on them.
TEST_F(Ville, TheTapRayMeetsOnlyTheAnchors) {
    // Puts something over each anchor to be tapped: barracks with a site on plot 12, a lock on
    // plot 13, and a field model with its produce on C1.
    construire(instantane(
        {{12, batiment("caserne", 3, R"(,"TempsEncours":60)")}, {13, R"({"possible":0})"}},
        {{"C1", R"({"executer":1,"possible":1,"niveau":"1","ressource_trouve":3})"}}));
    struct Cas {
        glm::vec3 point;
        const char* nom;
    } cas[] = {{ancre(12), "12"}, {ancre(13), "13"}, {ancreChamp(0, 1), "C1"}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The ray starts 40 units above the anchor and points straight down, so it passes through
        // whatever stands there first. The nearest hit is returned, and a model that could be hit
        // would give its own name instead of the anchor's.
        engine::Ray rayon{c.point + glm::vec3(0, 40, 0), {0, -1, 0}};
        auto touche = engine::Physics::raycast(h.scene(), rayon);
        ASSERT_TRUE(touche);
        EXPECT_EQ(touche->object->name(), c.nom);
    }
}

}  // namespace
