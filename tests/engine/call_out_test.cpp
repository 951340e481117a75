// A throw from game code, wherever the engine calls it, is one log line and the frame goes on.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/collider2d.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "engine/scheduler.h"
#include "engine/tween.h"
#include "test_runtime.h"

namespace {

using engine::GameObject;

class Thrower : public engine::Component {
    ENGINE_COMPONENT(Thrower)
public:
    bool throwOnDown = false, throwOnUp = false;
    int updates = 0, downs = 0, ups = 0;

protected:
    void Update() override { ++updates; }
    void OnPointerDown(const engine::PointerEvent&) override {
        // Counted before the throw, so a call that fails still shows in the count.
        ++downs;
        if (throwOnDown) throw std::runtime_error("down boom");
    }
    void OnPointerUp(const engine::PointerEvent&) override {
        ++ups;
        if (throwOnUp) throw std::runtime_error("up boom");
    }
};

struct CallOutCase {
    const char* name;
    // Sets up a call into game code that throws; the run then plays a few frames.
    std::function<void(engine::Runtime&, Thrower&)> arrange;
    // The whole line the log must hold once: the component or engine part, the call that failed,
    // then the exception's own text.
    const char* expectedLine;
};

// A box under the screen's centre, so a press at the centre lands on the thrower.
Thrower& Target(engine::Runtime& run) {
    GameObject* g = run.CreateObject("Target");
    g->AddComponent<engine::BoxCollider2D>()->SetSize({4, 4});
    return *g->AddComponent<Thrower>();
}

// Only queues the event; the target sees it during a later Step. The point is half the screen
// size, so it stays at the centre whatever size the test run uses.
void Press(engine::Runtime& run, engine::PointerPhase phase) {
    const engine::Vec2 centre = run.GetBackend().GetRenderer().ScreenSize() / 2;
    run.GetInput().Push({phase, centre});
}

class CallOut : public ::testing::TestWithParam<CallOutCase> {};

TEST_P(CallOut, IsLoggedOnceAndTheFrameGoesOn) {
    testing_support::TestRun run{PINFALL_FIXTURES_DIR};
    Thrower& target = Target(*run);
    GameObject* bystander = run->CreateObject("Bystander");
    auto* other = bystander->AddComponent<Thrower>();
    // The SceneLoadCallback case loads another scene. The bystander has to survive that, because
    // other is read after the step.
    run->DontDestroyOnLoad(bystander);
    run.Step(0.04f);
    engine::LogCapture logs;
    GetParam().arrange(*run, target);
    // At 0.02 s a frame this is ten frames, enough for the 0.05 s tweens and the 0.02 s delay to
    // come due. An exception the engine let through would leave Step and fail here.
    EXPECT_NO_THROW(run.Step(0.2f));
    // Exactly one: a swallowed throw gives 0, and a callback that is called again and throws again
    // gives 2 or more.
    EXPECT_EQ(logs.Count(GetParam().expectedLine), 1u) << logs.Text();
    // The other components were called all along, and the frame after still runs.
    const int before = other->updates;
    run.Step(0.04f);
    EXPECT_GT(other->updates, before);
}

INSTANTIATE_TEST_SUITE_P(
    EveryPath, CallOut,
    ::testing::Values(
        CallOutCase{"PointerDown",
                    [](engine::Runtime& run, Thrower& t) {
                        t.throwOnDown = true;
                        Press(run, engine::PointerPhase::Down);
                        // Press and release are queued together, so the pointer isn't left held
                        // down when the case ends.
                        Press(run, engine::PointerPhase::Up);
                    },
                    "[Engine] Thrower.OnPointerDown failed: down boom"},
        CallOutCase{"PointerUp",
                    [](engine::Runtime& run, Thrower& t) {
                        // Only the release throws; the press before it goes through normally.
                        t.throwOnUp = true;
                        Press(run, engine::PointerPhase::Down);
                        Press(run, engine::PointerPhase::Up);
                    },
                    "[Engine] Thrower.OnPointerUp failed: up boom"},
        CallOutCase{"TweenComplete",
                    [](engine::Runtime& run, Thrower& t) {
                        // OnComplete comes once, when the 0.05 s move ends, so it can throw every
                        // time it is called and still log one line.
                        run.GetTweens()
                            .Move(t.GetGameObject(), {1, 0, 0}, 0.05f)
                            .OnComplete([] { throw std::runtime_error("tween boom"); });
                    },
                    "[Engine] Tween.OnComplete failed: tween boom"},
        CallOutCase{"TweenUpdate",
                    [](engine::Runtime& run, Thrower& t) {
                        bool thrown = false;
                        run.GetTweens()
                            .Move(t.GetGameObject(), {1, 0, 0}, 0.05f)
                            .OnUpdate([thrown]() mutable {
                                // OnUpdate runs on each frame of the move, and throwing every time
                                // would log several lines. exchange returns the old value and sets
                                // the flag before the throw: the first call sees false and throws,
                                // the next sees true and returns. The lambda is mutable so it can
                                // change its own copy.
                                if (std::exchange(thrown, true)) return;
                                throw std::runtime_error("update boom");
                            });
                    },
                    "[Engine] Tween.OnUpdate failed: update boom"},
        CallOutCase{"OwnedDelayedCall",
                    [](engine::Runtime& run, Thrower& t) {
                        // The thrower is passed as the call's owner, and the expected line names
                        // it: Thrower.DelayedCall.
                        run.GetScheduler().Delay(
                            0.02f, [] { throw std::runtime_error("delay boom"); }, engine::TimeKind::Game, &t);
                    },
                    "[Engine] Thrower.DelayedCall failed: delay boom"},
        CallOutCase{"SceneLoadCallback",
                    [](engine::Runtime& run, Thrower&) {
                        // The scene list gives index 0 its meaning, so it is set before the load.
                        // The callback runs during a later Step, not inside arrange, and the test
                        // doesn't touch target after this.
                        run.SetSceneList({"Scenes/EmptyScene"});
                        run.LoadSceneAsync(0, [] { throw std::runtime_error("load boom"); });
                    },
                    "[Engine] Runtime.LoadSceneAsync failed: load boom"}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike the table's cases, press and release fall in separate frames here. The engine must
// therefore remember which object was pressed even though its OnPointerDown threw.
TEST(CallOutPointer, AThrowOnPressStillDeliversTheRelease) {
    testing_support::TestRun run{PINFALL_FIXTURES_DIR};
    Thrower& target = Target(*run);
    target.throwOnDown = true;
    run.Step(0.04f);
    engine::LogCapture logs;
    Press(*run, engine::PointerPhase::Down);
    run.Step(0.02f);
    Press(*run, engine::PointerPhase::Up);
    run.Step(0.02f);
    // One call each: the failed press isn't tried again on the next frame, and it counts because
    // downs goes up before the throw.
    EXPECT_EQ(target.downs, 1);
    EXPECT_EQ(target.ups, 1);
}

}  // namespace
