// Routines: the waits, the HTTP exchange, who owns a routine and when it stops,
// and the two coroutine rules that keep g++ 12 from miscompiling them (this
// file runs clean under AddressSanitizer and UndefinedBehaviorSanitizer).
#include "engine/core/routine.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "tests/support/harness.hpp"

namespace {

using Journal = std::vector<std::string>;

// The component that owns most routines in these tests. Its journal also takes the routines' own
// lines, so their order against its onDisable can be checked.
class Owner : public engine::Component {
  public:
    explicit Owner(Journal& journal) : journal_(journal) {}
    void note(const std::string& what) { journal_.push_back(what); }
    uint64_t frame() const { return scene().frameCount(); }

  protected:
    void onDisable() override { note("onDisable"); }

  private:
    Journal& journal_;
};

// Starts a routine from inside its own update, at a chosen frame.
class UpdateStarter : public engine::Component {
  public:
    // A function that makes the routine, because the routine has to be created at the chosen frame
    // and not when the test is set up.
    std::function<engine::Routine()> make;
    uint64_t atFrame = 1;

  protected:
    void update() override {
        // The equality makes this a single start; the object may hold the starter for many frames
        // after that.
        if (make && scene().frameCount() == atFrame) startRoutine(make());
    }
};

// Calling this creates the routine without running it: "begin" is written once startRoutine takes
// it to its first wait.
engine::Routine nextFrames(Owner& o, int count) {
    o.note("begin@" + std::to_string(o.frame()));
    for (int i = 0; i < count; ++i) {
        co_await engine::nextFrame();
        o.note("next@" + std::to_string(o.frame()));
    }
}

engine::Routine endOfFrames(Owner& o, int count) {
    for (int i = 0; i < count; ++i) {
        co_await engine::endOfFrame();
        o.note("eof@" + std::to_string(o.frame()));
    }
}

engine::Routine waitSeconds(Owner& o, double s) {
    co_await engine::seconds(s);
    o.note("done@" + std::to_string(o.frame()));
}

// The address is taken by value so that the coroutine keeps its own copy. A reference to the
// temporary built from a literal would dangle before the body first runs.
engine::Routine fetch(Owner& o, std::string url) {
    engine::HttpRequest request;
    request.url = std::move(url);
    // The request is a named local and so lives in the coroutine's frame for the whole wait.
    auto result = co_await engine::send(request);
    o.note(result.ok ? "reply " + result.text : "failed " + result.error);
}

class RoutineTest : public ::testing::Test {
  protected:
    testing_support::Harness h;
    engine::Scene& scene = h.scene();
    Journal journal;
    // The screen and its owner are made by member initialisers, so the harness, the scene and the
    // journal must stay declared above them.
    engine::Ref<engine::Object> screen = scene.create("Screen");
    engine::Ref<Owner> owner = screen->addComponent<Owner>(journal);
};

// ---- waits ----

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWaitThenOncePerFrame) {
    // The line written here carries frame 0, as no frame has run: startRoutine itself runs the
    // body up to its first co_await.
    owner->startRoutine(nextFrames(*owner, 3));
    EXPECT_EQ(journal, (Journal{"begin@0"}));
    EXPECT_EQ(owner->runningRoutines(), 1u);
    // One frame more than the routine has waits, so an extra resume would show. The routine leaves
    // the count once its body has returned.
    h.frames(4);
    EXPECT_EQ(journal, (Journal{"begin@0", "next@1", "next@2", "next@3"}));
    EXPECT_EQ(owner->runningRoutines(), 0u);
}

TEST_F(RoutineTest, StartedDuringUpdateANextFrameWaitEndsInTheFollowingFrame) {
    auto& starter = screen->addComponent<UpdateStarter>();
    // The body begins in the update step of frame 2. The routines are stepped later in that same
    // frame, and the new wait must not be taken as over there.
    starter.atFrame = 2;
    starter.make = [this] { return nextFrames(*owner, 1); };
    h.frames(4);
    EXPECT_EQ(journal, (Journal{"begin@2", "next@3"}));
}

TEST_F(RoutineTest, EndOfFrameEndsInTheSameFrameAndAgainInTheNext) {
    auto& starter = screen->addComponent<UpdateStarter>();
    starter.atFrame = 1;
    // The first wait begins during the update of frame 1 and ends with that frame. The second
    // begins while frame 1 is ending and must hold until the end of frame 2.
    starter.make = [this] { return endOfFrames(*owner, 2); };
    h.frames(3);
    EXPECT_EQ(journal, (Journal{"eof@1", "eof@2"}));
}

