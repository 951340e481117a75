// The environment around the levels: the backdrop changes every five levels, a win bursts and
// claps, and the finger leaves a trail.
#include <gtest/gtest.h>

#include "elements/element_effect.h"
#include "elements/enviroment_effect.h"
#include "elements/finger_trail.h"
#include "elements_fixture.h"
#include "engine/camera.h"
#include "engine/input.h"

namespace elements_test {
namespace {

// Adds the shared environment instance to the element scene and drives it by dispatching events,
// not by calling it. The step has to come before any dispatch, since until then the effect is not
// listening. Results are read back from the backdrops' active flags, the burst, the log and the
// trail.
struct Environment : ElementScene {
    EnviromentEffect* env = nullptr;
    Environment() {
        env = EnviromentEffect::Instance();
        run.Step(0.02f);  // started: it listens
    }
    // No frame is stepped after the dispatch, so tests that read Shown() straight afterwards rely
    // on the handler having finished inside Dispatch.
    void Start(int level) { Morvo::EventDispatcher::Instance()->Dispatch(EventKey::StartNewLevel{level}); }
    // The backdrop switched on, or −1 when none is.
    int Shown() const {
        int shown = -1, on = 0;
        // Runs through the whole list instead of stopping at the first hit, so a second backdrop
        // left on is counted and fails the check below.
        for (size_t i = 0; i < env->backgrounds.size(); ++i)
            if (env->backgrounds[i]->ActiveSelf()) shown = int(i), ++on;
        EXPECT_LE(on, 1) << "one backdrop at a time";
        return shown;
    }
};

TEST_F(Environment, IsCopiedFromItsTemplateAndKeptAcrossScenes) {
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(EnviromentEffect::Instance(), env);
    EXPECT_TRUE(env->GetGameObject().KeptAlive());
    EXPECT_EQ(env->backgrounds.size(), 3u);
    // Backdrop 0 is up before any StartNewLevel has been dispatched, although the fixture has set
    // the saved level to 5.
    EXPECT_EQ(Shown(), 0);
}

TEST_F(Environment, TheBackdropChangesWhenTheLevelCrossesIntoAnotherFive) {
    struct Step {
        int level;
        bool changes;
    };
    // Indices are 0-based: levels 0–4 share a backdrop, 5–9 the next; going back counts too.
    const Step steps[] = {{0, true},  {1, false}, {4, false},  {5, true}, {6, false},
                          {9, false}, {10, true}, {10, false}, {4, true}, {3, false}};
    int before = Shown();
    // The rows share one instance, so each expectation is relative to the level before it: 10
    // changes after 9 (10/5 = 2, 9/5 = 1), a repeated 10 does not, and 4 changes again (4/5 = 0).
    // The first event switches too, even though it starts level 0.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.level);
        Start(s.level);
        const int now = Shown();
        ASSERT_GE(now, 0);
        // Compared with the previous backdrop and not with a fixed index, so the test does not
        // depend on which other one is picked.
        EXPECT_EQ(now != before, s.changes);
        EXPECT_EQ(env->CurrentBackground(), now);
        EXPECT_EQ(env->OldLevel(), s.level);
        before = now;
    }
}

TEST_F(Environment, WithFewerThanTwoBackdropsNothingChanges) {
    // Leaves only the backdrop that is already on. Levels 0 and 5 lie in different fives, so with
    // the full list both events would switch.
    env->backgrounds.resize(1);
    Start(0);
    Start(5);
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(env->CurrentBackground(), 0);
}

TEST_F(Environment, AWinBurstsAndClapsAndALossDoesNeither) {
    ElementEffect* burst = env->win.Get();
    ASSERT_NE(burst, nullptr);
    EXPECT_FALSE(burst->GetGameObject().ActiveSelf());
    // The loss is sent before the win: once a win has logged clapWin, its absence could no longer
    // be checked.
    Morvo::EventDispatcher::Instance()->Dispatch(EventKey::EndGame{0, false});
    EXPECT_FALSE(burst->GetGameObject().ActiveSelf());
    EXPECT_EQ(logs.Text().find("clapWin"), std::string::npos);

    run.Step(0.5f);
    Morvo::EventDispatcher::Instance()->Dispatch(EventKey::EndGame{0, true});
    EXPECT_TRUE(burst->GetGameObject().ActiveSelf());
    EXPECT_TRUE(burst->Playing());
    EXPECT_DOUBLE_EQ(burst->StartedAt(), run->GetTime().time);
    EXPECT_NE(logs.Text().find("[SoundManager] Play clapWin (1)"), std::string::npos);

    // Without its burst a win is still applauded.
    logs.Clear();
    // The log has just been emptied, so the clapWin found below must come from this second win.
    env->win.Reset();
    Morvo::EventDispatcher::Instance()->Dispatch(EventKey::EndGame{0, true});
    EXPECT_NE(logs.Text().find("Missing particle"), std::string::npos);
    EXPECT_NE(logs.Text().find("[SoundManager] Play clapWin (1)"), std::string::npos);
}

TEST_F(Environment, TheTrailFollowsAHeldFingerAndStartsAfreshWithEachPress) {
    ASSERT_TRUE(LoadFloor(""));
    auto* trail = env->trail->GetComponent<FingerTrail>();
    ASSERT_NE(trail, nullptr);
    engine::Camera* camera = engine::Camera::Main();
    // Points are given in world units and turned into screen positions by the floor's camera,
    // which is why LoadFloor comes first; the step lets the event be read.
    auto press = [&](engine::PointerPhase phase, engine::Vec2 world) {
        run->GetInput().Push({phase, camera->WorldToScreenPoint(world)});
        run.Step(0.02f);
    };
    press(engine::PointerPhase::Down, {-1, 1});
    // Five moves of 0.2 bring the finger from x = -1 to x = 0; with the press that makes 1 + 5 = 6
    // points.
    for (int i = 1; i <= 5; ++i) press(engine::PointerPhase::Move, {-1 + 0.2f * i, 1});
    const engine::Vec2 at = env->trail->GetTransform().Position().XY();
    EXPECT_NEAR(at.x, 0, 1e-3f);
    EXPECT_NEAR(at.y, 1, 1e-3f);
    EXPECT_EQ(trail->PointCount(), 6u);
    press(engine::PointerPhase::Up, {0, 1});
    // A new press elsewhere: the old stroke does not join it.
    press(engine::PointerPhase::Down, {1.5f, 2});
    EXPECT_EQ(trail->PointCount(), 1u);
    // Let go, the trail fades out within its quarter second.
    press(engine::PointerPhase::Up, {1.5f, 2});
    run.Step(0.3f);
    EXPECT_EQ(trail->PointCount(), 1u) << "only where it rests";
}

}  // namespace
}  // namespace elements_test
