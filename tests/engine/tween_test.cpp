// Tweens: eases, start values, relative and speed-based ends, time kinds, sequences, killing
// and targets that die mid-tween.
#include "engine/tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/runtime.h"
#include "test_runtime.h"

using engine::Color;
using engine::Ease;
using engine::GameObject;
using engine::TimeKind;
using engine::Tween;
using engine::Vec3;

namespace {

// Frame counts in these tests rest on this step being 0.02 s: five frames make 0.1 s. A different
// step would move the frame numbers expected after each "@" in the log.
constexpr float kStep = engine::Time::kFixedDeltaTime;

// Checks each axis on its own, so a failure names the component that is off. The tolerance absorbs
// the rounding that builds up when a position is reached over many float steps.
void ExpectNear(Vec3 actual, Vec3 expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// The member order matters: run is built first because tw is a reference taken from it, and
// members are initialised in the order they are declared.
struct TweenTest : ::testing::Test {
    testing_support::TestRun run{PINFALL_FIXTURES_DIR};
    engine::Tweens& tw = run->GetTweens();
    std::vector<std::string> log;

    // Counts frames from 1 for anything that runs inside the first Frames(1), which is why a
    // callback due at once logs "@1".
    long Frame() { return run->GetTime().frameCount; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) run->Frame(kStep);
    }
    // The position is local. For an object without a parent it is also the world position, which
    // the tests using Move and Position() rely on.
    GameObject* Make(Vec3 at, engine::Transform* parent = nullptr) {
        GameObject* g = run->CreateObject("T", parent);
        g->GetTransform().SetLocalPosition(at);
        return g;
    }
    // The label is copied into the callback, but the frame number is read only when the callback
    // runs, so an entry such as "done@15" records when it fired and not when it was made. The
    // callback holds this, so it must not be called after the fixture is gone.
    std::function<void()> Note(std::string what) {
        return [this, what] { log.push_back(what + "@" + std::to_string(Frame())); };
    }
};

// ---- eases ----------------------------------------------------------------------------------

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

TEST(Ease, TableOfValues) {
    // The rows follow the usual formulas: InQuad is t², so 0.5 gives 0.25, and InOutQuad below the
    // middle is 2t², so 0.25 gives 0.125. Default must match OutQuad at 0.5. The last two rows
    // feed t outside 0 to 1 and expect it to be clamped, giving 0 for -1 and 1 for 2.
    const EaseCase cases[] = {
        {Ease::Linear, 0.25f, 0.25f},       {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},  {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.9f, 0.988125f}, {Ease::Default, 0.5f, 0.75f},
        {Ease::Linear, -1.0f, 0.0f},        {Ease::Linear, 2.0f, 1.0f},
    };
    for (const auto& c : cases) {
        // The loop goes on after a failed row, so the trace is what tells which ease and t it was.
        SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(c.ease) << " t " << c.t);
        EXPECT_NEAR(engine::Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
}

// The ends matter most: an ease that missed 1 at t = 1 would leave a finished tween short of its
// target.
TEST(Ease, EveryEaseRunsFromZeroToOneAndOutBackOvershootsByAboutTenPercent) {
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InBack, Ease::OutBack,
                   Ease::OutBounce}) {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_NEAR(engine::Evaluate(e, 0), 0, 1e-6f);
        EXPECT_NEAR(engine::Evaluate(e, 1), 1, 1e-6f);
    }
    float peak = 0;
    // Finds the peak by sampling at steps of 0.001. The curve is flat around its top, near t =
    // 0.58, so the nearest sample is well within the 1e-3 allowed.
    for (int i = 0; i <= 1000; ++i) peak = std::max(peak, engine::Evaluate(Ease::OutBack, i / 1000.0f));
    EXPECT_NEAR(peak, 1.0998f, 1e-3f);
}

// ---- single tweens --------------------------------------------------------------------------

