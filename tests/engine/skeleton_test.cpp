// The skeletal animation stand-in: loading the data, events, loops, completions, the queue,
// handlers that change the animation, and the component that plays it.
#include "engine/skeleton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/templates.h"
#include "test_runtime.h"

using engine::AnimationEvent;
using engine::AnimationState;
using engine::TrackEntry;

namespace {

// The hero template below spells the same path out as plain text, and the component tests compare
// against this constant, so the two must change together.
constexpr const char* kTestSkeleton = "Spine/Test/Test";

// Members are built in declaration order: the run first, then the data, then the state that takes
// the data. Keep that order when adding members.
struct SkeletonTest : ::testing::Test {
    testing_support::TestRun run{PINFALL_FIXTURES_DIR};
    std::shared_ptr<const engine::SkeletonData> data = engine::LoadSkeletonData(kTestSkeleton);
    AnimationState state{data};
    std::vector<std::string> log;

    // The fatal check sits here because gtest does not allow ASSERT macros in a constructor; when
    // it fails in SetUp, the test body is not run.
    void SetUp() override {
        ASSERT_TRUE(data);
        // All four kinds of callback write to one log, so tests can check the order between kinds,
        // not just the counts. Events read "Animation:Event", the rest "kind:Animation". Being
        // registered before any handler a test adds, these record first.
        state.Event.push_back([this](TrackEntry& e, const AnimationEvent& ev) {
            log.push_back(e.animationName + ":" + ev.name);
        });
        state.Start.push_back([this](TrackEntry& e) { log.push_back("start:" + e.animationName); });
        state.Complete.push_back([this](TrackEntry& e) { log.push_back("complete:" + e.animationName); });
        state.End.push_back([this](TrackEntry& e) { log.push_back("end:" + e.animationName); });
    }
    // Drives the state directly rather than through frames of the run, so the game's time scale
    // plays no part and the time passed is n times dt.
    void Steps(int n, float dt) {
        for (int i = 0; i < n; ++i) state.Update(dt);
    }
};

using Lines = std::vector<std::string>;

TEST_F(SkeletonTest, DataIsLoadedOnceWithEventsInTimeOrder) {
    // Comparing shared pointers compares addresses: the second load has to hand back the very same
    // object, not an equal copy.
    EXPECT_EQ(engine::LoadSkeletonData(kTestSkeleton), data);
    EXPECT_EQ(data->path, kTestSkeleton);
    const auto* idle = data->FindAnimation("Idle");
    ASSERT_TRUE(idle);
    ASSERT_EQ(idle->events.size(), 2u);
    EXPECT_EQ(idle->events[0].name, "Begin");
    EXPECT_EQ(idle->events[1].name, "Step");
    const auto* red = data->FindSkin("Red");
    ASSERT_TRUE(red);
    EXPECT_EQ(red->color, (engine::Color{0.9f, 0.2f, 0.2f, 1}));
    EXPECT_FALSE(data->FindAnimation("idle"));  // names are case-sensitive
}

TEST_F(SkeletonTest, MissingOrBrokenDataGivesNothingAndALogLine) {
    engine::LogCapture capture;
    EXPECT_FALSE(engine::LoadSkeletonData("Spine/Nope/Nope"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Spine/Nope/Nope")) << capture.Text();
    // Without clearing, lines from the first failure would still be in the capture when the second
    // one is checked.
    capture.Clear();
    EXPECT_FALSE(engine::LoadSkeletonData("Broken/InvalidJson"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Bad skeleton data Broken/InvalidJson"))
        << capture.Text();
}

// The name becomes part of the test's name, so it must be letters, digits or underscores and
// differ between cases.
struct StepCase {
    const char* name;
    int steps;
    float dt;
};

class LoopSteps : public SkeletonTest, public ::testing::WithParamInterface<StepCase> {};

// Every case plays 2.1 s of the one-second Idle: two whole loops and 0.1 s of a third. That gives
// three Begins, two Steps and two completions. With steps of 0.3 s the loop ends inside a step,
// from 0.9 to 1.2, and the single big step crosses two ends in one update.
TEST_P(LoopSteps, EventsFireOncePerLoopWhateverTheStepSize) {
    state.SetAnimation(0, "Idle", true);
    Steps(GetParam().steps, GetParam().dt);
    // Each loop's end comes after its events and before the events at the start of the next.
    EXPECT_EQ(log, (Lines{"start:Idle", "Idle:Begin", "Idle:Step", "complete:Idle", "Idle:Begin", "Idle:Step",
                          "complete:Idle", "Idle:Begin"}));
    // The tolerance leaves room for rounding, as 105 float additions of 0.02 do not land exactly
    // on 2.1.
    EXPECT_NEAR(state.GetCurrent(0)->AnimationTime(), 0.1f, 1e-3f);
}

// Steps times dt must come to 2.1 in a new case as well, since the expected log and end time are
// shared: 105 × 0.02, 7 × 0.3, 1 × 2.1.
INSTANTIATE_TEST_SUITE_P(Sizes, LoopSteps,
                         ::testing::Values(StepCase{"Frames", 105, 0.02f}, StepCase{"Tenths", 7, 0.3f},
                                           StepCase{"OneBigStep", 1, 2.1f}),
                         [](const ::testing::TestParamInfo<StepCase>& i) {
                             return std::string(i.param.name);
                         });

// One second of updates runs far past Attack's 0.4 s. The entry stays current, its animation time
// stops at 0.4, and the later updates must not complete it again.
TEST_F(SkeletonTest, OneShotCompletesOnceAndHoldsItsLastFrame) {
    AnimationEvent hit;
    state.Event.push_back([&](TrackEntry&, const AnimationEvent& ev) { hit = ev; });
    TrackEntry* e = state.SetAnimation(0, "Attack", false);
    ASSERT_TRUE(e);
    EXPECT_FALSE(e->IsComplete());
    Steps(20, 0.05f);
    EXPECT_EQ(log, (Lines{"start:Attack", "Attack:Hit", "complete:Attack"}));
    EXPECT_EQ(state.GetCurrent(0), e);
    EXPECT_TRUE(e->IsComplete());
    EXPECT_FLOAT_EQ(e->AnimationTime(), 0.4f);
    EXPECT_EQ(hit.intValue, 3);
    EXPECT_FLOAT_EQ(hit.floatValue, 1.5f);
    EXPECT_EQ(hit.stringValue, "sword");
    EXPECT_FLOAT_EQ(hit.time, 0.2f);
}

// Updates of zero seconds separate "reached" from "passed": the first must fire the event at time
// 0, and the second, at the same time, must not repeat it. SetAnimation alone fires only the
// start.
TEST_F(SkeletonTest, EventAtTimeZeroFiresOnTheFirstUpdate) {
    state.SetAnimation(0, "Idle", false);
    EXPECT_EQ(log, (Lines{"start:Idle"}));
    state.Update(0);
    EXPECT_EQ(log, (Lines{"start:Idle", "Idle:Begin"}));
    state.Update(0);
    EXPECT_EQ(log.size(), 2u);
}

// A delay of 0 means waiting for the current entry to complete. Attack lasts 0.4 s and the two
// steps make 0.5 s, so 0.1 s is left over for Jump. The log also fixes the hand-over order:
// complete, end, then the next start.
TEST_F(SkeletonTest, QueuedEntryTakesOverWhenTheCurrentCompletes) {
    state.SetAnimation(0, "Attack", false);
    TrackEntry* jump = state.AddAnimation(0, "Jump", false, 0);
    ASSERT_TRUE(jump);
    Steps(2, 0.25f);
    EXPECT_EQ(log, (Lines{"start:Attack", "Attack:Hit", "complete:Attack", "end:Attack", "start:Jump"}));
    EXPECT_EQ(state.GetCurrent(0), jump);
    EXPECT_NEAR(jump->trackTime, 0.1f, 1e-5f);  // the rest of the step went to the new entry
}

// The steps reach 0.15 s, past the 0.1 s delay but short of Attack's Hit at 0.2 s. Attack
// therefore ends with neither its event nor a completion.
TEST_F(SkeletonTest, QueuedEntryWithADelayCutsTheCurrentShort) {
    state.SetAnimation(0, "Attack", false);
    state.AddAnimation(0, "Jump", false, 0.1f);
    Steps(3, 0.05f);
    EXPECT_EQ(log, (Lines{"start:Attack", "end:Attack", "start:Jump"}));
}

// Jump is queued 0.3 s into a one-second loop and still waits for that loop's end. The second
// update reaches 1.2 s, so Idle ends at 1.0 without beginning again, and Jump gets the remaining
// 0.2 s.
TEST_F(SkeletonTest, QueuedAfterALoopStartsWhenTheRunningLoopEnds) {
    state.SetAnimation(0, "Idle", true);
    state.Update(0.3f);
    state.AddAnimation(0, "Jump", false, 0);
    state.Update(0.9f);
    EXPECT_EQ(log,
              (Lines{"start:Idle", "Idle:Begin", "Idle:Step", "complete:Idle", "end:Idle", "start:Jump"}));
    EXPECT_NEAR(state.GetCurrent(0)->trackTime, 0.2f, 1e-5f);
}

// The entry becomes current and reports its start at once; only its clock waits. After 0.15 s it
// is still at 0, and after 0.3 s it has played 0.3 - 0.2 = 0.1 s.
TEST_F(SkeletonTest, EntryAddedToAnEmptyTrackWaitsOutItsDelay) {
    TrackEntry* e = state.AddAnimation(1, "Jump", false, 0.2f);
    ASSERT_TRUE(e);
    EXPECT_EQ(log, (Lines{"start:Jump"}));
    state.Update(0.15f);
    EXPECT_EQ(e->trackTime, 0);
    state.Update(0.15f);
    EXPECT_NEAR(e->trackTime, 0.1f, 1e-5f);
}

// A refused request returns null and leaves the playing entry alone. The last check uses a known
// name, so it is the negative track index that is refused.
TEST_F(SkeletonTest, UnknownAnimationIsLoggedWithTheSkeletonAndPlaysNothing) {
    state.SetAnimation(0, "Idle", true);
    engine::LogCapture capture;
    EXPECT_FALSE(state.SetAnimation(0, "Dance", true));
    EXPECT_FALSE(state.AddAnimation(0, "Dance", true, 0));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Dance")) << capture.Text();
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, kTestSkeleton)) << capture.Text();
    EXPECT_EQ(state.GetCurrent(0)->animationName, "Idle");
    EXPECT_FALSE(state.SetAnimation(-1, "Idle", true));
}

// The 1.5 s of updates are well past the 0.4 s at which Attack would have made way for Jump, so a
// queue left behind would show up in the log.
TEST_F(SkeletonTest, SettingAnAnimationEndsTheOldOneAndDropsTheQueue) {
    state.SetAnimation(0, "Attack", false);
    state.AddAnimation(0, "Jump", false, 0);
    state.SetAnimation(0, "Idle", true);
    Steps(30, 0.05f);
    EXPECT_EQ(log[0], "start:Attack");
    EXPECT_EQ(log[1], "end:Attack");
    EXPECT_EQ(log[2], "start:Idle");
    for (const auto& line : log) EXPECT_EQ(line.find("Jump"), std::string::npos) << line;
}

// Jump was queued but never started, so it gets no end line either. Track 0 is already empty when
// all tracks are cleared and must not report its end twice.
TEST_F(SkeletonTest, ClearingTracksEndsWhatTheyPlay) {
    state.SetAnimation(0, "Idle", true);
    state.SetAnimation(2, "Attack", false);
    state.AddAnimation(2, "Jump", false, 0);
    state.ClearTrack(0);
    EXPECT_FALSE(state.GetCurrent(0));
    EXPECT_EQ(log.back(), "end:Idle");
    state.ClearTracks();
    EXPECT_EQ(log, (Lines{"start:Idle", "start:Attack", "end:Idle", "end:Attack"}));
    EXPECT_FALSE(state.GetCurrent(2));
    state.Update(1);
    EXPECT_EQ(log.size(), 4u);
}

// The state's scale and the entry's are both applied to the step: 0.2 × 0.5 × 3 = 0.3.
TEST_F(SkeletonTest, TimeScalesMultiply) {
    state.TimeScale = 0.5f;
    TrackEntry* e = state.SetAnimation(0, "Jump", false);
    e->timeScale = 3;
    state.Update(0.2f);
    EXPECT_NEAR(e->trackTime, 0.3f, 1e-5f);
}

// The second update is there to show that a finished entry of no length does not complete again.
TEST_F(SkeletonTest, ZeroLengthAnimationCompletesOnItsFirstUpdate) {
    state.SetAnimation(0, "Blink", false);
    state.Update(0.02f);
    state.Update(0.02f);
    EXPECT_EQ(log, (Lines{"start:Blink", "complete:Blink"}));
}

// Attack is replaced at its Hit, 0.2 s in, and never reaches its own end at 0.4 s, so its
// onComplete must stay silent. Jump's completion then clears every track, including the one being
// updated. The update has to survive its current entry and its track list changing under it.
TEST_F(SkeletonTest, HandlersMayReplaceTheAnimationFromInsideAnEvent) {
    state.Event.push_back([&](TrackEntry& e, const AnimationEvent& ev) {
        // This runs after the fixture's recorder, which is why "Attack:Hit" is logged ahead of the
        // "end:Attack" that the replacement causes.
        if (ev.name == "Hit") state.SetAnimation(e.trackIndex, "Jump", false);
    });
    state.Complete.push_back([&](TrackEntry& e) {
        // Idle and Blink complete too. Without this check each of their completions would clear
        // the tracks and start both again.
        if (e.animationName != "Jump") return;
        state.ClearTracks();
        state.SetAnimation(0, "Idle", true);
        state.SetAnimation(3, "Blink", false);  // grows the track list mid-update
    });
    TrackEntry* attack = state.SetAnimation(0, "Attack", false);
    attack->onComplete = [&](TrackEntry&) { log.push_back("attack completed"); };
    Steps(50, 0.02f);
    EXPECT_EQ(state.GetCurrent(0)->animationName, "Idle");
    EXPECT_EQ(log[0], "start:Attack");
    EXPECT_EQ(log[1], "Attack:Hit");
    EXPECT_EQ(log[2], "end:Attack");
    EXPECT_EQ(log[3], "start:Jump");
    EXPECT_EQ(std::count(log.begin(), log.end(), "attack completed"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "complete:Jump"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "complete:Blink"), 1);
}

// One update of 0.5 s covers both the Hit and the completion. The end comes only when the track is
// cleared, because a completed entry with nothing queued stays current.
TEST_F(SkeletonTest, EntryCallbacksRunBeforeTheStateWideOnes) {
    TrackEntry* e = state.SetAnimation(0, "Attack", false);
    e->onComplete = [&](TrackEntry&) { log.push_back("own complete"); };
    e->onEnd = [&](TrackEntry&) { log.push_back("own end"); };
    state.Update(0.5f);
    state.ClearTrack(0);
    EXPECT_EQ(log, (Lines{"start:Attack", "Attack:Hit", "own complete", "complete:Attack", "own end",
                          "end:Attack"}));
}

// ---- the component --------------------------------------------------------------------------

constexpr const char* kHero = R"({"name": "Hero", "components": [{"type": "SkeletonAnimation",
    "skeletonData": "Spine/Test/Test", "skin": "Red", "color": [1, 0, 0, 1], "timeScale": 2,
    "loop": true, "startingAnimation": "Idle"}]})";