TEST_F(RoutineTest, SecondsEndAtTheFirstFrameThatReachesThemOnTheScaledClock) {
    struct Case {
        double start, dt, timeScale, wait;
        uint64_t frame;
    };
    // The expected frame is the first at which the scaled time since the start of the wait reaches
    // it. From 30, steps of 0.25 come to 30.5 and then 30.75 against a due time of 30.6, so frame
    // 3; at scale 0.5 a step of 0.1 counts 0.05, so 0.3 takes 6 frames.
    const Case cases[] = {
        {0, 0.1, 1, 1.0, 10},          // ten steps of 0.1 sum to a hair under 1.0
        {0, 1.0 / 60.0, 1, 2.0, 120},  // and 120 steps of 1/60 to a hair under 2.0
        {30, 0.25, 1, 0.6, 3},         // between two frames: the later one
        {0, 0.25, 2, 1.0, 2},          // the scaled clock runs twice as fast
        {0, 0.1, 0.5, 0.3, 6},         // and here half as fast
        {0, 0.1, 1, 0.0, 1},           // no wait at all is still the next frame
        {0, 0.1, 1, -1.0, 1},
    };
    for (const Case& c : cases) {
        testing_support::Harness run;
        run.scene().clock().setTime(c.start);  // a wait counts from when it began
        run.scene().clock().setTimeScale(c.timeScale);
        Journal seen;
        Owner& o = run.scene().create("O").addComponent<Owner>(seen);
        o.startRoutine(waitSeconds(o, c.wait));
        // Runs two frames past the expected one, so a wait that ends a little late is reported
        // with its real frame number, and one that ends twice shows two lines.
        run.frames(static_cast<int>(c.frame) + 2, c.dt);
        EXPECT_EQ(seen, (Journal{"done@" + std::to_string(c.frame)}))
            << "dt " << c.dt << " scale " << c.timeScale << " wait " << c.wait;
    }
}

TEST_F(RoutineTest, TimeScaleZeroFreezesTheClockAndEverySecondsWait) {
    h.frames(6, 0.5);
    ASSERT_DOUBLE_EQ(h.time(), 3.0);
    // Begins at 3.0 on the scaled clock, so it is due at 4.0 however much real time passes.
    owner->startRoutine(waitSeconds(*owner, 1.0));
    scene.clock().setTimeScale(0);
    // Twenty frames of 0.5 s: the unscaled clock goes from 3.0 to 13.0 while the scaled one stands
    // still.
    h.runFor(10.0, 0.5);
    EXPECT_DOUBLE_EQ(h.time(), 3.0);
    EXPECT_DOUBLE_EQ(scene.clock().deltaTime(), 0.0);
    EXPECT_DOUBLE_EQ(scene.clock().unscaledTime(), 13.0);
    EXPECT_TRUE(journal.empty());

    scene.clock().setTimeScale(1);
    // Reaches 3.5, which is still short; the next frame reaches 4.0. The count is then 6 + 20 + 2
    // = 28, as frozen frames are counted too.
    h.frame(0.5);
    EXPECT_TRUE(journal.empty());
    h.frame(0.5);
    EXPECT_EQ(journal, (Journal{"done@28"}));
}

// ---- exchanges ----

engine::Routine sendThree(Owner& o) {
    // The method is left at its default, which the test below reads back as Post.
    engine::HttpRequest post;
    post.url = "http://jeu.test/connexion/login?login=a%20b";
    auto first = co_await engine::send(post);
    o.note(first.text);

    engine::HttpRequest get;
    get.method = engine::HttpMethod::Get;
    get.url = "http://jeu.test/liste?id=p";
    auto second = co_await engine::send(get);
    o.note(second.text);

    engine::HttpRequest form;
    form.url = "http://jeu.test/resultat";
    // The values hold a space, an ampersand and a letter outside ASCII, so the encoding of the
    // body can be checked.
    form.form = {{"survivants", "3 & 4"}, {"puissance", "é"}};
    auto third = co_await engine::send(form);
    o.note(third.ok ? third.text : "failed: " + third.error);
}

