// Delayed calls and routines: game and real time, waits, cancelling, owners and errors.
#include "engine/scheduler.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "test_runtime.h"

using engine::CallHandle;
using engine::Routine;
using engine::TimeKind;

namespace {

// Each test frame lasts one fixed step. The expected frame numbers below rest on 0.02 seconds a
// step, so 0.1 seconds is five frames.
constexpr float kStep = engine::Time::kFixedDeltaTime;

// An empty component that serves as a routine's owner.
class Holder : public engine::Component {
    ENGINE_COMPONENT(Holder)
};

// Passed by value, so it lives in the routine's frame: sets the flag when the frame goes,
// whether the routine finished, was dropped, or never ran.
struct FrameGuard {
    bool* destroyed;
    explicit FrameGuard(bool* flag) : destroyed(flag) {}
    // Clears the source so that a single guard holds the flag. Without this, the temporary passed
    // to a routine would set the flag as it died, while the routine's frame was still alive.
    FrameGuard(FrameGuard&& o) noexcept : destroyed(o.destroyed) { o.destroyed = nullptr; }
    ~FrameGuard() {
        if (destroyed) *destroyed = true;
    }
};

// Goes through the kinds of wait in turn and notes the frame on which each one ends. The frame
// keeps the raw pointers, so what they point at must outlive the routine.
Routine Waits(engine::Runtime* rt, std::vector<std::string>* out, const bool* ready) {
    auto at = [rt] { return "@" + std::to_string(rt->GetTime().frameCount); };
    out->push_back("begin" + at());
    co_await engine::NextFrame();
    out->push_back("next" + at());
    co_await engine::WaitSeconds(0.1f);
    out->push_back("seconds" + at());
    // This predicate captures just a pointer, so it can be written in place; one that owns
    // something is named first, as in WaitsOnSharedFlag.
    co_await engine::WaitUntil([ready] { return *ready; });
    out->push_back("until" + at());
    co_await engine::WaitFixedStep();
    out->push_back("fixed" + at() + (rt->GetTime().inFixedStep ? " in step" : ""));
}

// The guard needs no name: a coroutine moves its parameters into its frame, named or not. The
// after flag is set only if the routine is resumed once its wait is over.
Routine WaitThenMark(float seconds, FrameGuard, bool* after) {
    co_await engine::WaitSeconds(seconds);
    *after = true;
}

Routine CancelsItself(engine::Scheduler* s, const CallHandle* self, FrameGuard, bool* after) {
    co_await engine::NextFrame();
    // Cancel is called while this routine's own code is running, so control comes back here and
    // goes on to the next wait. The routine must not return from that one.
    s->Cancel(*self);
    co_await engine::NextFrame();
    *after = true;
}

Routine ThrowsAfterAFrame(FrameGuard) {
    co_await engine::NextFrame();
    throw std::runtime_error("routine boom");
}

Routine ThrowsAtOnce() {
    throw std::runtime_error("early boom");
    // Never reached, but it makes this function a coroutine. Without it the throw would leave the
    // call itself, before Start had a routine to run.
    co_return;
}

struct SchedulerTest : ::testing::Test {
    testing_support::TestRun run{PINFALL_FIXTURES_DIR};
    // Refers into the run, so it has to be declared after it, and it must not be used once a test
    // has ended the session.
    engine::Scheduler& s = run->GetScheduler();
    long Frame() { return run->GetTime().frameCount; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) run->Frame(kStep);
    }
};

// ---- delays ---------------------------------------------------------------------------------

struct ScaleCase {
    float timeScale;
    long gameFrame;  // -1: never within the run
    long realFrame;
};

class DelayUnderTimeScale : public SchedulerTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(DelayUnderTimeScale, GameDelaysFollowTheGameSpeedRealOnesDoNot) {
    const ScaleCase c = GetParam();
    run->GetTime().timeScale = c.timeScale;
    // -1 is also the table's value for "never", so a delay that does not fire compares equal.
    long gameAt = -1, realAt = -1;
    s.Delay(0.1f, [&] { gameAt = Frame(); });
    s.Delay(
        0.1f, [&] { realAt = Frame(); }, TimeKind::Real);
    Frames(40);
    EXPECT_EQ(gameAt, c.gameFrame);
    EXPECT_EQ(realAt, c.realFrame);
}

