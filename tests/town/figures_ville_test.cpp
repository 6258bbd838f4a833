// The town's figures: spinners, the farmer and his ripening field, the
// marker-steered walkers, the workers' animation hooks, carried loads and the
// workers facing their nearest fellow.
#include "town/figures_ville.hpp"

#include <gtest/gtest.h>

#include "engine/services/random.hpp"
#include "engine/world/collider.hpp"
#include "engine/world/mesh.hpp"
#include "engine/world/rigidbody.hpp"
#include "engine/world/transform.hpp"
#include "tests/support/harness.hpp"

namespace {

using engine::Object;

// Checks the town's moving figures by their results: heading, position, tag, parent and animator
// booleans. A test creates objects in the fixture's scene, adds the component under test, then
// steps frames or calls a contact or animation hook directly, which leaves collision detection out
// of it. The walker carried through trigger boxes and the load inside a carrier's sphere rely on
// overlapping volumes instead. Headings come from the forward vector, so they hold however the
// rotation was written.
struct Figures : ::testing::Test {
    testing_support::Harness h;
    Object& objet(const char* nom, const char* tag = "Untagged", glm::vec3 at = glm::vec3(0)) {
        Object& o = h.scene().create(nom);
        o.tag = tag;
        o.transform().setLocalPosition(at);
        return o;
    }
    engine::Animator& animateur(Object& o) {
        auto& a = o.addComponent<engine::Animator>();
        engine::AnimatorState rester;
        rester.name = "rester";
        a.controller = std::make_shared<engine::AnimatorController>(engine::AnimatorController{{rester}, {}, ""});
        return a;
    }
    static float cap(const Object& o) {  // heading about the vertical, 0 to 360
        const glm::vec3 f = o.transform().forward();
        float d = glm::degrees(std::atan2(f.x, f.z));
        // atan2 gives -180 to 180, so a figure facing -x reads -90 and becomes 270. The small
        // margin keeps a rounding error just under 0 from turning into nearly 360.
        return d < -0.01f ? d + 360 : d;
    }
};

TEST_F(Figures, ASpinnerTurnsAHundredDegreesASecond) {
    Object& o = objet("Moulin");
    o.addComponent<town::ObjetRotate>();
    h.frame(0.5);
    EXPECT_NEAR(cap(o), 50, 1e-3f);
}

TEST_F(Figures, TheFarmerWalksTurnsAtWallsByTheSeededRandomAndTheFieldRipensEveryThirtySeconds) {
    Object& champ = objet("Champ");
    champ.addComponent<engine::Mesh>(engine::MeshShape::Box, glm::vec3(3), glm::vec4(0.2f));
    Object& fermier = h.scene().create("Cultivateur", &champ);
    // The component sits on the field, not on the farmer, so hiding him when the field ripens does
    // not stop the code that moves him.
    auto& s = champ.addComponent<town::scale>();
    s.cultivateur = fermier;
    // Far from any wall he walks straight on at 0.12 a second.
    h.frame(0.5);
    EXPECT_NEAR(fermier.transform().position().z, 0.06f, 1e-5f);
    EXPECT_NEAR(cap(fermier), 0, 1e-3f);
    // A wall less than one unit ahead turns him by a whole 90 to 179 degrees.
    Object& mur = objet("Mur", "Untagged", {0, 0, 1.5f});
    // The wall is centred at z 1.5 and 1 deep, so its near face is at 1.0, which is 0.94 ahead of
    // the farmer at 0.06.
    mur.addComponent<engine::BoxCollider>().setSize({4, 2, 1});
    // A second generator with the same seed predicts the angle, which holds as long as the
    // farmer's turn is the first draw from the scene's own. The upper end is excluded, hence 179
    // at most.
    engine::Random copie{12345};
    const int attendu = copie.range(90, 180);
    h.frame(0.5);
    EXPECT_NEAR(cap(fermier), static_cast<float>(attendu), 1e-2f);
    h.scene().destroyImmediate(mur);
    // Ripening: not at 29.x, at exactly 30, then every 30 s.
    while (h.time() < 29.75) h.frame(0.25);
    EXPECT_EQ(champ.transform().localScale(), glm::vec3(1));
    EXPECT_TRUE(fermier.activeSelf());
    h.frame(0.25);
    // Steps of a half and a quarter second are exact in binary, so the clock lands on 30.0 without
    // rounding and can be compared for equality.
    EXPECT_EQ(h.time(), 30.0);
    EXPECT_EQ(champ.transform().localScale(), town::scale::kEchelleMure);
    EXPECT_EQ(champ.getComponent<engine::Mesh>()->color, s.material1);
    EXPECT_FALSE(fermier.activeSelf());
    EXPECT_EQ(s.temps, 30.0f);
    // Hidden, he still walks.
    const glm::vec3 avant = fermier.transform().position();
    h.frame(0.25);
    EXPECT_GT(glm::distance(fermier.transform().position(), avant), 0.02f);
    while (h.time() < 60) h.frame(0.25);
    EXPECT_EQ(s.temps, 60.0f);
}

TEST_F(Figures, AWalkerMeetingMarkersTurnsFacesSitsLeavesOrComesBack) {
    // The start heading of 30 helps tell a relative turn from a fixed one: a returning walker at
    // "point" ends at 120, which is 30 + 90. At "pointI" the walker's tag changes as well, from
    // "aller" to "retour".
    struct Cas {
        const char* walker;
        const char* marker;
        float cap;  // after meeting it, from a heading of 30
        bool assis, detruit;
        const char* tagApres;
    } cas[] = {
        {"retour", "point", 120, false, false, "retour"},
        {"retour", "pointC", 300, false, false, "retour"},
        {"retour", "pointF", 86, false, false, "retour"},
        {"retour", "gueleAssemblee", 0, true, false, "retour"},
        {"aller", "point", 90, false, false, "aller"},
        {"aller", "pointA", 0, false, false, "aller"},
        {"aller", "pointB", 270, false, false, "aller"},
        {"aller", "pointC", 0, false, false, "aller"},
        {"aller", "pointd", 90, false, false, "aller"},
        {"aller", "pointE", 30, false, true, "aller"},
        {"aller", "pointH", 8, false, false, "aller"},
        {"aller", "gueleGrener", 180, true, false, "aller"},
        {"aller", "pointI", 150, false, false, "retour"},
        {"aller", "pointF", 30, false, false, "aller"},   // not a rule of its own
        {"retour", "pointA", 30, false, false, "retour"},  // nor this
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.walker) + " meets " + c.marker);
        Object& w = objet("Marcheur", c.walker);
        w.transform().setEulerAngles({0, 30, 0});
        auto& a = animateur(w);
        a.setBool("marcher", true);
        auto& m = w.addComponent<town::marcheScript>();
        // This reference becomes empty once the object is destroyed. In the "pointE" case `w` and
        // `a` are dead after the frame, so they are used again just inside the check of `r`.
        engine::Ref<Object> r = w;
        Object& marqueur = objet("Marqueur", c.marker);
        m.rencontrer(marqueur);
        h.frame();
        EXPECT_EQ(!r, c.detruit);
        if (r) {
            EXPECT_NEAR(cap(w), c.cap, 1e-2f);
            EXPECT_EQ(a.getBool("assoir"), c.assis);
            // `marcher` was set before the meeting, so sitting has to clear it and the other
            // markers must leave it on.
            EXPECT_EQ(a.getBool("marcher"), !c.assis);
            EXPECT_EQ(w.tag, c.tagApres);
            h.scene().destroyImmediate(w);
        }
        h.scene().destroyImmediate(marqueur);
    }
}