TEST_F(RoutineTest, SendRecordsEachRequestAndResumesWithItsResult) {
    engine::Object& holder = scene.create("Canvas");
    // Puts the screen under a parent, so that the owner recorded with the request has to be the
    // full path and not just the object's name.
    screen->setParent(&holder);
    // Moves the first request away from frame 0, so the recorded frames 2, 3 and 4 cannot be
    // mistaken for an index or a default.
    h.frames(2);
    // The scripted address is shorter than the one requested, so an answer is matched on part of
    // the address and the query need not be repeated.
    h.transport.on("http://jeu.test/connexion", "{\"login\":1}");
    h.transport.on("http://jeu.test/liste", "[]");
    h.transport.onFail("http://jeu.test/resultat", "HTTP/1.1 500 Internal Server Error");
    owner->startRoutine(sendThree(*owner));
    h.frames(4);

    EXPECT_EQ(journal,
              (Journal{"{\"login\":1}", "[]", "failed: HTTP/1.1 500 Internal Server Error"}));
    const auto& sent = h.transport.requests();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].method, engine::HttpMethod::Post);
    EXPECT_EQ(sent[0].url, "http://jeu.test/connexion/login?login=a%20b");
    EXPECT_EQ(sent[0].body, "");
    EXPECT_EQ(sent[0].frame, 2u);
    EXPECT_EQ(sent[0].owner, "Canvas/Screen");
    EXPECT_EQ(sent[1].method, engine::HttpMethod::Get);
    EXPECT_EQ(sent[1].frame, 3u) << "each reply arrives in the frame after its request";
    // The ampersand inside the value becomes %26 and stays distinct from the one that joins the
    // two pairs; the accented letter gives two escapes because it is two bytes in UTF-8.
    EXPECT_EQ(sent[2].body, "survivants=3%20%26%204&puissance=%C3%A9");
    EXPECT_EQ(sent[2].frame, 4u);
}

TEST_F(RoutineTest, AHeldReplyResumesTheRoutineInTheFrameAfterItsRelease) {
    owner->startRoutine(fetch(*owner, "http://jeu.test/globals?id=p"));
    // No answer is scripted for this address, so the exchange stays open and the routine has to
    // sleep through an arbitrary number of frames.
    h.frames(30);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(h.transport.inFlight(), 1u);
    // Called between two frames: the reply is stored at this point and handed to the routine by
    // the next frame.
    ASSERT_TRUE(h.transport.reply("http://jeu.test/globals", "{}"));
    EXPECT_TRUE(journal.empty()) << "nothing is delivered outside a frame";
    h.frame();
    EXPECT_EQ(journal, (Journal{"reply {}"}));
    EXPECT_EQ(h.transport.inFlight(), 0u);
}

TEST_F(RoutineTest, SeveralExchangesInFlightEachGetTheirOwnReplyInArrivalOrder) {
    // A journal of its own for the second owner, so a reply that reaches the wrong component lands
    // in the wrong list.
    Journal otherJournal;
    Owner& other = scene.create("Other").addComponent<Owner>(otherJournal);
    owner->startRoutine(fetch(*owner, "http://jeu.test/a"));
    owner->startRoutine(fetch(*owner, "http://jeu.test/b"));
    other.startRoutine(fetch(other, "http://jeu.test/c"));
    EXPECT_EQ(h.transport.inFlight(), 3u);

    // The requests went out as a, b, c and are answered as b, c, a, one per frame, so matching
    // replies to requests by position would fail.
    h.transport.reply("http://jeu.test/b", "B");
    h.frame();
    h.transport.fail("http://jeu.test/c", "Couldn't connect to server");
    h.frame();
    h.transport.reply("http://jeu.test/a", "A");
    h.frame();
    EXPECT_EQ(journal, (Journal{"reply B", "reply A"}));
    EXPECT_EQ(otherJournal, (Journal{"failed Couldn't connect to server"}));
    EXPECT_EQ(owner->runningRoutines() + other.runningRoutines(), 0u);
}

// ---- ownership ----

class Hider : public engine::Component {
  public:
    engine::Ref<engine::Object> target;
    uint64_t atFrame = 0;

  protected:
    void update() override {
        // Acts in the update step, which lies between the arrival of a reply and the stepping of
        // the routines in the same frame.
        if (target && scene().frameCount() == atFrame) target->setActive(false);
    }
};