// At half speed a frame adds 0.01 seconds of game time, so 0.1 seconds takes ten frames; at zero
// speed game time stands still. The real delay lands on frame 5 in all three cases.
INSTANTIATE_TEST_SUITE_P(Scales, DelayUnderTimeScale,
                         ::testing::Values(ScaleCase{1.0f, 5, 5}, ScaleCase{0.5f, 10, 5},
                                           ScaleCase{0.0f, -1, 5}));

TEST_F(SchedulerTest, DelayMadeInsideACallbackWaitsForTheNextFrame) {
    std::vector<long> fired;
    s.Delay(0, [&] {
        fired.push_back(Frame());
        // If this ran in the same pass, a callback that keeps arming a zero delay would never let
        // the frame end.
        s.Delay(0, [&] { fired.push_back(Frame()); });
    });
    Frames(3);
    EXPECT_EQ(fired, (std::vector<long>{1, 2}));
    EXPECT_EQ(s.Count(), 0u);
}

TEST_F(SchedulerTest, RepeatKeepsItsPhaseAndStopsWhenItCancelsItself) {
    std::vector<long> fired;
    // Declared before the call because the callback captures it by reference; it is assigned well
    // before the first firing on frame 5.
    CallHandle h;
    h = s.Repeat(0.1f, [&] {
        fired.push_back(Frame());
        if (fired.size() == 3) s.Cancel(h);
    });
    Frames(30);
    // The third firing cancels the repeat, so frames 20, 25 and 30 add nothing.
    EXPECT_EQ(fired, (std::vector<long>{5, 10, 15}));
    EXPECT_FALSE(s.Running(h));
}

// All three entries fall due on frame 1, and the first one added cancels the other two before the
// pass gets to them.
TEST_F(SchedulerTest, CallbackCancellingALaterEntryInTheSamePassStopsIt) {
    bool laterFired = false, destroyed = false, after = false;
    CallHandle routine;
    CallHandle later;
    s.Delay(0.02f, [&] {
        s.Cancel(later);
        s.Cancel(routine);
        EXPECT_TRUE(destroyed);  // not running, so its frame goes at once
    });
    later = s.Delay(0.02f, [&] { laterFired = true; });
    routine = s.Start(WaitThenMark(0.02f, FrameGuard(&destroyed), &after));
    Frames(3);
    EXPECT_FALSE(laterFired);
    EXPECT_FALSE(after);
    EXPECT_EQ(s.Count(), 0u);
}

TEST_F(SchedulerTest, DelayWithAnOwnerIsDroppedWhenTheOwnerIsDestroyed) {
    engine::GameObject* g = run->CreateObject("Owner");
    bool fired = false, kept = false;
    s.Delay(
        0.1f, [&] { fired = true; }, TimeKind::Game, g);
    s.Delay(0.1f, [&] { kept = true; });
    run->Frame(kStep);
    run->Destroy(g);
    Frames(10);
    EXPECT_FALSE(fired);
    EXPECT_TRUE(kept);
}

TEST_F(SchedulerTest, CancelOwnedByDropsOnlyThatOwnersEntries) {
    engine::GameObject* a = run->CreateObject("A");
    engine::GameObject* b = run->CreateObject("B");
    // Each callback adds a different amount, so the sum tells which ones fired: 1000 means the
    // ownerless delay alone.
    int fired = 0;
    s.Delay(
        0.04f, [&] { fired += 1; }, TimeKind::Game, a);
    s.Repeat(
        0.04f, [&] { fired += 10; }, TimeKind::Real, a);
    s.Delay(
        0.04f, [&] { fired += 100; }, TimeKind::Game, b);
    s.Delay(0.04f, [&] { fired += 1000; });
    s.CancelOwnedBy(a);
    EXPECT_EQ(s.Count(), 2u);
    run->DestroyImmediate(b);
    s.CancelOwnedBy(b);  // gone already: must not read as "owned by nobody"
    // An owner that is already destroyed gets an empty handle and nothing is scheduled; had it
    // fired, the sum would be 1005.
    EXPECT_FALSE(s.Delay(
        0.02f, [&] { fired += 5; }, TimeKind::Game, b));
    Frames(2);
    EXPECT_EQ(fired, 1000);
}

// ---- routines -------------------------------------------------------------------------------

