// The object and component lifecycle: when awake, onEnable, start, onDisable
// run, and what the lookups by name, tag and component type see.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene.hpp"
#include "tests/support/harness.hpp"

namespace {

using Journal = std::vector<std::string>;

// Writes every callback it gets as "<object>.<callback>", with the frame for
// start and update ("B.start@2").
class Probe : public engine::Component {
  public:
    // The journal is held by reference, so several probes can write into one list and the order
    // between objects shows up in it.
    explicit Probe(Journal& journal) : journal_(journal) {}
    engine::Ref<Probe> peer;
    // Stays false both when awake ran before the wiring and when awake did not run, so a true
    // value proves the two steps came in the right order.
    bool peerWiredAtAwake = false;
    bool recordUpdates = true;

  protected:
    void awake() override {
        // Sampled here because peer is set by the end of the build either way; looking at it after
        // the test could not tell a late awake from an early one.
        peerWiredAtAwake = static_cast<bool>(peer);
        note("awake");
    }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start@" + std::to_string(scene().frameCount())); }
    void update() override {
        if (recordUpdates) note("update@" + std::to_string(scene().frameCount()));
    }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

  private:
    // Entries carry the object's name and not its identity, so two objects of the same name cannot
    // be told apart in the journal.
    void note(const std::string& what) { journal_.push_back(object().name() + "." + what); }
    Journal& journal_;
};

// Creates a child with a probe from inside its own update, once.
class Spawner : public engine::Component {
  public:
    explicit Spawner(Journal& journal) : journal_(journal) {}
    engine::Ref<engine::Object> spawned;

  protected:
    void update() override {
        // The handle doubles as the once flag: it is null until the first update fills it. A Ref
        // reads null again after its object is destroyed, so destroying the child would let this
        // spawn another.
        if (spawned) return;
        // The child hangs under the spawner's own active object, so addComponent on the next line
        // runs its awake and onEnable before it returns, in the middle of the update step.
        engine::Object& child = scene().create("Spawned", &object());
        child.addComponent<Probe>(journal_);
        spawned = child;
    }