TEST_F(TweenTest, StartValueIsCapturedWhenTheDelayEnds) {
    GameObject* g = Make({0, 0, 0});
    int updates = 0;
    // The delay takes frames 1 to 5 and the movement frames 5 to 15. Had the start been captured
    // when the tween was made, the later move to x = 2 would be lost.
    Tween t = tw.Move(*g, {10, 0, 0}, 0.2f)
                  .SetDelay(0.1f)
                  .SetEase(Ease::Linear)
                  .OnUpdate([&] { ++updates; })
                  .OnComplete(Note("done"));
    Frames(3);
    g->GetTransform().SetPosition({2, 0, 0});  // moved while the tween waits
    Frames(2);
    EXPECT_EQ(updates, 1);  // the step where the delay ran out
    Frames(5);
    // Ten frames are 0.2 s, of which 0.1 s was delay, so the tween is halfway from 2 to 10: x = 6.
    // Elapsed() leaves the delay out and reads 0.1.
    ExpectNear(g->GetTransform().Position(), {6, 0, 0});
    EXPECT_NEAR(t.Elapsed(), 0.1f, 1e-4f);
    Frames(5);
    ExpectNear(g->GetTransform().Position(), {10, 0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"done@15"}));
    EXPECT_FALSE(t.Active());
    Frames(3);
    EXPECT_EQ(log.size(), 1u);
    // One update for each frame from 5 to 15, both included, and none in the three frames after
    // completion.
    EXPECT_EQ(updates, 11);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetAndRestartLoopsReplayFromTheStart) {
    GameObject* g = Make({1, 2, 0});
    // The end is start plus offset, 1 + 2 = 3 in x. After three frames 0.06 of 0.1 s has passed,
    // so x = 1 + 0.6 × 2 = 2.2.
    tw.MoveLocal(*g, {2, 0, 0}, 0.1f)
        .SetRelative()
        .SetLoops(2)
        .SetEase(Ease::Linear)
        .OnComplete(Note("done"));
    Frames(3);
    ExpectNear(g->GetTransform().LocalPosition(), {2.2f, 2, 0});
    Frames(5);  // 0.16 s: the second loop, as far in as the first one was
    // A restart loop goes back to x = 1. If the offset were added again on each loop, this would
    // read 4.2.
    ExpectNear(g->GetTransform().LocalPosition(), {2.2f, 2, 0});
    Frames(4);
    ExpectNear(g->GetTransform().LocalPosition(), {3, 2, 0});
    // Completion fires once, after both loops: 2 × 0.1 s is frame 10.
    EXPECT_EQ(log, (std::vector<std::string>{"done@10"}));
}

TEST_F(TweenTest, SpeedBasedDurationComesFromTheDistanceAtStart) {
    GameObject* g = Make({0, 0, 0});
    // With SetSpeedBased the third argument of Move is units per second, not seconds. The length
    // can only be worked out once the start is known, so it has to wait for the delay to end.
    tw.Move(*g, {3, 4, 0}, 10).SetSpeedBased().SetDelay(0.1f).SetEase(Ease::Linear).OnComplete(Note("done"));
    Frames(2);
    g->GetTransform().SetPosition({0, 4, 0});  // 3 units away when it starts: 0.3 s at 10 per second
    Frames(10);
    // Frame 12 is 0.24 s, less 0.1 s of delay: 0.14 s at 10 per second is 1.4 units. Measured from
    // the first position the distance would be 5 and the end would come at frame 30 instead of 20.
    ExpectNear(g->GetTransform().Position(), {1.4f, 4, 0});
    Frames(20);
    ExpectNear(g->GetTransform().Position(), {3, 4, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"done@20"}));
}