TEST_F(SchedulerTest, RoutineRunsAtOnceThenResumesOnEachKindOfWait) {
    std::vector<std::string> out;
    bool ready = false;
    CallHandle h = s.Start(Waits(&*run, &out, &ready));
    // Start itself runs the routine up to its first wait, so "begin" is there before any frame has
    // been played.
    EXPECT_EQ(out, (std::vector<std::string>{"begin@0"}));
    // NextFrame ends on frame 1, and the 0.1 seconds armed there end on frame 6. The predicate is
    // then false on frames 7 and 8, turns true for frame 9, and the fixed-step wait armed in that
    // pass ends on frame 10.
    Frames(8);
    EXPECT_TRUE(s.Running(h));
    ready = true;
    Frames(3);
    // Each wait armed during a pass is first looked at in the next one.
    EXPECT_EQ(out,
              (std::vector<std::string>{"begin@0", "next@1", "seconds@6", "until@9", "fixed@10 in step"}));
    EXPECT_FALSE(s.Running(h));
    EXPECT_EQ(s.Count(), 0u);
}

TEST_F(SchedulerTest, RealTimeWaitIgnoresAPausedGame) {
    run->GetTime().timeScale = 0;
    bool gameDestroyed = false, gameAfter = false, realDestroyed = false, realAfter = false;
    s.Start(WaitThenMark(0.1f, FrameGuard(&gameDestroyed), &gameAfter));
    // The lambda captures nothing and takes its data as parameters, which move into the routine's
    // frame. Captures would stay in the lambda object, a temporary that is gone by the time the
    // wait ends.
    s.Start([](FrameGuard, bool* a) -> Routine {
        co_await engine::WaitRealSeconds(0.1f);
        *a = true;
    }(FrameGuard(&realDestroyed), &realAfter));
    Frames(6);
    EXPECT_FALSE(gameAfter);
    EXPECT_TRUE(realAfter);
    EXPECT_TRUE(realDestroyed);
    // The game-time routine is still waiting: end the run while the flags it points at exist.
    run.session.reset();
    EXPECT_TRUE(gameDestroyed);
}

TEST_F(SchedulerTest, CancelByHandleFreesTheFrameAndNothingAfterTheWaitRuns) {
    bool destroyed = false, after = false;
    CallHandle h = s.Start(WaitThenMark(0.1f, FrameGuard(&destroyed), &after));
    run->Frame(kStep);
    EXPECT_TRUE(s.Running(h));
    s.Cancel(h);
    // Checked with no frame in between: Cancel frees a waiting routine before it returns.
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(s.Running(h));
    s.Cancel(h);  // a second cancel finds nothing
    Frames(10);
    EXPECT_FALSE(after);
    EXPECT_EQ(s.Count(), 0u);
}

TEST_F(SchedulerTest, RoutineCancellingItselfNeverResumesAgain) {
    bool destroyed = false, after = false;
    // The routine reads the handle through a pointer. Start comes back at the first wait, so the
    // handle is assigned before the routine looks at it on frame 1.
    CallHandle self;
    self = s.Start(CancelsItself(&s, &self, FrameGuard(&destroyed), &after));
    run->Frame(kStep);
    EXPECT_TRUE(destroyed);
    Frames(3);
    EXPECT_FALSE(after);
    EXPECT_EQ(s.Count(), 0u);
}

TEST_F(SchedulerTest, RoutineStartedInsideACallbackRunsAtOnceAndResumesNextFrame) {
    std::vector<std::string> out;
    bool ready = true;
    s.Delay(0.02f, [&] { s.Start(Waits(&*run, &out, &ready)); });
    Frames(2);
    // The list stops here because the 0.1-second wait armed on frame 2 is still pending.
    EXPECT_EQ(out, (std::vector<std::string>{"begin@1", "next@2"}));
}

// One way to stop an owner; the name becomes part of the test's name. A plain function pointer is
// enough because the lambdas below capture nothing.
struct OwnerCase {
    const char* name;
    void (*stop)(engine::Runtime&, engine::GameObject*);
};

class RoutineOwner : public SchedulerTest, public ::testing::WithParamInterface<OwnerCase> {};