  private:
    Journal& journal_;
};

// The test framework builds a new fixture for each test, so the frame count starts at 0 and the
// first frame a test runs is frame 1.
class LifecycleTest : public ::testing::Test {
  protected:
    testing_support::Harness h;
    // Must stay below h: members are initialised in the order of declaration, and this reference
    // is taken from the harness.
    engine::Scene& scene = h.scene();
    Journal journal;
};

// Checks awake and onEnable without running a frame: both must already be in the journal when
// addComponent or setActive returns.
TEST_F(LifecycleTest, AwakeAndOnEnableRunInsideTheCallThatActivates) {
    engine::Object& active = scene.create("A");
    active.addComponent<Probe>(journal);
    EXPECT_EQ(journal, (Journal{"A.awake", "A.onEnable"}));

    journal.clear();
    engine::Object& parent = scene.create("P");
    // The parent is hidden before the child exists, so the child's own flag is on but its state in
    // the hierarchy is off from the start. S below covers the other case, where the object's own
    // flag is off.
    parent.setActive(false);
    engine::Object& child = scene.create("C", &parent);
    child.addComponent<Probe>(journal);
    engine::Object& self = scene.create("S");
    self.setActive(false);
    self.addComponent<Probe>(journal);
    EXPECT_TRUE(journal.empty()) << "nothing awakes under an inactive parent or while inactive";

    // P carries no probe and writes nothing itself; showing it wakes C below it and leaves S, a
    // separate root, asleep until its own activation.
    parent.setActive(true);
    EXPECT_EQ(journal, (Journal{"C.awake", "C.onEnable"}));
    self.setActive(true);
    EXPECT_EQ(journal, (Journal{"C.awake", "C.onEnable", "S.awake", "S.onEnable"}));
}

TEST_F(LifecycleTest, InstantiateAwakesOnlyOnceTheWholeTreeIsWired) {
    // A start value that the builder cannot produce here, so a builder that did not run fails the
    // check for 0 instead of passing it.
    size_t seenDuringBuild = 99;
    // The builder captures the journal and the counter by reference, so the prefab must not be
    // used after this test's locals are gone.
    engine::Prefab popup{"Popup", [&](engine::Scene& s, engine::Object& parent) -> engine::Object& {
                             engine::Object& root = s.create("Popup", &parent);
                             Probe& top = root.addComponent<Probe>(journal);
                             engine::Object& body = s.create("Body", &root);
                             Probe& inner = body.addComponent<Probe>(journal);
                             // Wired after both exist, as a prefab wires them.
                             top.peer = inner;
                             // The two probes point at each other, so neither could get its peer
                             // when it was created. The wiring has to follow both addComponent
                             // calls, which is why awake must be held back until the builder
                             // returns.
                             inner.peer = top;
                             // Both probes sit on active objects by now, so a size of 0 shows that
                             // addComponent did not wake them during the build.
                             seenDuringBuild = journal.size();
                             return root;
                         }};
    engine::Object& holder = scene.create("Holder");
    engine::Object* popupRoot = scene.instantiate(popup, &holder);

    EXPECT_EQ(seenDuringBuild, 0u);
    ASSERT_NE(popupRoot, nullptr);
    EXPECT_EQ(popupRoot->parent(), &holder);
    // The root gets its awake and its onEnable before the child's awake: the tree is walked once
    // with both calls per component, not once for awake and again for onEnable.
    EXPECT_EQ(journal, (Journal{"Popup.awake", "Popup.onEnable", "Body.awake", "Body.onEnable"}));
    for (Probe* p : holder.getComponentsInChildren<Probe>())
        EXPECT_TRUE(p->peerWiredAtAwake) << p->object().name();
}

TEST_F(LifecycleTest, InstantiateUnderAnInactiveParentAwakesAtItsActivation) {
    engine::Prefab single{"One", [&](engine::Scene& s, engine::Object& parent) -> engine::Object& {
                              engine::Object& root = s.create("One", &parent);
                              root.addComponent<Probe>(journal);
                              return root;
                          }};
    engine::Object& closed = scene.create("Closed");
    // Here the end of the build is not enough: the tree is complete but hidden, so awake is put
    // off a second time, until the parent is shown.
    closed.setActive(false);
    engine::Object* one = scene.instantiate(single, &closed);
    ASSERT_NE(one, nullptr);
    EXPECT_TRUE(journal.empty());
    closed.setActive(true);
    EXPECT_EQ(journal, (Journal{"One.awake", "One.onEnable"}));

    // A prefab without a builder gives null and not an empty object, so callers have to check the
    // pointer before they use it.
    EXPECT_EQ(scene.instantiate(engine::Prefab{}, &closed), nullptr)
        << "an empty prefab builds nothing";
}

// A prefab whose builder instantiates another prefab into the tree it builds.
TEST_F(LifecycleTest, NestedInstantiateInsideABuilderPlacesBothTrees) {
    engine::Prefab row{"Row", [&](engine::Scene& s, engine::Object& parent) -> engine::Object& {
                           engine::Object& root = s.create("Row", &parent);
                           root.addComponent<Probe>(journal);
                           return root;
                       }};
    engine::Prefab list{"List", [&](engine::Scene& s, engine::Object& parent) -> engine::Object& {
                            engine::Object& root = s.create("List", &parent);
                            root.addComponent<Probe>(journal);
                            // The inner instantiate returns while the outer builder is still
                            // running. Row must stay asleep at that point, or Row.awake would come
                            // before List.awake in the journal checked below.
                            s.instantiate(row, &root);
                            return root;
                        }};
    engine::Object* built = scene.instantiate(list);
    ASSERT_NE(built, nullptr);
    // The builder receives a parent reference even though instantiate was called without one; the
    // finished tree must still come out as a root.
    EXPECT_EQ(built->parent(), nullptr);
    EXPECT_EQ(scene.findPath("List/Row"), built->find("Row"));
    EXPECT_EQ(journal, (Journal{"List.awake", "List.onEnable", "Row.awake", "Row.onEnable"}));
    // The exact list also shows that nothing else used during the build stays behind among the
    // roots.
    EXPECT_EQ(scene.roots(), (std::vector<engine::Object*>{built}));
}

TEST_F(LifecycleTest, OnEnableAndOnDisableAtEveryChangeOfTheHierarchyState) {
    engine::Object& parent = scene.create("P");
    engine::Object& child = scene.create("C", &parent);
    // Kept by reference because later steps switch the component itself, apart from its object.
    Probe& probe = child.addComponent<Probe>(journal);
    // Drops the awake and onEnable that came with addComponent, so that the steps start from a
    // child that is shown and enabled.
    journal.clear();

    // One change and the callbacks it must cause. An empty expected list is a check as well: the
    // change must pass in silence.
    struct Step {
        const char* what;
        std::function<void()> act;
        Journal expected;
    };
    // The steps share one parent, child and probe, and each begins in the state the one before it
    // left, so their order matters. The probe counts as on when the child, its parent and the
    // component are all on: with parent and child both hidden, showing the child gives nothing and
    // showing the parent then gives C.onEnable.
    const std::vector<Step> steps = {
        {"child hidden", [&] { child.setActive(false); }, {"C.onDisable"}},
        {"parent hidden while child hidden", [&] { parent.setActive(false); }, {}},
        {"child shown under hidden parent", [&] { child.setActive(true); }, {}},
        {"parent shown", [&] { parent.setActive(true); }, {"C.onEnable"}},
        {"parent hidden", [&] { parent.setActive(false); }, {"C.onDisable"}},
        {"parent shown again", [&] { parent.setActive(true); }, {"C.onEnable"}},
        {"same state again", [&] { parent.setActive(true); }, {}},
        {"component disabled", [&] { probe.setEnabled(false); }, {"C.onDisable"}},
        {"hidden while disabled", [&] { child.setActive(false); }, {}},
        {"shown while disabled", [&] { child.setActive(true); }, {}},
        {"component enabled", [&] { probe.setEnabled(true); }, {"C.onEnable"}},
        {"moved under a hidden parent",
         [&] {
             engine::Object& hidden = scene.create("H");
             hidden.setActive(false);
             // The child's own flag stays on; its state turns off through the new parent alone, so
             // the move has to compare the state before and after it.
             child.setParent(&hidden);
         },
         {"C.onDisable"}},
        {"moved back", [&] { child.setParent(&parent); }, {"C.onEnable"}},
    };
    for (const auto& step : steps) {
        // Cleared before the action, so an entry can belong to this step and no other.
        journal.clear();
        step.act();
        EXPECT_EQ(journal, step.expected) << step.what;
    }
}

TEST_F(LifecycleTest, StartRunsOnceBeforeTheFirstUpdateInTheNextFrame) {
    engine::Object& a = scene.create("A");
    a.addComponent<Probe>(journal);
    journal.clear();
    // Frame 1 runs start and then the first update; frame 2 runs update alone. The awake and
    // onEnable from the creation were cleared above.
    h.frames(2);
    EXPECT_EQ(journal, (Journal{"A.start@1", "A.update@1", "A.update@2"}));

    journal.clear();
    // Hidden and shown again between two frames. Both callbacks run inside these calls, and the
    // component keeps its place as already started, so frame 3 adds just an update.
    a.setActive(false);
    a.setActive(true);
    h.frame();
    EXPECT_EQ(journal, (Journal{"A.onDisable", "A.onEnable", "A.update@3"}))
        << "start runs once in a component's life";
}

TEST_F(LifecycleTest, ComponentCreatedDuringUpdateStartsInTheNextFrame) {
    engine::Object& spawner = scene.create("Spawner");
    Spawner& s = spawner.addComponent<Spawner>(journal);
    // In frame 1 the spawner's update creates the child. Its awake and onEnable follow at once,
    // but the running frame must not pick it up for start or update.
    h.frame();
    EXPECT_TRUE(s.spawned);
    EXPECT_EQ(journal, (Journal{"Spawned.awake", "Spawned.onEnable"}))
        << "no start and no update in the frame of creation";
    // The journal was not cleared, so the whole list is compared: the first two entries must not
    // repeat, and start@2 comes before update@2.
    h.frame();
    EXPECT_EQ(journal, (Journal{"Spawned.awake", "Spawned.onEnable", "Spawned.start@2",
                                "Spawned.update@2"}));
}

TEST_F(LifecycleTest, StartWaitsForTheNextActivationWhenHiddenBeforeItsFrame) {
    engine::Object& a = scene.create("A");
    a.addComponent<Probe>(journal);
    // The probe has woken but no frame has passed, so its start is still owed. Frames 1 and 2 must
    // neither run it nor drop it.
    a.setActive(false);
    h.frames(2);
    EXPECT_EQ(journal, (Journal{"A.awake", "A.onEnable", "A.onDisable"}));
    journal.clear();
    a.setActive(true);
    h.frame();
    // The owed start runs in frame 3, the first frame after the object is shown again. Awake does
    // not come back, since the component already had it.
    EXPECT_EQ(journal, (Journal{"A.onEnable", "A.start@3", "A.update@3"}));
}

// Takes updates but has no start() of its own.
class TickerCycle : public engine::Component {
  public:
    // Does not override start(), which is what sets this class apart from Probe in the test below.
    explicit TickerCycle(Journal& journal) : journal_(journal) {}

