// Destruction and the handles that outlive it: destroy takes effect at the end
// of a frame (or the first frame end after its delay on the scaled clock), a
// destroyed object's components hear onDisable then onDestroy, and every Ref
// into the destroyed tree reads null from then on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene.hpp"
#include "tests/support/harness.hpp"

namespace {

using Journal = std::vector<std::string>;

// Records the callbacks that show whether an object still took part in a frame and how it went,
// without frame numbers.
class ProbeRef : public engine::Component {
  public:
    explicit ProbeRef(Journal& journal) : journal_(journal) {}
    // Destroyed along with this component's own destruction, if set.
    engine::Ref<engine::Object> takeAlong;

  protected:
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override {
        note("onDestroy");
        // Asks for another destruction while the scene is already carrying one out.
        if (takeAlong) scene().destroy(*takeAlong);
    }

  private:
    void note(const std::string& what) { journal_.push_back(object().name() + "." + what); }
    Journal& journal_;
};

// Asks for a destruction from inside the update step, so tests can place the request within a
// chosen frame.
class DestroyerRef : public engine::Component {
  public:
    engine::Ref<engine::Object> target;
    double delay = 0;
    // The first frame is frame 1, so the default of 0 matches no update and the component stays
    // idle until a test sets it.
    uint64_t atFrame = 0;