TEST_F(TweenTest, WorldAndLocalTweensUnderAParent) {
    GameObject* parent = Make({10, 0, 0});
    GameObject* a = Make({0, 0, 0}, &parent->GetTransform());
    GameObject* b = Make({0, 0, 0}, &parent->GetTransform());
    // Move takes a world position, so with the parent at x = 10 a world end of 12 leaves a local x
    // of 2. MoveLocal goes the other way: local 1 reads as world 11.
    tw.Move(*a, {12, 0, 0}, 0.1f);
    tw.MoveLocal(*b, {1, 0, 0}, 0.1f);
    tw.Scale(*b, {2, 3, 1}, 0.1f);
    Frames(5);
    ExpectNear(a->GetTransform().LocalPosition(), {2, 0, 0});
    ExpectNear(b->GetTransform().Position(), {11, 0, 0});
    ExpectNear(b->GetTransform().LocalScale(), {2, 3, 1});
}

struct RotationCase {
    float from, to;
    // The expected angle is written in the range the transform reports, so -89.5 appears as 270.5.
    float halfway;  // z in [0, 360) half-way through
};

class RotationPath : public TweenTest, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(RotationPath, EulerAnglesTakeTheShortWayRound) {
    const RotationCase c = GetParam();
    GameObject* g = Make({0, 0, 0});
    g->GetTransform().SetEulerAngles({0, 0, c.from});
    tw.Rotate(*g, {0, 0, c.to}, 0.2f).SetEase(Ease::Linear);
    // Five frames are half of the 0.2 s.
    Frames(5);
    float z = g->GetTransform().EulerAngles().z;
    // An angle expected at 0 may come back a hair below 360. Folding it to a small negative number
    // keeps the comparison from being off by a full turn.
    if (c.halfway == 0 && z > 180) z -= 360;
    EXPECT_NEAR(z, c.halfway, 1e-2f);
}

// From 350 to 10 the short way is +20, passing 360, which is 0. From 181 to 2 it is -179, so
// halfway is 181 - 89.5 = 91.5. The two ±179 cases sit just short of half a turn, where the
// direction would become ambiguous.
INSTANTIATE_TEST_SUITE_P(Paths, RotationPath,
                         ::testing::Values(RotationCase{350, 10, 0}, RotationCase{10, 350, 0},
                                           RotationCase{0, -179, 270.5f}, RotationCase{181, 2, 91.5f},
                                           RotationCase{0, 90, 45}));

struct ClockCase {
    TimeKind kind;
    float timeScale;
    float expected;  // after 0.1 s of frames on a 0.2 s linear tween from 0 to 1
};

class TweenClock : public TweenTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(TweenClock, GameTweensFollowTheGameSpeedRealOnesDoNot) {
    const ClockCase c = GetParam();
    run->GetTime().timeScale = c.timeScale;
    float v = 0;
    // The getter and setter hold v by reference, so v has to outlive the frames that drive the
    // tween.
    tw.Float([&] { return v; }, [&](float x) { v = x; }, 1, 0.2f).SetEase(Ease::Linear).SetUpdate(c.kind);
    Frames(5);
    EXPECT_NEAR(v, c.expected, 1e-4f);
}

// At half speed, 0.1 s of frames counts as 0.05 s of game time, a quarter of 0.2 s. At speed 0 a
// Game tween stands still, while a Real one still gets its full 0.1 s and reaches 0.5.
INSTANTIATE_TEST_SUITE_P(Clocks, TweenClock,
                         ::testing::Values(ClockCase{TimeKind::Game, 1, 0.5f},
                                           ClockCase{TimeKind::Game, 0.5f, 0.25f},
                                           ClockCase{TimeKind::Game, 0, 0},
                                           ClockCase{TimeKind::Real, 0, 0.5f}));

TEST_F(TweenTest, ColourTweenReachesItsEnd) {
    Color c = Color::White();
    tw.ColorTo([&] { return c; }, [&](Color x) { c = x; }, Color{0, 0.5f, 1, 0}, 0.1f).SetEase(Ease::InQuad);
    Frames(5);
    // Compared with == and not with a tolerance: the last step has to land on the given end, in
    // alpha as well as in the colour channels.
    EXPECT_EQ(c, (Color{0, 0.5f, 1, 0}));
}

