// Countdowns in whole seconds and the delayed-call helpers, on the frame loop's real-time clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/callback.h"
#include "core/countdown_timer_utility.h"
#include "core/networks_callback.h"
#include "core_fixture.h"
#include "engine/time.h"

namespace {

// Both handlers write into one list, so a test can compare the order of ticks and completion as
// well as their number. The float time is cut to a whole number before it is recorded.
struct Recorder {
    std::vector<std::string> events;
    void OnTick(float t) { events.push_back("tick " + std::to_string(static_cast<int>(t))); }
    void OnComplete() { events.push_back("complete"); }
    void OnOtherComplete() { events.push_back("other"); }
};

struct Timers : CoreFixture {
    Recorder rec;
    CountdownTimerUtility countdown;

    // A separate step, not part of the fixture's construction, because some tests attach their own
    // handlers first or none of these at all, and handlers run in the order they were attached.
    void Listen() {
        countdown.AssignOnTick({&rec, &Recorder::OnTick});
        countdown.AssignOnComplete({&rec, &Recorder::OnComplete});
    }
    // Seconds of play, in fixed-step frames.
    void Seconds(float s) { run.Step(s); }
};

TEST_F(Timers, ThreeSecondsTickDownCompleteOnceThenGoNegative) {
    Listen();
    countdown.StartCountDown(3, 1, false);
    EXPECT_TRUE(countdown.StillCountDown());
    EXPECT_TRUE(countdown.StreamIsLive());
    // 0.98 s stops just short of the first period. With the 5.02 s below it makes 6 s in all,
    // hence six ticks: 3 falls to 2 at the first second and to -3 at the sixth.
    Seconds(0.98f);
    EXPECT_TRUE(rec.events.empty()) << "the first tick is one period after the start";
    Seconds(5.02f);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"tick 2", "tick 1", "tick 0", "complete", "tick -1",
                                                    "tick -2", "tick -3"}));
    EXPECT_EQ(countdown.TimeRemain(), -3);
    // The two questions part ways here: StreamIsLive turns false once the time has run out, while
    // StillCountDown stays true as long as the timer ticks, even below zero.
    EXPECT_FALSE(countdown.StreamIsLive());
    EXPECT_TRUE(countdown.StillCountDown()) << "the timer outlives the end";
}

TEST_F(Timers, KeepsTickingWhileTheGameSpeedIsZero) {
    Listen();
    engine::SetTimeScale(0);
    countdown.StartCountDown(2, 1, false);
    Seconds(2);
    engine::SetTimeScale(1);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"tick 1", "tick 0", "complete"}));
}

// A second start without force is refused while time is left, and accepted at zero or below. No
// frame runs between the two starts, so the second one meets exactly c.running.
TEST_F(Timers, RestartRules) {
    struct Case {
        const char* what;
        int64_t running;  // time left when the second start comes
        bool force;
        int64_t expected;
    };
    for (Case c :
         {Case{"running, no force: kept", 120, false, 120}, Case{"running, forced: replaced", 120, true, 30},
          Case{"ended, no force: replaced", 0, false, 30},
          Case{"negative, no force: replaced", -4, false, 30}}) {
        SCOPED_TRACE(c.what);
        CountdownTimerUtility t;
        t.StartCountDown(c.running, 1, true);
        t.StartCountDown(30, 1, c.force);
        EXPECT_EQ(t.TimeRemain(), c.expected);
    }
}

TEST_F(Timers, ARestartReachesZeroAgainOnTheFirstTimer) {
    Listen();
    countdown.StartCountDown(1, 1, false);
    Seconds(2);                             // 0, then -1
    // Had the step of 5 taken effect, the two seconds below would bring no tick at all. Instead 2
    // falls to 1 and 0 at the old pace, and completion is reported a second time.
    countdown.StartCountDown(2, 5, false);  // a new step does not make a new timer
    Seconds(2);
    EXPECT_EQ(rec.events,
              (std::vector<std::string>{"tick 0", "complete", "tick -1", "tick 1", "tick 0", "complete"}));
}