TEST_F(RoutineTest, AReplyIsDroppedWhenItsOwnerLeavesTheActiveHierarchyFirst) {
    // The ways in which a waiting routine can lose its owner, or be stopped by it, before the
    // reply reaches the body.
    enum class Way { HideOwner, HideAncestor, HideDuringTheReplysFrame, Destroy, StopAll };
    const std::pair<Way, const char*> ways[] = {
        {Way::HideOwner, "owner hidden"},
        {Way::HideAncestor, "an ancestor hidden"},
        {Way::HideDuringTheReplysFrame, "hidden by an update of the reply's frame"},
        {Way::Destroy, "owner destroyed"},
        {Way::StopAll, "stopAllRoutines"},
    };
    for (const auto& [way, name] : ways) {
        testing_support::Harness run;
        Journal seen;
        engine::Object& parent = run.scene().create("Parent");
        engine::Object& obj = run.scene().create("Popup", &parent);
        Owner& o = obj.addComponent<Owner>(seen);
        // Frame 1 runs before the request is made, so the frame run after the switch is frame 2
        // and the reply comes in with frame 3.
        run.frame();
        o.startRoutine(fetch(o, "http://jeu.test/profil"));
        switch (way) {
            case Way::HideOwner:
                obj.setActive(false);
                break;
            case Way::HideAncestor:
                parent.setActive(false);
                break;
            case Way::Destroy:
                run.scene().destroy(obj);
                break;
            case Way::StopAll:
                o.stopAllRoutines();
                break;
            case Way::HideDuringTheReplysFrame: {
                // An earlier update of frame 3 hides it: the reply is already
                // in, but the routine step comes after the updates.
                engine::Object& first = run.scene().create("First");
                // First place among the roots makes the hider update before the popup's tree.
                first.setAsFirstSibling();
                auto& hider = first.addComponent<Hider>();
                hider.target = obj;
                // The hider is created between frames 1 and 2, so it already updates in frame 2
                // and must let that one pass.
                hider.atFrame = 3;
                break;
            }
        }
        run.frame();                    // a destruction takes effect at its end
        // The empty address matches whichever request is waiting.
        run.transport.reply("", "{}");  // delivered at the start of frame 3
        run.frames(3);
        EXPECT_EQ(run.transport.requests().size(), 1u) << "the request itself was sent: " << name;
        EXPECT_EQ(run.scene().routineCount(), 0u);
        // stopAllRoutines leaves the object shown, so nothing is written. The other four take the
        // owner out of the active hierarchy, which gives one onDisable, and a resumed body would
        // add a line after it.
        const Journal expected = way == Way::StopAll ? Journal{} : Journal{"onDisable"};
        EXPECT_EQ(seen, expected) << "never resumed: " << name;
    }
}

// A popup that another component fills: its fetch writes into the popup.
class Filled : public engine::Component {
  public:
    std::string text;
    // The coroutine keeps the component's address and not its life: a resume after the popup's
    // destruction would write text through a dangling this. The code that starts it therefore has
    // to tie it to the popup as its target.
    engine::Routine fill(std::string url) {
        engine::HttpRequest request;
        request.url = std::move(url);
        auto result = co_await engine::send(request);
        text = result.text;
    }
};

// The same writing, from free functions: one holding a plain pointer, one
// taking the popup by reference first.
engine::Routine fillThrough(Filled* popup, std::string url) {
    // Nothing here checks the pointer after the wait. The function relies on being stopped
    // together with the popup, which holds when the popup is passed to startRoutine as the target.
    engine::HttpRequest request;
    request.url = std::move(url);
    auto result = co_await engine::send(request);
    popup->text = result.text;
}
// With the component as the first parameter, by reference, the routine is tied to it without a
// target being named; the test starts this one with the routine alone.
engine::Routine fillByReference(Filled& popup, std::string url) {
    engine::HttpRequest request;
    request.url = std::move(url);
    auto result = co_await engine::send(request);
    popup.text = result.text;
}