TEST_F(Figures, AReturningWalkerThroughTwoPointVolumesTurnsHalfRound) {
    Object& w = objet("Marcheur", "retour", {0, 0.5f, 0});
    w.addComponent<engine::SphereCollider>().setRadius(0.3f);
    w.addComponent<engine::Rigidbody>().isKinematic = true;
    w.addComponent<town::marcheScript>();
    for (float x : {2.0f, 6.0f}) {
        Object& p = objet("Point", "point", {x, 0.5f, 0});
        auto& box = p.addComponent<engine::BoxCollider>();
        box.setSize(glm::vec3(1));
        box.setTrigger(true);
    }
    // Carried through both volumes along x, whatever way it faces.
    for (int i = 0; i < 80; ++i) {
        // 80 steps of 0.1 make 8 units, past the far face of the second box at 6.5. The walker
        // spends several frames inside each box, so the final 180 also shows that a volume turns
        // it by 90 once, not on every frame of overlap.
        w.transform().setLocalPosition(w.transform().localPosition() + glm::vec3(0.1f, 0, 0));
        h.frame();
    }
    EXPECT_NEAR(cap(w), 180, 1e-2f);
}

TEST_F(Figures, TheWorkersAnimationHooks) {
    Object& w = objet("Ouvriere", "ouvriere");
    Object& main = h.scene().create("Main", &w);
    main.transform().setLocalPosition({0.3f, 1, 0});
    auto& a = animateur(w);
    auto& cs = w.addComponent<town::CombatScript>();
    cs.mains = main;
    cs.arms = engine::Prefab{"Outil", [](engine::Scene& s, Object& p) -> Object& {
                                 Object& o = s.create("Outil", &p);
                                 // The offset gives the later check its meaning: the hook itself
                                 // must bring the tool to the hand's origin.
                                 o.transform().setLocalPosition({5, 5, 5});
                                 o.addComponent<engine::Rigidbody>().isKinematic = true;
                                 return o;
                             }};
    EXPECT_TRUE(cs.receiveAnimationEvent("DepartAnime", "x"));
    ASSERT_EQ(main.childCount(), 1u);
    EXPECT_EQ(main.child(0)->transform().localPosition(), glm::vec3(0));
    EXPECT_EQ(cs.rgid.get(), main.child(0)->getComponent<engine::Rigidbody>());
    a.setBool("courbure", true);
    cs.receiveAnimationEvent("Addforcefleche", "");
    EXPECT_TRUE(a.getBool("marche"));
    EXPECT_FALSE(a.getBool("courbure"));
    // Every third step straightens the worker.
    std::vector<int> ks;
    for (int i = 0; i < 4; ++i) {
        a.setBool("courbure", true);
        cs.receiveAnimationEvent("Marche", "");
        // One number holds both results: the tens are `k`, the unit is `courbure`. 11 and 21 are
        // steps one and two, still bent; at the third, `k` returns to 0 and the worker
        // straightens; the fourth starts again at 11.
        ks.push_back(cs.k * 10 + a.getBool("courbure"));
    }
    EXPECT_EQ(ks, (std::vector<int>{11, 21, 0, 11}));
    EXPECT_FALSE(cs.receiveAnimationEvent("Autre", ""));
    // Contacts: the assembly's mouth bends a worker woman; a site sets a
    // worker to work.
    a.setBool("courbure", false);
    engine::Collision c;
    Object& bouche = objet("Bouche", "gueleAssemblee");
    c.object = bouche;
    cs.onCollisionEnter(c);
    EXPECT_TRUE(a.getBool("courbure"));
    Object& site = objet("Site", "construction");
    c.object = site;
    cs.onCollisionEnter(c);
    EXPECT_FALSE(a.getBool("work"));
    // Same object and same site: the tag is read at the contact, and "ouvrier" starts the work
    // that "ouvriere" did not.
    w.tag = "ouvrier";
    cs.onCollisionEnter(c);
    EXPECT_TRUE(a.getBool("work"));
}