TEST_F(Timers, HandlersAreAttachedAndDetachedByReceiverAndMethod) {
    countdown.AssignOnTick(nullptr);
    countdown.AssignOnComplete(nullptr);
    // Duplicates are kept: the list becomes complete, other, complete. Removing one OnComplete
    // takes the front entry and leaves other, complete, which is the order checked below.
    countdown.AssignOnComplete({&rec, &Recorder::OnComplete});
    countdown.AssignOnComplete({&rec, &Recorder::OnOtherComplete});
    countdown.AssignOnComplete({&rec, &Recorder::OnComplete});
    countdown.UnAssignComplete({&rec, &Recorder::OnComplete});  // only the first equal one goes
    countdown.UnAssignComplete(nullptr);
    Recorder stranger;
    // Same method, different receiver: both must match for a handler to be removed.
    countdown.UnAssignComplete({&stranger, &Recorder::OnComplete});  // never attached
    countdown.UnAssignOnTick({&rec, &Recorder::OnTick});
    countdown.CallOutComplete();
    EXPECT_EQ(rec.events, (std::vector<std::string>{"other", "complete"}));
}

TEST_F(Timers, AHandlerMayDetachItselfWhileTheTickRuns) {
    struct SelfRemover {
        CountdownTimerUtility* owner;
        int calls = 0;
        void OnTick(float) {
            ++calls;
            owner->UnAssignOnTick({this, &SelfRemover::OnTick});
        }
    } remover{&countdown};
    // Attached before the recorder on purpose: the removal happens while the recorder is still
    // waiting for the same tick, so a skipped neighbour would show as a missing "tick 1".
    countdown.AssignOnTick({&remover, &SelfRemover::OnTick});
    Listen();
    countdown.StartCountDown(2, 1, false);
    Seconds(2);
    EXPECT_EQ(remover.calls, 1);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"tick 1", "tick 0", "complete"}));
}

TEST_F(Timers, AGoneCountdownLeavesNothingTicking) {
    auto doomed = std::make_unique<CountdownTimerUtility>();
    doomed->AssignOnTick({&rec, &Recorder::OnTick});
    doomed->StartCountDown(5, 1, false);
    Seconds(1);
    // The recorder outlives the countdown, so a timer left running would go on to add ticks 3, 2
    // and 1 in the next three seconds.
    doomed.reset();
    Seconds(3);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"tick 4"}));
}

// ---- delayed calls -----------------------------------------------------------------------------

TEST_F(Timers, CallbacksRunNowOrAfterRealTime) {
    std::vector<std::string> order;
    Callback::Call(std::function<void()>{});
    Callback::Call([&] { order.push_back("now"); });
    Callback::Call<int>([&](int v) { order.push_back("now " + std::to_string(v)); }, 3);

    engine::SetTimeScale(0);  // the delays count real time
    // Scheduled in the order 0.5, 0.3, 0.1 and 0.4 s, but expected by due time: "later x",
    // "network", then "later" with its finish right behind it.
    Callback::CallSchedule([&] { order.push_back("later"); }, 0.5f, [&] { order.push_back("finish"); });
    Callback::CallSchedule<std::string>([&](std::string s) { order.push_back("later " + s); }, "x", 0.3f);
    // Without an action the finish is dropped too: it would be due at 0.1 s, yet it is absent from
    // the list at 0.2 s and at 0.6 s.
    Callback::CallSchedule({}, 0.1f, [&] { order.push_back("finish of nothing"); });
    Morvo::Networks::Callback::Call([&] { order.push_back("network"); }, 0.4f);
    Seconds(0.2f);
    EXPECT_EQ(order, (std::vector<std::string>{"now", "now 3"}));
    Seconds(0.4f);
    engine::SetTimeScale(1);
    EXPECT_EQ(order, (std::vector<std::string>{"now", "now 3", "later x", "network", "later", "finish"}));
}

}  // namespace
