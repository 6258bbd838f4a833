// The order of the steps inside one Scene::frame: replies and input, fixed
// steps, starts, updates in hierarchy order, routine steps in start order,
// late updates, end-of-frame waits, then the destroy queue and the systems'
// end of frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene.hpp"
#include "tests/support/harness.hpp"

namespace {

using Journal = std::vector<std::string>;

class Recorder : public engine::Component {
  public:
    explicit Recorder(Journal& journal) : journal_(journal) {}
    void note(const std::string& what) { journal_.push_back(object().name() + "." + what); }

  protected:
    void start() override { note("start"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

  private:
    Journal& journal_;
};

class SystemRecorder : public engine::SceneSystem {
  public:
    explicit SystemRecorder(Journal& journal) : journal_(journal) {}
    void beginFrame(engine::Scene&) override { journal_.push_back("system.beginFrame"); }
    void fixedStep(engine::Scene&, double) override { journal_.push_back("system.fixedStep"); }
    void endFrame(engine::Scene&) override { journal_.push_back("system.endFrame"); }
    void draw(engine::Scene&) override { journal_.push_back("system.draw"); }

  private:
    Journal& journal_;
};

engine::Routine waitReply(Recorder& self) {
    engine::HttpRequest request;
    request.url = "http://jeu.test/ordre";
    auto result = co_await engine::send(request);
    self.note("reply " + result.text);
}

engine::Routine waitNextFrame(Recorder& self) {
    co_await engine::nextFrame();
    self.note("nextFrame");
}

engine::Routine waitEndOfFrame(Recorder& self) {
    co_await engine::endOfFrame();
    self.note("endOfFrame");
}

class FrameOrderTest : public ::testing::Test {
  protected:
    testing_support::Harness h;
    engine::Scene& scene = h.scene();
    Journal journal;
};

TEST_F(FrameOrderTest, OneFrameRunsItsStepsInTheFixedOrder) {
    scene.addSystem<SystemRecorder>(journal);
    engine::Object& a = scene.create("A");
    Recorder& rec = a.addComponent<Recorder>(journal);
    engine::Object& doomed = scene.create("Doomed");
    doomed.addComponent<Recorder>(journal);
    h.frame();  // the starts are out of the way

    rec.startRoutine(waitReply(rec));
    h.transport.reply("", "ok");  // arrives at the next frame's first step
    rec.startRoutine(waitNextFrame(rec));
    rec.startRoutine(waitEndOfFrame(rec));
    scene.destroy(doomed);
    journal.clear();
    h.frame(engine::Scene::kFixedStep);

    EXPECT_EQ(journal, (Journal{
                           "system.beginFrame",
                           "system.fixedStep",
                           "A.update",
                           "Doomed.update",
                           "A.reply ok",
                           "A.nextFrame",
                           "A.lateUpdate",
                           "Doomed.lateUpdate",
                           "A.endOfFrame",
                           "Doomed.onDisable",
                           "Doomed.onDestroy",
                           "system.endFrame",
                           "system.draw",
                       }));
}

TEST_F(FrameOrderTest, StartsComeBeforeEveryUpdateOfTheFrame) {
    engine::Object& a = scene.create("A");
    a.addComponent<Recorder>(journal);
    engine::Object& b = scene.create("B");
    b.addComponent<Recorder>(journal);
    h.frame();
    EXPECT_EQ(journal, (Journal{"A.start", "B.start", "A.update", "B.update", "A.lateUpdate",
                                "B.lateUpdate"}));
}

TEST_F(FrameOrderTest, UpdatesFollowHierarchyOrderNotCreationOrder) {
    engine::Object& b = scene.create("B");
    engine::Object& a = scene.create("A");
    engine::Object& a2 = scene.create("A2", &a);
    engine::Object& a1 = scene.create("A1", &a);
    for (engine::Object* o : {&b, &a, &a2, &a1}) o->addComponent<Recorder>(journal);
    a.setAsFirstSibling();
    a1.setAsFirstSibling();
    h.frame();
    journal.clear();
    h.frame();
    EXPECT_EQ(journal, (Journal{"A.update", "A1.update", "A2.update", "B.update", "A.lateUpdate",
                                "A1.lateUpdate", "A2.lateUpdate", "B.lateUpdate"}));
}

TEST_F(FrameOrderTest, RoutinesResumeInTheOrderTheyWereStarted) {
    engine::Object& a = scene.create("A");
    engine::Object& b = scene.create("B");
    Recorder& ra = a.addComponent<Recorder>(journal);
    Recorder& rb = b.addComponent<Recorder>(journal);
    h.frame();
    // Started B first although A comes first in the hierarchy.
    rb.startRoutine(waitNextFrame(rb));
    ra.startRoutine(waitNextFrame(ra));
    rb.startRoutine(waitReply(rb));
    ra.startRoutine(waitReply(ra));
    // Replies released in the other order still resume in start order when
    // they arrive in the same frame.
    h.transport.replyId(h.transport.requests()[1].id, {true, "a", "", 200});
    h.transport.replyId(h.transport.requests()[0].id, {true, "b", "", 200});
    journal.clear();
    h.frame();
    EXPECT_EQ(journal, (Journal{"A.update", "B.update", "B.nextFrame", "A.nextFrame", "B.reply b",
                                "A.reply a", "A.lateUpdate", "B.lateUpdate"}));
}

// Hiding an object from an earlier update stops its own update in the same
// frame.
TEST_F(FrameOrderTest, HidingDuringUpdatesTakesEffectForTheRestOfTheFrame) {
    class Hider : public engine::Component {
      public:
        engine::Ref<engine::Object> target;

      protected:
        void update() override {
            if (target) target->setActive(false);
        }
    };
    engine::Object& first = scene.create("First");
    engine::Object& second = scene.create("Second");
    second.addComponent<Recorder>(journal);
    first.addComponent<Hider>().target = second;
    h.frame();
    EXPECT_EQ(journal, (Journal{"Second.start", "Second.onDisable"}));
}

// Showing objects from an update: one that lies further on in the hierarchy is
// reached in the same frame, one that the walk has passed waits for the next;
// each runs once.
TEST_F(FrameOrderTest, ObjectsShownDuringUpdatesRunWhereTheyStandInTheHierarchy) {
    class Shower : public engine::Component {
      public:
        std::vector<engine::Ref<engine::Object>> targets;

      protected:
        void update() override {
            for (auto& t : targets)
                if (t) t->setActive(true);
            targets.clear();
        }
    };
    engine::Object& before = scene.create("Before");
    engine::Object& middle = scene.create("Middle");
    engine::Object& after = scene.create("After");
    engine::Object& afterChild = scene.create("AfterChild", &after);
    before.addComponent<Recorder>(journal);
    afterChild.addComponent<Recorder>(journal);
    h.frame();  // both started
    before.setActive(false);
    after.setActive(false);
    Shower& shower = middle.addComponent<Shower>();
    h.frame();  // the shower starts
    shower.targets = {engine::Ref<engine::Object>(before), engine::Ref<engine::Object>(after)};
    journal.clear();
    h.frame();
    EXPECT_EQ(journal,
              (Journal{"AfterChild.update", "Before.lateUpdate", "AfterChild.lateUpdate"}));
}

// ---- only what asks for a frame gets one ----

class Ticker : public engine::Component {
  public:
    explicit Ticker(Journal& journal) : journal_(journal) {}

  protected:
    void update() override { journal_.push_back(object().name()); }

  private:
    Journal& journal_;
};

class LateTicker : public engine::Component {
  public:
    explicit LateTicker(Journal& journal) : journal_(journal) {}

  protected:
    void lateUpdate() override { journal_.push_back(object().name() + ".late"); }

  private:
    Journal& journal_;
};

class Still : public engine::Component {};

// The frame passes by subtrees where no component overrides update() or
// lateUpdate(); whatever changes the tree must keep the ones that do reached.
TEST_F(FrameOrderTest, EveryComponentThatAsksForAFrameKeepsGettingOneAsTheTreeChanges) {
    engine::Object& screen = scene.create("Screen");
    engine::Object& panel = scene.create("Panel", &screen);
    engine::Object& cell = scene.create("Cell", &panel);
    for (engine::Object* o : {&screen, &panel, &cell}) o->addComponent<Still>();
    engine::Object& mover = scene.create("Mover");
    mover.addComponent<Ticker>(journal);
    scene.create("MoverChild", &mover).addComponent<Ticker>(journal);
    h.frames(3);  // the still ones are passed by from now on
    journal.clear();

    struct Step {
        const char* what;
        std::function<void()> change;
        Journal updated;
    };
    engine::Prefab row{"Row", [this](engine::Scene& s, engine::Object& parent) -> engine::Object& {
                           engine::Object& r = s.create("Row", &parent);
                           s.create("RowText", &r).addComponent<LateTicker>(journal);
                           return r;
                       }};
    // Made at the end of the tree, as an effect is, with a ticking child.
    engine::Prefab tick{"Tick", [this](engine::Scene& s, engine::Object& parent) -> engine::Object& {
                            engine::Object& t = s.create("Tick", &parent);
                            t.addComponent<Ticker>(journal);
                            s.create("TickChild", &t).addComponent<Ticker>(journal);
                            return t;
                        }};
    engine::Object* copie = nullptr;
    engine::Object* milieu = nullptr;
    const std::vector<Step> steps = {
        {"nothing changes", [] {}, {"Mover", "MoverChild"}},
        {"a ticker added deep in the still tree",
         [&] { cell.addComponent<Ticker>(journal); },
         {"Cell", "Mover", "MoverChild"}},
        {"a ticking tree moved under the still one",
         [&] { mover.setParent(&panel); },
         {"Cell", "Mover", "MoverChild"}},
        {"moved out again, under a new root",
         [&] { mover.setParent(&scene.create("Other")); },
         {"Cell", "Mover", "MoverChild"}},
        {"a late-only prefab instantiated into the still tree",
         [&] { scene.instantiate(row, &panel); },
         {"Cell", "Mover", "MoverChild", "RowText.late"}},
        {"the deep ticker's object destroyed (its last frame)",
         [&] { scene.destroy(cell); },
         {"Cell", "Mover", "MoverChild", "RowText.late"}},
        {"after it", [] {}, {"Mover", "MoverChild", "RowText.late"}},
        {"a ticker hidden and shown",
         [&] {
             mover.setActive(false);
             mover.setActive(true);
         },
         {"Mover", "MoverChild", "RowText.late"}},
        {"a ticking prefab instantiated at the end of the tree",
         [&] { copie = scene.instantiate(tick, nullptr); },
         {"Mover", "MoverChild", "Tick", "TickChild", "RowText.late"}},
        {"a ticker made before it",
         [&] {
             milieu = &scene.create("Middle", &screen);
             milieu->addComponent<Ticker>(journal);
         },
         {"Middle", "Mover", "MoverChild", "Tick", "TickChild", "RowText.late"}},
        {"that one hidden", [&] { milieu->setActive(false); },
         {"Mover", "MoverChild", "Tick", "TickChild", "RowText.late"}},
        {"shown again", [&] { milieu->setActive(true); },
         {"Middle", "Mover", "MoverChild", "Tick", "TickChild", "RowText.late"}},
        {"the last one hidden and shown, and a second copy after it",
         [&] {
             copie->setActive(false);
             copie->setActive(true);
             scene.instantiate(tick, nullptr);
         },
         {"Middle", "Mover", "MoverChild", "Tick", "TickChild", "Tick", "TickChild",
          "RowText.late"}},
    };
    for (const Step& step : steps) {
        step.change();
        journal.clear();
        h.frame();
        EXPECT_EQ(journal, step.updated) << step.what;
    }
}

// ---- a component asleep until a time ----

// Looks every `period` engine seconds: notes the time of each look and sleeps
// until the next.
class Poller : public engine::Component {
  public:
    Poller(std::vector<double>& looks, double period) : looks_(looks), period_(period) {}
    void wakeNow() { sleepUntil(0); }

  protected:
    void update() override {
        looks_.push_back(time());
        sleepUntil(time() + period_);
    }

  private:
    std::vector<double>& looks_;
    double period_;
};

// Component::sleepUntil: the sleeper's update is passed by until the clock
// reaches its time, a hiding and showing keeps it asleep, and an earlier time
// wakes it; the component beside it keeps every frame.
TEST_F(FrameOrderTest, AComponentAsleepIsPassedByUntilItsTimeAndAnEarlierTimeWakesIt) {
    std::vector<double> looks;
    engine::Object& lock = scene.create("Lock");
    Poller& poller = lock.addComponent<Poller>(looks, 5);
    scene.create("Mover").addComponent<Ticker>(journal);
    h.frames(12, 1);
    ASSERT_EQ(looks.size(), 3u);
    const double t0 = looks[0];
    EXPECT_EQ(looks, (std::vector<double>{t0, t0 + 5, t0 + 10}));
    EXPECT_EQ(journal.size(), 12u);

    lock.setActive(false);
    lock.setActive(true);
    h.frames(2, 1);
    EXPECT_EQ(looks.size(), 3u) << "woken by being shown again";

    poller.wakeNow();
    h.frame(1);
    ASSERT_EQ(looks.size(), 4u) << "not woken by an earlier time";
    h.frames(4, 1);
    EXPECT_EQ(looks.size(), 4u);
    h.frame(1);
    EXPECT_EQ(looks.size(), 5u);
    EXPECT_EQ(journal.size(), 20u);
}

}  // namespace