// ---- killing --------------------------------------------------------------------------------

class KillTween : public TweenTest, public ::testing::WithParamInterface<bool> {};

TEST_P(KillTween, JumpsToTheEndOnlyWhenCompleting) {
    const bool complete = GetParam();
    GameObject* g = Make({0, 0, 0});
    int completions = 0;
    Tween t = tw.Move(*g, {10, 0, 0}, 0.1f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Frames(2);
    t.Kill(complete);
    // Two of five frames put x at 4. A plain Kill leaves the object there; Kill(true) moves it to
    // 10 and calls OnComplete once.
    const Vec3 expected = complete ? Vec3{10, 0, 0} : Vec3{4, 0, 0};
    ExpectNear(g->GetTransform().Position(), expected);
    EXPECT_EQ(completions, complete ? 1 : 0);
    EXPECT_FALSE(t.Active());
    t.Kill(true);  // a dead handle does nothing
    Frames(5);
    ExpectNear(g->GetTransform().Position(), expected);
    EXPECT_EQ(completions, complete ? 1 : 0);
    EXPECT_EQ(tw.Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Both, KillTween, ::testing::Bool());

TEST_F(TweenTest, CompletingATweenThatNeverStartedStillUsesItsStartValue) {
    GameObject* g = Make({1, 1, 0});
    // No frame runs before the kill, so neither the delay nor the start has happened. Completing
    // must still read the start first: (1, 1, 0) plus the offset (1, 0, 0) gives (2, 1, 0).
    tw.Move(*g, {1, 0, 0}, 1).SetRelative().SetDelay(5).Kill(true);
    ExpectNear(g->GetTransform().Position(), {2, 1, 0});
}

TEST_F(TweenTest, EndlessLoopsNeverCompleteUntilKilledWithCompletion) {
    float v = 0;
    int completions = 0;
    Tween t = tw.Float([&] { return v; }, [&](float x) { v = x; }, 1, 0.1f).SetLoops(-1).OnComplete([&] {
        ++completions;
    });
    // Two seconds, or twenty loops of 0.1 s, none of which may count as a completion.
    Frames(100);
    EXPECT_TRUE(t.Active());
    EXPECT_EQ(completions, 0);
    t.Kill(true);
    // With no last loop to jump to, completing ends the tween at its end value, 1.
    EXPECT_EQ(v, 1);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillByTargetTakesEveryTweenOnIt) {
    GameObject* g = Make({0, 0, 0});
    GameObject* other = Make({0, 0, 0});
    float v = 0;
    tw.Move(*g, {1, 0, 0}, 1);
    tw.Scale(*g, {2, 2, 2}, 1);
    // A Float tween knows only its getter and setter, so SetTarget is what ties it to the object
    // and makes it the third one killed.
    tw.Float([&] { return v; }, [&](float x) { v = x; }, 1, 1).SetTarget(g);
    Tween kept = tw.Move(*other, {1, 0, 0}, 1);
    float free = 0;
    Tween untargeted = tw.Float([&] { return free; }, [&](float x) { free = x; }, 1, 1);
    EXPECT_EQ(tw.Kill(g), 3);
    EXPECT_EQ(tw.Kill(g), 0);
    EXPECT_TRUE(kept.Active());
    run->DestroyImmediate(other);
    EXPECT_EQ(tw.Kill(other), 0);  // a destroyed object names no tweens, not the untargeted ones
    EXPECT_TRUE(untargeted.Active());
    // The kill came before any frame, so a value or position that differs from its start now would
    // mean a killed tween is still writing.
    Frames(2);
    EXPECT_EQ(v, 0);
    ExpectNear(g->GetTransform().Position(), {0, 0, 0});
}

class DestroyedTarget : public TweenTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DestroyedTarget, TweenDiesSilently) {
    const bool atOnce = GetParam();
    GameObject* g = Make({0, 0, 0});
    int updates = 0, completions = 0;
    float v = 0;
    Tween move =
        tw.Move(*g, {10, 0, 0}, 0.1f).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completions; });
    Tween value = tw.Float([&] { return v; }, [&](float x) { v = x; }, 1, 0.1f).SetTarget(g).OnComplete([&] {
        ++completions;
    });
    Frames(2);
    const float seen = v;
    // The two ways differ in timing: DestroyImmediate ends the object before the next frame,
    // whereas Destroy leaves it alive until that frame has ticked the tweens once more.
    if (atOnce)
        run->DestroyImmediate(g);
    else
        run->Destroy(g);
    const int updatesBefore = updates;
    Frames(10);
    EXPECT_FALSE(move.Active());
    EXPECT_FALSE(value.Active());
    EXPECT_EQ(completions, 0);
    // A deferred destroy lets the rest of this frame, tweens included, run first.
    if (atOnce) {
        EXPECT_EQ(v, seen);
    }
    // Even with that extra frame only 0.06 of 0.1 s has been played, so the value cannot have
    // reached its end.
    EXPECT_LT(v, 1);
    EXPECT_LE(updates, updatesBefore + (atOnce ? 0 : 1));
    EXPECT_EQ(tw.Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Both, DestroyedTarget, ::testing::Bool());