// The template's speed of 2 and the game's 0.5 cancel out, so ten frames of 0.02 s move the track
// by 0.2 s. Twenty more bring it to 0.6 s, past Step but short of a second loop, hence exactly one
// Step.
TEST(SkeletonAnimationComponent, PlaysItsStartingAnimationAtItsOwnSpeed) {
    testing_support::TestRun run{PINFALL_FIXTURES_DIR};
    engine::AssetFaults faults;
    engine::OwnedTemplate tpl = run->Templates().Parse(kHero, "hero test", &faults);
    ASSERT_TRUE(tpl) << (faults.empty() ? "" : faults[0].Line());
    engine::GameObject* hero = run->Instantiate(*tpl);
    auto* skel = hero->GetComponent<engine::SkeletonAnimation>();
    ASSERT_TRUE(skel && skel->State());
    EXPECT_EQ(skel->Skin(), "Red");
    EXPECT_EQ(skel->Tint(), (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(skel->SkeletonDataPath(), kTestSkeleton);
    int steps = 0;
    skel->State()->Event.push_back([&](TrackEntry&, const AnimationEvent& ev) {
        if (ev.name == "Step") ++steps;
    });
    TrackEntry* idle = skel->State()->GetCurrent(0);
    ASSERT_TRUE(idle);
    EXPECT_TRUE(idle->loop);
    run->GetTime().timeScale = 0.5f;
    for (int i = 0; i < 10; ++i) run->Frame(0.02f);
    EXPECT_NEAR(idle->trackTime, 0.2f, 1e-4f);  // 0.2 s of frames at game speed 0.5, skeleton speed 2
    for (int i = 0; i < 20; ++i) run->Frame(0.02f);
    EXPECT_EQ(steps, 1);

    // This data has no such skin: the call is refused and the old skin stays on.
    EXPECT_FALSE(skel->SetSkin("Blue"));
    EXPECT_EQ(skel->Skin(), "Red");
    EXPECT_TRUE(skel->SetSkin("default"));
}

TEST(SkeletonAnimationComponent, UnknownStartingAnimationIsLogged) {
    testing_support::TestRun run{PINFALL_FIXTURES_DIR};
    std::string text = kHero;
    // The 6 is the length of "Idle" with its quotes. If the template stops naming that animation,
    // find returns npos and replace throws.
    text.replace(text.find("\"Idle\""), 6, "\"Fly\"");
    engine::OwnedTemplate tpl = run->Templates().Parse(text, "hero test");
    ASSERT_TRUE(tpl);
    // The capture has to be in place before Instantiate, since that is where the starting
    // animation is looked up and the error logged.
    engine::LogCapture capture;
    engine::GameObject* hero = run->Instantiate(*tpl);
    EXPECT_TRUE(
        capture.Contains(engine::LogLevel::Error, "Animation not found: Fly in skeleton Spine/Test/Test"))
        << capture.Text();
    EXPECT_FALSE(hero->GetComponent<engine::SkeletonAnimation>()->State()->GetCurrent(0));
    // Nothing is checked afterwards: the point is that a frame can run with no animation on the
    // track.
    run->Frame(0.02f);
}

}  // namespace