  protected:
    void update() override {
        journal_.push_back(object().name() + ".update@" + std::to_string(scene().frameCount()));
    }

  private:
    Journal& journal_;
};

// Creates a child with a ticker from inside its own update, once.
class TickerSpawner : public engine::Component {
  public:
    explicit TickerSpawner(Journal& journal) : journal_(journal) {}

  protected:
    void update() override {
        if (done_) return;
        // A plain flag and not a handle, so the spawner stays finished whatever becomes of the
        // child.
        done_ = true;
        scene().create("Spawned", &object()).addComponent<TickerCycle>(journal_);
    }

  private:
    Journal& journal_;
    bool done_ = false;
};

// Destroys its target at once from its start().
class Destroyer : public engine::Component {
  public:
    engine::Ref<engine::Object> target;

  protected:
    void start() override {
        // destroyImmediate acts inside the call, while the scene is still going through the
        // components waiting for start; the target may be one of them.
        if (target) scene().destroyImmediate(*target);
    }
};

TEST_F(LifecycleTest, AClassWithoutStartStillWaitsForTheNextFrameToUpdate) {
    // The first of the class runs the default start(), which tells that the
    // class has none; the later ones are not queued for it.
    scene.create("First").addComponent<TickerCycle>(journal);
    // Takes First through its start step in frame 1, so that the class is already known to have no
    // start() when Spawned is created.
    h.frame();
    EXPECT_EQ(journal, (Journal{"First.update@1"}));
    journal.clear();
    scene.create("Spawner").addComponent<TickerSpawner>(journal);
    // Frame 2: the spawner's update creates the ticker. The spawner writes nothing, so the journal
    // shows First alone; an entry for Spawned would mean that skipping start also skipped the wait
    // for the next frame.
    h.frame();
    EXPECT_EQ(journal, (Journal{"First.update@2"})) << "no update in the frame of creation";
    // Frame 3 is the first one that may update the spawned ticker, and it comes after First in
    // hierarchy order.
    h.frame();
    EXPECT_EQ(journal, (Journal{"First.update@2", "First.update@3", "Spawned.update@3"}));
}

TEST_F(LifecycleTest, AComponentDestroyedBeforeItsStartIsNeverStarted) {
    engine::Object& early = scene.create("Early");
    early.addComponent<Probe>(journal);
    // Early goes before a frame has run, while its start is still owed. Its callbacks up to here
    // are cleared below, so a later entry with its name would be a start or update after its
    // death.
    scene.destroyImmediate(early);
    // One destroyed by another's start(), in the same step, after it in the queue.
    engine::Object& killer = scene.create("Killer");
    engine::Object& late = scene.create("Late");
    // The destroyer is added before Late's probe, which puts it ahead in the start queue. The
    // other way round, Late would start before it is destroyed and the test would show nothing.
    killer.addComponent<Destroyer>().target = late;
    late.addComponent<Probe>(journal);
    journal.clear();
    h.frames(2);
    // Both callbacks come from the destroyImmediate inside the killer's start; a Late.start
    // between or before them would mean the queue still held the dead component.
    EXPECT_EQ(journal, (Journal{"Late.onDisable", "Late.onDestroy"}));
}

// ---- lookups ----

class Marker : public engine::Component {};
// Not attached to an object anywhere, so a search for it must come back empty although the scene
// holds components of a sibling class.
class OtherMarker : public engine::Component {};

// Gives each lookup test the same small tree, with one name, tag and component shared by four
// objects, so that only state and order decide which of them is found.
class LookupTest : public ::testing::Test {
  protected:
    // Hierarchy order (depth first, parents before children):
    //   First (inactive) / Hit       active itself, hidden by its parent
    //   Second / Hit                 the first visible "Hit"
    //   Third (active) / Hit (inactive)
    //   Hit                          a later root
    void SetUp() override {
        first = &scene.create("First");
        hiddenHit = &scene.create("Hit", first);
        second = &scene.create("Second");
        secondHit = &scene.create("Hit", second);
        third = &scene.create("Third");
        inactiveHit = &scene.create("Hit", third);
        lastHit = &scene.create("Hit");
        // The parents First, Second and Third get neither tag nor marker, so they cannot slip into
        // the expected lists.
        for (engine::Object* o : {hiddenHit, secondHit, inactiveHit, lastHit}) {
            o->tag = "Cible";
            o->addComponent<Marker>();
        }
        // The objects are hidden after their markers were added, so the lookups must go by the
        // present state and not by the one at creation.
        first->setActive(false);
        inactiveHit->setActive(false);
    }
    testing_support::Harness h;
    engine::Scene& scene = h.scene();
    // Plain pointers, filled in SetUp. They do not notice a destruction, so a test that destroys
    // one of these objects must not use its pointer afterwards.
    engine::Object *first, *hiddenHit, *second, *secondHit, *third, *inactiveHit, *lastHit;
};

TEST_F(LookupTest, LookupsSkipInactiveObjectsAndFollowHierarchyOrder) {
    EXPECT_EQ(scene.find("Hit"), secondHit);
    EXPECT_EQ(scene.findWithTag("Cible"), secondHit);
    // Two of the four tagged objects remain: one drops out through its hidden parent and one
    // through its own flag.
    EXPECT_EQ(scene.findAllWithTag("Cible"), (std::vector<engine::Object*>{secondHit, lastHit}));
    ASSERT_NE(scene.findComponent<Marker>(), nullptr);
    EXPECT_EQ(&scene.findComponent<Marker>()->object(), secondHit);
    std::vector<engine::Object*> owners;
    for (Marker* m : scene.findComponents<Marker>()) owners.push_back(&m->object());
    EXPECT_EQ(owners, (std::vector<engine::Object*>{secondHit, lastHit}));

    // First is a root and hidden by its own flag; it exists, yet a search by name gives the same
    // null as a name that was not used.
    EXPECT_EQ(scene.find("First"), nullptr);
    EXPECT_EQ(scene.find("Nothing"), nullptr);
    EXPECT_EQ(scene.findComponent<OtherMarker>(), nullptr);
    // A path names objects whatever their state.
    EXPECT_EQ(scene.findPath("First/Hit"), hiddenHit);
    EXPECT_EQ(scene.findPath("Third/Hit"), inactiveHit);
}

TEST_F(LookupTest, LookupsFollowActivationAndSiblingOrder) {
    // Showing First brings its child to the front of the order, ahead of the one under Second.
    first->setActive(true);
    EXPECT_EQ(scene.find("Hit"), hiddenHit);
    // The roots are now Second, First, Third, Hit. Moving a root moves its whole subtree in the
    // answers, so secondHit comes before hiddenHit.
    second->setSiblingIndex(0);
    EXPECT_EQ(scene.find("Hit"), secondHit);
    EXPECT_EQ(scene.findAllWithTag("Cible"),
              (std::vector<engine::Object*>{secondHit, hiddenHit, lastHit}));
    // With all three parents hidden, the root "Hit" is the one object of that name left to find.
    second->setActive(false);
    third->setActive(false);
    first->setActive(false);
    EXPECT_EQ(scene.find("Hit"), lastHit);
}

// Lookups by tag keep their answer between changes: each kind of change
// between two identical questions must show in the second answer.
TEST_F(LookupTest, ATagLookupAskedAgainSeesEveryChangeInBetween) {
    using List = std::vector<engine::Object*>;
    EXPECT_EQ(scene.findAllWithTag("Cible"), (List{secondHit, lastHit}));
    // The tag is changed by a plain assignment on the object, with no call to the scene, and the
    // kept answer must still be given up.
    lastHit->tag = "Autre";
    EXPECT_EQ(scene.findAllWithTag("Cible"), (List{secondHit}));
    EXPECT_EQ(scene.findWithTag("Autre"), lastHit);
    lastHit->tag = "Cible";
    engine::Object& fresh = scene.create("Fresh", first);
    fresh.tag = "Cible";
    EXPECT_EQ(scene.findAllWithTag("Cible"), (List{secondHit, lastHit}));  // under an inactive one
    // The move alone makes Fresh visible: its tag and its own flag do not change, but its new
    // parent is shown.
    fresh.setParent(second, false);
    EXPECT_EQ(scene.findAllWithTag("Cible"), (List{secondHit, &fresh, lastHit}));
    fresh.setSiblingIndex(0);
    EXPECT_EQ(scene.findAllWithTag("Cible"), (List{&fresh, secondHit, lastHit}));
    // Two changes that cancel out: the child's own flag turns on while its parent turns off, so
    // the answer must stay the same.
    third->setActive(false);
    inactiveHit->setActive(true);
    EXPECT_EQ(scene.findAllWithTag("Cible"), (List{&fresh, secondHit, lastHit}));
    // inactiveHit now has its own flag and its parent on, and takes its place by hierarchy order,
    // before the later root and not at the end.
    third->setActive(true);
    EXPECT_EQ(scene.findAllWithTag("Cible"), (List{&fresh, secondHit, inactiveHit, lastHit}));
    second->setActive(false);
    EXPECT_EQ(scene.findAllWithTag("Cible"), (List{inactiveHit, lastHit}));
    scene.destroy(*inactiveHit);
    // destroy takes effect at the end of a frame, so one has to run before the object may be
    // missing from the answer.
    h.frame(0.02);
    EXPECT_EQ(scene.findAllWithTag("Cible"), (List{lastHit}));
    // Created as the last root, so once tagged it joins the list behind lastHit, and the single
    // lookup keeps its earlier answer.
    engine::Object& atRoot = scene.create("Late");
    atRoot.tag = "Cible";
    EXPECT_EQ(scene.findAllWithTag("Cible"), (List{lastHit, &atRoot}));
    EXPECT_EQ(scene.findWithTag("Cible"), lastHit);
}

}  // namespace