TEST_F(TweenTest, TweensMadeDuringATickStartOnTheNextFrame) {
    // The inner call is also due at once, yet it waits for frame 2. If new tweens joined the tick
    // in progress, a callback that kept scheduling itself with no delay would never let the frame
    // end.
    tw.DelayedCall(0, [this] {
        Note("first")();
        tw.DelayedCall(0, Note("second"));
    });
    Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"first@1", "second@2"}));
}

TEST_F(TweenTest, DelayedCallCanRunInRealTime) {
    run->GetTime().timeScale = 0;
    tw.DelayedCall(0.1f, Note("game"));
    tw.DelayedCall(0.1f, Note("real")).SetUpdate(TimeKind::Real);
    Frames(10);
    // The "game" call stays pending because no game time passes at speed 0. The real one is due at
    // 0.1 s, which is frame 5.
    EXPECT_EQ(log, (std::vector<std::string>{"real@5"}));
}

// ---- sequences ------------------------------------------------------------------------------

TEST_F(TweenTest, SequencePlaysItsPartsInTimelineOrder) {
    GameObject* g = Make({0, 0, 0});
    float v = 0;
    Tween seq = tw.Sequence();
    // The timeline is A from 0 to 0.1 s, cb1 at 0.1, B from 0.1 to 0.2, an interval up to 0.3,
    // then cb2. Join starts C together with B, so it ends at 0.14 s, frame 7. Insert places D at
    // 0.02 and its own 0.01 delay makes it due at 0.03; the first frame at or past that is frame
    // 2.
    seq.Append(tw.MoveLocal(*g, {1, 0, 0}, 0.1f).SetEase(Ease::Linear).OnComplete(Note("A")))
        .AppendCallback(Note("cb1"))
        .Append(
            tw.MoveLocal(*g, {0, 1, 0}, 0.1f).SetRelative().OnComplete(Note("B")))  // from where A left it
        .Join(tw.Float([&] { return v; }, [&](float x) { v = x; }, 1, 0.04f).OnComplete(Note("C")))
        .Insert(0.02f, tw.DelayedCall(0.01f, Note("D")))
        .AppendInterval(0.1f)
        .AppendCallback(Note("cb2"))
        .OnComplete(Note("done"));
    EXPECT_EQ(tw.Count(), 1u);  // its parts are driven by the sequence alone
    Frames(3);
    ExpectNear(g->GetTransform().LocalPosition(), {0.6f, 0, 0});
    Frames(20);
    EXPECT_EQ(log, (std::vector<std::string>{"D@2", "A@5", "cb1@5", "C@7", "B@10", "cb2@15", "done@15"}));
    // B is relative and takes its start when its turn comes, at (1, 0, 0). Read at the time of the
    // call, the start would have been (0, 0, 0) and x would fall back to 0.
    ExpectNear(g->GetTransform().LocalPosition(), {1, 1, 0});
    EXPECT_EQ(v, 1);
    EXPECT_FALSE(seq.Active());
}