TEST_F(RoutineTest, ARoutineThatFillsAnotherComponentStopsOnceThatOneIsDestroyed) {
    // Under the sanitizers a resumed routine would write into freed memory.
    enum class Start { MemberWithTarget, PointerWithTarget, ReferenceFirst };
    // Three ways to start the same work, which must behave alike for a popup that is destroyed and
    // for one that is merely hidden.
    const std::pair<Start, const char*> starts[] = {{Start::MemberWithTarget, "member, with its target"},
                                                    {Start::PointerWithTarget, "pointer, with its target"},
                                                    {Start::ReferenceFirst, "reference first"}};
    for (const auto& [start, name] : starts) {
        for (bool destroy : {false, true}) {
            SCOPED_TRACE(std::string(name) + (destroy ? ", destroyed" : ", hidden"));
            testing_support::Harness run;
            Journal seen;
            Owner& o = run.scene().create("Opener").addComponent<Owner>(seen);
            engine::Object& popupObject = run.scene().create("Popup");
            Filled& popup = popupObject.addComponent<Filled>();
            // Lets the checks at the end ask whether the popup still exists before they read from
            // it.
            engine::Ref<Filled> ref(popup);
            run.frame();
            switch (start) {
                case Start::MemberWithTarget:
                    // The opener owns the routine and the popup is its target: the end of either
                    // one stops it.
                    o.startRoutine(popup.fill("http://jeu.test/a"), popup);
                    break;
                case Start::PointerWithTarget:
                    o.startRoutine(fillThrough(&popup, "http://jeu.test/a"), popup);
                    break;
                case Start::ReferenceFirst:
                    o.startRoutine(fillByReference(popup, "http://jeu.test/a"));
                    break;
            }
            if (destroy)
                run.scene().destroy(popupObject);
            else
                popupObject.setActive(false);
            // The destruction takes effect at the end of this frame, before a reply has been
            // given.
            run.frame();
            // Hiding the popup leaves the routine running, since its owner is the opener, which is
            // still shown. Hiding stops a routine through its owner; a target stops it by being
            // destroyed.
            EXPECT_EQ(o.runningRoutines(), destroy ? 0u : 1u) << "stopped with the popup, not before";
            run.transport.reply("", "{}");
            run.frames(2);
            EXPECT_EQ(run.scene().routineCount(), 0u);
            EXPECT_EQ(o.runningRoutines(), 0u);
            // Hidden, the popup is still filled: the routine is the opener's.
            if (!destroy) {
                // Read only when the popup was hidden, because dereferencing the handle of a
                // destroyed component ends the program.
                EXPECT_EQ(ref->text, "{}");
            }
            EXPECT_EQ(static_cast<bool>(ref), !destroy);
        }
    }
}

// A transport with a queue: it takes back what the scene withdraws.
struct QueuingTransport : engine::ScriptedTransport {
    std::vector<Id> withdrawn;
    // Writes down the id and leaves the base class's own list of requests as it is, so a test can
    // compare the two.
    bool withdraw(Id id) override {
        withdrawn.push_back(id);
        return true;
    }
};