TEST_F(Figures, ALoadInACarriersVolumeSticksToHer) {
    Object& femme = objet("Femme", "femme", {0, 0.5f, 0});
    auto& v = femme.addComponent<engine::SphereCollider>();
    v.setRadius(1);
    v.setTrigger(true);
    femme.addComponent<engine::Rigidbody>().isKinematic = true;
    // Half a unit from the carrier's centre, within her radius of 1, so the two volumes overlap
    // from the start.
    Object& charge = objet("Charge", "Untagged", {0.5f, 0.5f, 0});
    charge.addComponent<engine::SphereCollider>().setRadius(0.2f);
    charge.addComponent<engine::Rigidbody>().isKinematic = true;
    auto& at = charge.addComponent<town::AttacheObjet>();
    h.frames(5);
    EXPECT_TRUE(at.vraifaux);
    EXPECT_EQ(charge.parent(), &femme);
    EXPECT_NEAR(glm::distance(charge.transform().position(), femme.transform().position()), 0,
                1e-4f);
    femme.transform().setLocalPosition({10, 0.5f, 0});
    h.frames(3);
    EXPECT_NEAR(glm::distance(charge.transform().position(), femme.transform().position()), 0,
                1e-4f);
}

TEST_F(Figures, AWorkerFacesTheNearestWorkerAndLooksAgainPastThirty) {
    Object& loin = objet("Loin", "ouvrier", {0, 0, 10});
    Object& pres = objet("Pres", "ouvrier", {4, 0, 0});
    // The worker carries the very tag it searches for, so it must pass over itself; otherwise the
    // smallest distance would be 0 instead of 4.
    Object& w = objet("Moi", "ouvrier");
    animateur(w);
    auto& om = w.addComponent<town::Ouviermarcher>();
    h.frame();
    EXPECT_EQ(om.thisTransform.get(), &pres);
    EXPECT_FLOAT_EQ(om.mins, 4);
    EXPECT_NEAR(cap(w), 90, 1e-2f);
    // At 40 the old neighbour is past thirty and further than `Loin` at 10, so the next frame
    // changes target and the heading goes from 90 to 0.
    pres.transform().setLocalPosition({40, 0, 0});
    h.frame();
    EXPECT_EQ(om.thisTransform.get(), &loin);
    EXPECT_NEAR(cap(w), 0, 1e-2f);
    // Touching a worker makes it breathe.
    engine::Collision c;
    c.object = loin;
    om.onCollisionEnter(c);
    EXPECT_TRUE(w.getComponent<engine::Animator>()->getBool("respirer"));
}

}  // namespace