TEST_P(RoutineOwner, StopsTheRoutineMidWait) {
    engine::GameObject* g = run->CreateObject("Owner");
    auto* holder = g->AddComponent<Holder>();
    bool destroyed = false, after = false;
    // The owner is the component, not its object, so destroying either one, or switching the
    // object off, has to end the routine.
    CallHandle h = s.Start(WaitThenMark(0.1f, FrameGuard(&destroyed), &after), holder);
    run->Frame(kStep);
    EXPECT_TRUE(s.Running(h));
    GetParam().stop(*run, g);
    Frames(10);
    EXPECT_FALSE(after);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(s.Running(h));
    // Nothing may stay behind, not even after deactivation: the routine is dropped, not paused
    // until the object is active again.
    EXPECT_EQ(s.Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RoutineOwner,
    ::testing::Values(
        OwnerCase{"Destroyed", [](engine::Runtime& r, engine::GameObject* g) { r.Destroy(g); }},
        OwnerCase{"DestroyedAtOnce",
                  [](engine::Runtime& r, engine::GameObject* g) { r.DestroyImmediate(g); }},
        OwnerCase{"ComponentDestroyed",
                  [](engine::Runtime& r, engine::GameObject* g) { r.Destroy(g->GetComponent<Holder>()); }},
        OwnerCase{"Deactivated", [](engine::Runtime&, engine::GameObject* g) { g->SetActive(false); }}),
    [](const ::testing::TestParamInfo<OwnerCase>& i) { return std::string(i.param.name); });

TEST_F(SchedulerTest, RoutineOnAnInactiveObjectDoesNotStart) {
    engine::GameObject* g = run->CreateObject("Owner");
    auto* holder = g->AddComponent<Holder>();
    g->SetActive(false);
    bool destroyed = false, after = false;
    engine::LogCapture log;
    CallHandle h = s.Start(WaitThenMark(0, FrameGuard(&destroyed), &after), holder);
    // A refused start gives an empty handle and frees the frame straight away, without waiting for
    // a frame to be played.
    EXPECT_FALSE(h);
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "inactive"));
}

TEST_F(SchedulerTest, ErrorsInRoutinesAreLoggedAndDroppedAndTheLoopGoesOn) {
    engine::LogCapture log;
    bool destroyed = false;
    int delays = 0;
    EXPECT_NO_THROW(s.Start(ThrowsAtOnce()));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "early boom"));
    s.Start(ThrowsAfterAFrame(FrameGuard(&destroyed)));
    // Due on frame 2, one frame after the routine and the callback have thrown, so it shows that
    // later passes still run.
    s.Delay(0.04f, [&] { ++delays; });
    s.Delay(0.02f, [] { throw std::runtime_error("callback boom"); });
    EXPECT_NO_THROW(Frames(3));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "routine boom")) << log.Text();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "callback boom")) << log.Text();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(delays, 1);
    EXPECT_EQ(s.Count(), 0u);
}

TEST(SchedulerShutdown, PendingRoutinesAreFreedWithTheRun) {
    bool destroyed = false, after = false;
    {
        testing_support::TestRun run{PINFALL_FIXTURES_DIR};
        // Five seconds are 250 frames and one is played, so the routine is still waiting when the
        // block ends the run. The flags are declared outside the block because the guard writes to
        // one during that teardown.
        run->GetScheduler().Start(WaitThenMark(5, FrameGuard(&destroyed), &after));
        run->Frame(kStep);
        EXPECT_FALSE(destroyed);
    }
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(after);
}

// No scheduler is involved: the Routine object owns the frame until it is started, and must free
// it when overwritten or destroyed.
TEST(RoutineObject, UnstartedRoutineFreesItsFrame) {
    bool first = false, second = false, after = false;
    {
        Routine r = WaitThenMark(0, FrameGuard(&first), &after);
        r = WaitThenMark(0, FrameGuard(&second), &after);
        EXPECT_TRUE(first);  // move-assign drops the frame it replaces
        EXPECT_FALSE(second);
    }
    EXPECT_TRUE(second);
    EXPECT_FALSE(after);
}

}  // namespace

namespace {

// The form the header asks for: an owning predicate named before the co_await.
engine::Routine WaitsOnSharedFlag(std::shared_ptr<int> counter, bool* done) {
    // The lambda holds its own reference to the counter, beside the one in the parameter; both
    // live in the routine's frame and go with it.
    auto ready = [counter] { return *counter >= 3; };
    co_await engine::WaitUntil(ready);
    *done = true;
}

TEST(SchedulerOwningPredicate, KeepsWhatItCapturesAliveUntilTheRoutineEnds) {
    testing_support::TestRun run{PINFALL_FIXTURES_DIR};
    auto counter = std::make_shared<int>(0);
    bool done = false;
    run->GetScheduler().Start(WaitsOnSharedFlag(counter, &done));
    // The counter reaches 3 before the third frame, which ends the wait; the other two frames are
    // to spare.
    for (int i = 0; i < 5; ++i) {
        ++*counter;
        run->Frame(0.02f);
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(counter.use_count(), 1);  // the finished routine let go of its copies
}

}  // namespace