TEST_F(RoutineTest, AStoppedFillRoutineWithdrawsItsWaitingExchangeAndNoOtherDoes) {
    enum class Stop { TargetDestroyed, OwnerHidden, AfterItsReply };
    const struct {
        // Chooses between startFillRoutine and startRoutine, the one difference between the two
        // groups of cases.
        bool onlyFills;
        Stop stop;
        // Whether the transport must be asked to take the exchange back. An action's request stays
        // with the transport even though nobody waits for its reply, as it may change something at
        // the other end; a fill's request serves the popup alone.
        bool withdrawn;
        const char* name;
    } cases[] = {
        {true, Stop::TargetDestroyed, true, "fill, its popup destroyed"},
        {true, Stop::OwnerHidden, true, "fill, its opener hidden"},
        {true, Stop::AfterItsReply, false, "fill, stopped once its reply came"},
        {false, Stop::TargetDestroyed, false, "action, its panel destroyed"},
        {false, Stop::OwnerHidden, false, "action, its opener hidden"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::Harness run;
        QueuingTransport queue;
        // Set before a routine starts, so that the request goes to this queue and not to the
        // harness's own transport.
        run.scene().mutableServices().transport = &queue;
        Journal seen;
        engine::Object& opener = run.scene().create("Opener");
        Owner& o = opener.addComponent<Owner>(seen);
        engine::Object& popupObject = run.scene().create("Popup");
        Filled& popup = popupObject.addComponent<Filled>();
        run.frame();
        // The fill waits a frame after its reply, so that it can be stopped then.
        auto routine = [](Filled& p, std::string url) -> engine::Routine {
            // The lambda has no captures: it is a temporary that is gone after this statement,
            // while the coroutine lives on. What the body needs comes in as parameters, which are
            // kept in its frame.
            engine::HttpRequest request;
            request.url = std::move(url);
            auto result = co_await engine::send(request);
            p.text = result.text;
            co_await engine::nextFrame();
        }(popup, "http://jeu.test/a");
        if (c.onlyFills)
            o.startFillRoutine(std::move(routine), popup);
        else
            o.startRoutine(std::move(routine), popup);
        ASSERT_EQ(queue.requests().size(), 1u);
        // Copied as the id to look for in the list of withdrawn exchanges.
        const engine::HttpTransport::Id id = queue.requests()[0].id;
        if (c.stop == Stop::AfterItsReply) {
            queue.reply("", "{}");
            run.frame();
            // Proves that the body went past its exchange, so from here on there is nothing left
            // to withdraw.
            ASSERT_EQ(popup.text, "{}");
        }
        if (c.stop == Stop::OwnerHidden)
            opener.setActive(false);
        else
            run.scene().destroy(popupObject);
        run.frame();
        EXPECT_EQ(run.scene().routineCount(), 0u);
        // The whole list is compared, so a second withdrawal of the same exchange would fail as
        // well.
        EXPECT_EQ(queue.withdrawn, c.withdrawn ? std::vector<engine::HttpTransport::Id>{id}
                                               : std::vector<engine::HttpTransport::Id>{});
        // The queue is declared after the harness and is destroyed before it, so the scene gets
        // its former transport back and is not left pointing at a dead one.
        run.scene().mutableServices().transport = &run.transport;
    }
}

TEST_F(RoutineTest, AStoppedRoutineStaysStoppedWhenItsOwnerIsShownAgain) {
    owner->startRoutine(fetch(*owner, "http://jeu.test/membres?id=1"));
    // Stops the routine for good at this point; being hidden is not a pause.
    screen->setActive(false);
    // The exchange is still answered although its routine is gone, and the reply must neither be
    // kept for later nor go to the next routine.
    h.transport.reply("http://jeu.test/membres?id=1", "old");
    h.frame();
    screen->setActive(true);
    h.frames(3);
    EXPECT_EQ(journal, (Journal{"onDisable"}));

    // The owner's next fetch works as any other.
    owner->startRoutine(fetch(*owner, "http://jeu.test/membres?id=2"));
    h.transport.reply("http://jeu.test/membres?id=2", "new");
    h.frame();
    // The second fetch gets its own reply, and the "old" one does not turn up before it.
    EXPECT_EQ(journal, (Journal{"onDisable", "reply new"}));
}

engine::Routine applyThenHide(Owner& o) {
    engine::HttpRequest request;
    request.url = "http://jeu.test/fermer";
    auto result = co_await engine::send(request);
    o.note("applied " + result.text);
    // Runs onDisable inside the call and stops this very routine while its body is executing. The
    // coroutine's frame has to survive until the body reaches its next co_await, or the lines
    // below would read a freed frame.
    o.object().setActive(false);
    o.note("still in the step");
    engine::HttpRequest again;
    again.url = "http://jeu.test/encore";
    // The stop takes hold here, before the request is passed on, so this exchange must not appear
    // among the sent ones.
    auto never = co_await engine::send(again);
    o.note("resumed after hiding: " + never.text);
}

engine::Routine hideAtOnce(Owner& o) {
    // Here the owner goes inactive while startRoutine is still running the first step, before the
    // routine has had a wait.
    o.object().setActive(false);
    o.note("first step ends");
    co_await engine::nextFrame();
    o.note("resumed after hiding");
}

TEST_F(RoutineTest, ARoutineThatHidesItsOwnObjectFinishesItsStepThenStops) {
    owner->startRoutine(applyThenHide(*owner));
    owner->startRoutine(nextFrames(*owner, 5));  // a sibling routine stops as well
    h.transport.reply("", "ok");
    h.frame();
    // The sibling's "begin@0" comes first because it is written at its start, while the first
    // routine writes nothing before its reply. There is no "next@1": the sibling was stopped
    // before its turn in this frame.
    EXPECT_EQ(journal, (Journal{"begin@0", "applied ok", "onDisable", "still in the step"}));
    EXPECT_EQ(h.transport.urls(), (std::vector<std::string>{"http://jeu.test/fermer"}))
        << "its next request is never sent";
    EXPECT_EQ(scene.routineCount(), 0u);

    screen->setActive(true);
    h.frames(3);
    // Showing the screen again must add nothing, neither from the hidden routine nor from its
    // sibling.
    EXPECT_EQ(journal.size(), 4u);
}

TEST_F(RoutineTest, ARoutineThatHidesItsObjectBeforeItsFirstWaitStopsThere) {
    owner->startRoutine(hideAtOnce(*owner));
    // Both lines are written before startRoutine returns, with the callback nested inside the step
    // that caused it.
    EXPECT_EQ(journal, (Journal{"onDisable", "first step ends"}));
    screen->setActive(true);
    h.frames(3);
    EXPECT_EQ(journal, (Journal{"onDisable", "first step ends"}));
}

TEST_F(RoutineTest, ARoutineCannotStartOnAnInactiveObject) {
    screen->setActive(false);
    // Drops the onDisable caused by hiding the screen, so an empty journal means that not even
    // "begin" was written.
    journal.clear();
    owner->startRoutine(nextFrames(*owner, 1));
    h.frames(2);
    EXPECT_TRUE(journal.empty()) << "its body never runs";
    EXPECT_TRUE(h.log.contains("routine not started: Screen is not active; show it (setActive(true)) before "
                               "starting its routine, or start the routine on an owner that is shown "
                               "(owner.startRoutine(routine, target))"));
}

engine::Routine throwAfterAFrame(Owner& o, bool standard) {
    co_await engine::nextFrame();
    o.note("about to throw");
    if (standard) throw std::runtime_error("index hors limites");
    // Not derived from std::exception, so it has no message to log; the handler has to catch it
    // all the same.
    throw 42;
}

engine::Routine throwAtOnce(Owner& o) {
    o.note("first step");
    throw std::out_of_range("colonie inconnue");
    // Not reached, but it makes this function a coroutine. Without it the throw would leave the
    // plain call itself, before startRoutine had a routine to guard.
    co_return;
}

TEST_F(RoutineTest, ARoutineThatThrowsIsLoggedAndEndsAlone) {
    // The exception comes up in the first step, which runs inside startRoutine, and must not pass
    // through to the code that starts the routine.
    EXPECT_NO_THROW(owner->startRoutine(throwAtOnce(*owner)));
    owner->startRoutine(throwAfterAFrame(*owner, true));
    owner->startRoutine(throwAfterAFrame(*owner, false));
    // A routine on the same owner that has to go on for three frames after its neighbours have
    // failed.
    owner->startRoutine(nextFrames(*owner, 3));
    EXPECT_NO_THROW(h.frames(4));
    EXPECT_EQ(journal, (Journal{"first step", "begin@0", "about to throw", "about to throw",
                                "next@1", "next@2", "next@3"}));
    // One line per failure, in the order they happened: the first at the start, the other two in
    // frame 1 in the order the routines were started.
    ASSERT_EQ(h.log.lines().size(), 3u);
    for (const auto& line : h.log.lines()) EXPECT_EQ(line.level, engine::LogLevel::Error);
    EXPECT_EQ(h.log.lines()[0].text, "routine ended by an exception: colonie inconnue");
    EXPECT_EQ(h.log.lines()[1].text, "routine ended by an exception: index hors limites");
    EXPECT_EQ(h.log.lines()[2].text, "routine ended by an exception");
    EXPECT_EQ(owner->runningRoutines(), 0u);
}

// ---- the g++ 12 rules ----

static_assert(std::is_trivially_destructible_v<engine::NextFrameAwaiter>);
// The awaiters must own nothing, so that it makes no difference whether or how often one is
// destroyed with the coroutine's frame. A string or vector added as a member would make these
// checks fail at compile time.
static_assert(std::is_trivially_destructible_v<engine::EndOfFrameAwaiter>);
static_assert(std::is_trivially_destructible_v<engine::SecondsAwaiter>);
// The awaiter cannot hold the request or the result by value, since their strings need a
// destructor; they have to live outside it.
static_assert(std::is_trivially_destructible_v<engine::SendAwaiter>);

// Locals that own heap memory live across every kind of wait; the sanitizers
// catch a frame that is destroyed twice, too early, or not at all.
engine::Routine heavyLocals(Owner& o) {
    // 500 characters are far beyond what a string stores inside itself, so this local owns heap
    // memory and a wrongly handled frame can be noticed.
    std::string big(500, 'x');
    std::vector<std::string> names{"Cauris", "Or", "Fer"};
    engine::Ref<engine::Object> self = o.object();
    co_await engine::nextFrame();
    // Changes the vector after a resume, which may move its contents to new memory, so the frame
    // must hold the live object and not a stale copy.
    names.push_back(big);
    co_await engine::endOfFrame();
    co_await engine::seconds(0.05);
    engine::HttpRequest request;
    // The last name is the long string just added, so the address ends in three of its characters.
    // This shows that its contents came through the waits.
    request.url = "http://jeu.test/" + names.back().substr(0, 3);
    request.form = {{"k", big}};
    auto result = co_await engine::send(request);
    std::string kept = std::move(result.text);
    co_await engine::nextFrame();
    // Reads a local from before the first wait, one from after the exchange and the handle, so
    // damage to one of them changes the line.
    o.note(std::to_string(kept.size()) + " " + names[0] + " " + (self ? "self" : "gone"));
}

// The same locals, parked at one kind of wait until the test stops the routine.
engine::Routine parkedWithLocals(Owner& o, engine::WaitKind at) {
    std::string big(500, 'y');
    std::vector<std::string> names{"Cauris", big};
    engine::HttpRequest request;
    request.url = "http://jeu.test/attente";
    request.form = {{"k", big}};
    switch (at) {
        case engine::WaitKind::NextFrame:
            co_await engine::nextFrame();
            break;
        case engine::WaitKind::EndOfFrame:
            co_await engine::endOfFrame();
            break;
        case engine::WaitKind::Seconds:
            // Longer than the test runs after parking the routine, so the wait cannot end by
            // itself.
            co_await engine::seconds(60);
            break;
        case engine::WaitKind::Exchange: {
            auto result = co_await engine::send(request);
            names.push_back(std::move(result.text));
            break;
        }
        case engine::WaitKind::None:
            // No wait at all: the body goes straight on to its last line.
            break;
    }
    // Written only if the body goes on past the chosen wait, which the test takes as a failure.
    o.note("resumed " + names[0]);
}

TEST_F(RoutineTest, FramesWithOwningLocalsSurviveEveryWait) {
    // Answers any address, building the reply from the recorded request. The long text gives the
    // result heap memory of its own to move out of the exchange.
    h.transport.onCall("", [](const engine::ScriptedTransport::Record& r) {
        return engine::HttpResult{true, std::string(2000, 'r') + r.url, "", 200};
    });
    owner->startRoutine(heavyLocals(*owner));
    h.frames(8);
    // 2019 is the 2000 filler characters plus the 19 of the requested address.
    EXPECT_EQ(journal, (Journal{"2019 Cauris self"}));
}

TEST_F(RoutineTest, FramesWithOwningLocalsGoCleanlyWhenStoppedAtAnyWait) {
    // Hidden while parked at each kind of wait.
    for (auto at : {engine::WaitKind::NextFrame, engine::WaitKind::EndOfFrame,
                    engine::WaitKind::Seconds, engine::WaitKind::Exchange}) {
        engine::Object& a = scene.create("Hidden");
        Owner& hidden = a.addComponent<Owner>(journal);
        hidden.startRoutine(parkedWithLocals(hidden, at));
        EXPECT_EQ(hidden.runningRoutines(), 1u);
        // Stops the routine at once, between two frames, so its frame and locals are destroyed
        // while it is suspended at the given wait.
        a.setActive(false);
        // A reply that finds its routine already gone; for the kinds of wait without an exchange
        // there is nothing to answer.
        h.transport.reply("", "late");
        h.frames(2);
        scene.destroy(a);
        h.frame();
    }
    // Destroyed while parked: started and destroyed in one update, so the
    // routine is suspended when the destruction takes effect at frame end.
    for (auto at :
         {engine::WaitKind::NextFrame, engine::WaitKind::Seconds, engine::WaitKind::Exchange}) {
        // The end-of-frame kind is absent from this loop: such a wait, begun in an update, ends
        // within the same frame.
        engine::Object& b = scene.create("Destroyed");
        Owner& destroyed = b.addComponent<Owner>(journal);
        auto& starter = b.addComponent<UpdateStarter>();
        // Earlier rounds have used up frames, so the start is set relative to the count and falls
        // in the very next one.
        starter.atFrame = scene.frameCount() + 1;
        // The destruction is asked for first and takes effect at the frame end, so the object is
        // still active and may start the routine. The references captured here are good for this
        // one call, since the equality on the frame rules out another.
        starter.make = [&destroyed, &b, at] {
            destroyed.scene().destroy(b);
            return parkedWithLocals(destroyed, at);
        };
        h.frame();
        // A path also finds hidden objects, so a null answer means that the object is really gone.
        EXPECT_FALSE(scene.findPath("Destroyed"));
        h.transport.reply("", "late");
        h.frames(2);
    }
    EXPECT_EQ(scene.routineCount(), 0u);
    // Four owners hidden and three destroyed give seven onDisable lines, and a resumed body would
    // add a line of its own.
    EXPECT_EQ(journal, (Journal(7, "onDisable"))) << "none was resumed";
}

TEST_F(RoutineTest, ASceneGoesWithItsSuspendedRoutines) {
    // Held by a pointer so that the test can end the scene at a chosen moment, while the journal
    // is still there to be checked.
    auto run = std::make_unique<testing_support::Harness>();
    Journal seen;
    Owner& o = run->scene().create("O").addComponent<Owner>(seen);
    o.startRoutine(heavyLocals(o));
    o.startRoutine(fetch(o, "http://jeu.test/held"));
    // No replies are scripted, so both routines are still suspended after these frames: one on its
    // held request, the other within its series of waits.
    run->frames(3);
    EXPECT_EQ(run->scene().routineCount(), 2u);
    // Destroys the scene with two suspended frames in it, and their strings, vectors and handles
    // must be released along with it.
    run.reset();
    // Going down with the scene is neither a resume nor a hiding: no line from the bodies and no
    // onDisable from the owner.
    EXPECT_TRUE(seen.empty());
}

}  // namespace