TEST_F(TweenTest, SequenceDelayHoldsItsPartsAndLoopsReplayTheCallbacks) {
    GameObject* g = Make({0, 0, 0});
    Tween seq = tw.Sequence();
    seq.Append(tw.MoveLocal(*g, {1, 0, 0}, 0.1f).SetEase(Ease::Linear))
        .AppendCallback(Note("cb"))
        .SetDelay(0.1f)
        .SetLoops(2)
        .OnComplete(Note("done"));
    Frames(5);
    ExpectNear(g->GetTransform().LocalPosition(), {0, 0, 0});
    Frames(3);
    ExpectNear(g->GetTransform().LocalPosition(), {0.6f, 0, 0});
    Frames(12);
    // The delay is served once, before the first loop: the loops end at 0.2 and 0.3 s, frames 10
    // and 15. Were it repeated, the second "cb" would come at frame 20. The sequence's own
    // completion follows the last callback.
    EXPECT_EQ(log, (std::vector<std::string>{"cb@10", "cb@15", "done@15"}));
    ExpectNear(g->GetTransform().LocalPosition(), {1, 0, 0});
}

TEST_F(TweenTest, SequenceGoesOnWhenOneOfItsTargetsDies) {
    GameObject* g = Make({0, 0, 0});
    GameObject* h = Make({0, 0, 0});
    Tween seq = tw.Sequence();
    seq.Append(tw.MoveLocal(*g, {1, 0, 0}, 0.1f).OnComplete(Note("g")))
        .Join(tw.MoveLocal(*h, {1, 0, 0}, 0.1f).OnComplete(Note("h")))
        .AppendCallback(Note("cb"))
        .OnComplete(Note("done"));
    Frames(2);
    // Destroyed two frames into a five-frame move. The dead part never logs "g", but the callback
    // after it still fires at frame 5, so the timeline keeps its length.
    run->DestroyImmediate(g);
    Frames(5);
    EXPECT_EQ(log, (std::vector<std::string>{"h@5", "cb@5", "done@5"}));
    ExpectNear(h->GetTransform().LocalPosition(), {1, 0, 0});
}

TEST_F(TweenTest, KillingASequenceWithCompletionFinishesEveryPartInOrder) {
    GameObject* g = Make({0, 0, 0});
    Tween seq = tw.Sequence();
    seq.Append(tw.MoveLocal(*g, {1, 0, 0}, 1).OnComplete(Note("A")))
        .AppendCallback(Note("cb"))
        .Append(tw.MoveLocal(*g, {0, 2, 0}, 1).SetRelative().OnComplete(Note("B")))
        .OnComplete(Note("done"));
    Frames(1);
    // Only 0.02 of 2 s has been played. The remaining parts run in timeline order within this
    // call, hence "@1" on each entry, and B's offset is added to where A ended: (1, 2, 0).
    seq.Kill(true);
    EXPECT_EQ(log, (std::vector<std::string>{"A@1", "cb@1", "B@1", "done@1"}));
    ExpectNear(g->GetTransform().LocalPosition(), {1, 2, 0});
    EXPECT_EQ(tw.Count(), 0u);
    Frames(2);
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(TweenTest, CallbacksMayKillTheirOwnSequence) {
    Tween seq = tw.Sequence();
    seq.AppendInterval(0.02f)
        .AppendCallback([&] { seq.Kill(); })
        .AppendCallback(Note("after"))
        .OnComplete(Note("done"));
    Frames(3);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(seq.Active());
}

}  // namespace