  protected:
    void update() override {
        // Compares for equality, so the request is made in one frame even though a delayed target
        // stays alive and its handle stays set.
        if (target && scene().frameCount() == atFrame) scene().destroy(*target, delay);
    }
};

// std::count gives a signed number; the cast lets the checks compare it with unsigned literals.
size_t countOf(const Journal& j, const std::string& line) {
    return static_cast<size_t>(std::count(j.begin(), j.end(), line));
}
// Gives the journal's size for a line that is missing, so a comparison of two positions proves an
// order only together with a count showing that both lines exist.
ptrdiff_t indexOf(const Journal& j, const std::string& line) {
    return std::find(j.begin(), j.end(), line) - j.begin();
}

class RefAndDestroyTest : public ::testing::Test {
  protected:
    testing_support::Harness h;
    engine::Scene& scene = h.scene();
    Journal journal;
};

TEST_F(RefAndDestroyTest, EveryRefIntoTheTreeReadsNullOnceTheDestructionTakesEffect) {
    engine::Object& keep = scene.create("Keep");
    engine::Object& panel = scene.create("Panel");
    engine::Object& button = scene.create("Button", &panel);
    engine::Object& after = scene.create("After");
    ProbeRef& panelProbe = panel.addComponent<ProbeRef>(journal);
    ProbeRef& buttonProbe = button.addComponent<ProbeRef>(journal);

    engine::Ref<engine::Object> panelRef = panel;
    engine::Ref<engine::Object> buttonRef = button;
    engine::Ref<ProbeRef> probeRef = panelProbe;
    // Goes through a handle of the derived type, so the conversion to a handle of the base class
    // must also keep track of the component's death.
    engine::Ref<engine::Component> baseRef = engine::Ref<ProbeRef>(buttonProbe);
    engine::Ref<engine::Object> keepRef = keep;

    // Only the root of the tree is named; the handles to the button and to its component must
    // follow it.
    scene.destroy(panel);
    EXPECT_TRUE(panelRef && buttonRef && probeRef && baseRef)
        << "nothing goes before the frame end";
    EXPECT_TRUE(panel.destroyPending());

    h.frame();
    EXPECT_FALSE(panelRef);
    EXPECT_FALSE(buttonRef);
    EXPECT_FALSE(probeRef);
    EXPECT_FALSE(baseRef);
    EXPECT_EQ(panelRef.get(), nullptr);
    EXPECT_TRUE(panelRef == nullptr);
    EXPECT_TRUE(keepRef);
    // The neighbours on both sides stay, in their old order.
    EXPECT_EQ(scene.roots(), (std::vector<engine::Object*>{&keep, &after}));
    EXPECT_EQ(scene.find("Button"), nullptr);
}

TEST_F(RefAndDestroyTest, DestroyFromAnUpdateTakesEffectAtTheEndOfThatFrame) {
    // Created before the target, so its update runs first and the target's update comes after the
    // request within the same frame.
    engine::Object& first = scene.create("First");
    engine::Object& target = scene.create("Target");
    target.addComponent<ProbeRef>(journal);
    auto& d = first.addComponent<DestroyerRef>();
    d.target = target;
    // Frame 1 passes without a request, and the journal is cleared after it, so the list below
    // holds frame 2 alone.
    d.atFrame = 2;
    engine::Ref<engine::Object> ref = target;
    h.frame();
    journal.clear();

    h.frame();
    // Its update comes after the destroyer's and still runs; so does its
    // late update.
    EXPECT_EQ(journal, (Journal{"Target.update", "Target.lateUpdate", "Target.onDisable",
                                "Target.onDestroy"}));
    EXPECT_FALSE(ref);
}

TEST_F(RefAndDestroyTest, DestroyedComponentsHearOnDisableThenOnDestroyOnce) {
    engine::Object& panel = scene.create("Panel");
    // Two probes on one object write the same lines, so the counts expected for Panel are 2 and
    // not 1.
    panel.addComponent<ProbeRef>(journal);
    panel.addComponent<ProbeRef>(journal);
    engine::Object& child = scene.create("Child", &panel);
    child.addComponent<ProbeRef>(journal);
    engine::Object& hiddenChild = scene.create("Hidden", &panel);
    hiddenChild.addComponent<ProbeRef>(journal);
    // Added first and hidden afterwards: this probe woke, so it is owed an onDestroy. The one
    // below is added to an object already hidden and did not wake.
    hiddenChild.setActive(false);
    engine::Object& neverShown = scene.create("Never", &panel);
    neverShown.setActive(false);
    neverShown.addComponent<ProbeRef>(journal);  // never awoken
    h.frame();
    journal.clear();

    scene.destroy(panel);
    scene.destroy(panel);  // twice: still once
    // The child is now due both by its own request and as part of the panel, and must still hear
    // its callbacks once.
    scene.destroy(child);
    h.frame();
    // The second frame would show callbacks that come again after the objects are gone.
    h.frame();

    EXPECT_EQ(countOf(journal, "Panel.onDisable"), 2u);
    EXPECT_EQ(countOf(journal, "Panel.onDestroy"), 2u);
    EXPECT_EQ(countOf(journal, "Child.onDisable"), 1u);
    EXPECT_EQ(countOf(journal, "Child.onDestroy"), 1u);
    EXPECT_LT(indexOf(journal, "Panel.onDisable"), indexOf(journal, "Panel.onDestroy"));
    EXPECT_LT(indexOf(journal, "Child.onDisable"), indexOf(journal, "Child.onDestroy"));
    // Hidden before: its onDisable came then; now only onDestroy.
    EXPECT_EQ(countOf(journal, "Hidden.onDisable"), 0u);
    EXPECT_EQ(countOf(journal, "Hidden.onDestroy"), 1u);
    // Never active: it never woke, so it hears nothing.
    EXPECT_EQ(countOf(journal, "Never.onDestroy"), 0u);
}

TEST_F(RefAndDestroyTest, ADestroyAskedForInOnDestroyTakesEffectAtTheSameFrameEnd) {
    engine::Object& popup = scene.create("Popup");
    engine::Object& overlay = scene.create("Overlay");
    overlay.addComponent<ProbeRef>(journal);
    popup.addComponent<ProbeRef>(journal).takeAlong = overlay;
    engine::Ref<engine::Object> overlayRef = overlay;
    // Only the popup is named here. The request for the overlay arises in the popup's onDestroy,
    // during the frame end, and the single frame below must be enough to carry out both.
    scene.destroy(popup);
    h.frame();
    EXPECT_FALSE(overlayRef);
    EXPECT_EQ(countOf(journal, "Overlay.onDestroy"), 1u);
}

TEST_F(RefAndDestroyTest, DelayedDestroyTakesEffectAtTheFirstFrameEndAfterItsDelay) {
    struct Case {
        double dt, timeScale, delay;
        // The frame count at which the handle is first seen null.
        uint64_t frame;
    };
    // The due frame is the first whose summed scaled steps reach the delay: 0.25 gives 0.5 and
    // then 0.75 against 0.6, so frame 3; 0.5 at scale 0.25 moves 0.125 per frame, so 1.0 takes 8.
    // The sum of ten 0.1 steps needs a small tolerance, and a zero or negative delay means the
    // next frame end.
    const Case cases[] = {
        {0.1, 1, 1.0, 10},  // ten steps of 0.1 sum to a hair under 1.0
        {0.25, 1, 0.6, 3},  // the frame end after the delay, not before
        {0.25, 2, 1.0, 2},  // on the scaled clock
        {0.5, 0.25, 1.0, 8}, {0.1, 1, 0.0, 1}, {0.1, 1, -2.0, 1},
    };
    for (const Case& c : cases) {
        testing_support::Harness run;
        run.scene().clock().setTimeScale(c.timeScale);
        engine::Object& o = run.scene().create("Row");
        engine::Ref<engine::Object> ref = o;
        run.scene().destroy(o, c.delay);
        uint64_t goneAt = 0;
        // The limit keeps a destruction that fails to come from looping forever; goneAt is then
        // still 0, a frame that no case expects.
        for (int i = 0; i < 40 && !goneAt; ++i) {
            run.frame(c.dt);
            if (!ref) goneAt = run.scene().frameCount();
        }
        EXPECT_EQ(goneAt, c.frame)
            << "dt " << c.dt << " scale " << c.timeScale << " delay " << c.delay;
    }
}

TEST_F(RefAndDestroyTest, ADelayCountsFromTheFrameItWasAskedIn) {
    engine::Object& list = scene.create("Liste");
    engine::Object& first = scene.create("First");
    first.setAsFirstSibling();
    auto& d = first.addComponent<DestroyerRef>();
    d.target = list;
    d.delay = 20;
    d.atFrame = 5;  // at 5 * 0.5 s = 2.5 s: gone at the frame end of 22.5 s
    engine::Ref<engine::Object> ref = list;
    // 44 frames of 0.5 s end at 22.0 s, half a second before the due time. Counted from the start
    // of the scene, 20 s would already have run out at frame 40.
    h.frames(44, 0.5);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(scene.find("Liste")) << "an object waiting for its delay is still found";
    h.frame(0.5);
    EXPECT_FALSE(ref);
}

TEST_F(RefAndDestroyTest, ADelayedDestroyWaitsWhileTheClockIsPaused) {
    engine::Object& o = scene.create("Compteur");
    engine::Ref<engine::Object> ref = o;
    scene.destroy(o, 1.0);
    // Uses up half of the delay before the pause, so the check also covers that the elapsed part
    // is kept and not counted again.
    h.frame(0.5);
    scene.clock().setTimeScale(0);
    h.runFor(30.0);
    EXPECT_TRUE(ref);
    scene.clock().setTimeScale(1);
    // 0.5 s and 0.25 s make 0.75 s of scaled time; the next step reaches 1.0 s. The 30 s spent at
    // scale zero add nothing.
    h.frame(0.25);
    EXPECT_TRUE(ref);
    h.frame(0.25);
    EXPECT_FALSE(ref);
}

TEST_F(RefAndDestroyTest, ALaterDestroyOfTheSameObjectDoesNotPostponeAnEarlierOne) {
    engine::Object& o = scene.create("Cell");
    engine::Ref<engine::Object> ref = o;
    scene.destroy(o, 0.5);
    scene.destroy(o, 10.0);
    // Two steps of 0.25 s reach the earlier of the two due times.
    h.runFor(0.5, 0.25);
    EXPECT_FALSE(ref);

    engine::Object& p = scene.create("Cell");
    engine::Ref<engine::Object> pref = p;
    // The same pair the other way round: a request without delay overtakes a long one already
    // waiting, so the earliest due time counts, whichever was asked first.
    scene.destroy(p, 10.0);
    scene.destroy(p);
    h.frame();
    EXPECT_FALSE(pref);
}

TEST(RefDeathTest, DereferencingADeadOrEmptyHandleStopsTheProgramLoudly) {
    // In this style the child process runs the test program anew instead of going on from a fork
    // of the current one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in a child process, so the scene is built inside it; the second argument
    // is matched against what that process writes to its error output.
    EXPECT_DEATH(
        {
            testing_support::Harness h;
            engine::Object& o = h.scene().create("Gone");
            engine::Ref<engine::Object> ref(o);
            h.scene().destroy(o);
            h.frame();
            (void)(*ref).name();
        },
        "destroyed or was never set");
    EXPECT_DEATH((void)*engine::Ref<engine::Object>(), "destroyed or was never set");
}

}  // namespace
