// How the game gets from its first frame to home: the logo's fade, the transition that covers
// the scene load and uncovers the game scene, and what a transition or a logo does when it
// cannot run as laid out. And the panels' place on the interface: one canvas, drawn in stack
// order, fitted to the screen's shape; every button clicking the same way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/templates.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "screens_fixture.h"
#include "ui/home_panel.h"
#include "ui/logo_scene.h"
#include "ui/rate_me.h"
#include "ui/shop_panel.h"
#include "ui/transition.h"

namespace {

using screens_testing::ScreensRun;

// Gives null when there is no transition at all, so a test asserts on the result once before
// reading its alpha.
engine::ui::Image* Cover() {
    Transition* t = Transition::Instance();
    return t ? t->Background() : nullptr;
}

// The steps follow one timeline. About one second in, the title is halfway through its fade; at
// about two seconds the fade is over and the transition starts. One FadeDuration later the screen
// is covered and scene 1 replaces scene 0, and after ExitDelay and a second fade the transition
// has switched itself off.
TEST(LogoFlow, TheTitleFadesInThenTheTransitionCoversTheLoadOfTheGameScene) {
    ScreensRun run(540, 960, false);
    ASSERT_TRUE(run->LoadSceneNow(0));
    run.Step(0.02f);
    auto* title = run->FindObjectOfType<LogoScene>();
    ASSERT_NE(title, nullptr);
    auto* image = title->GetGameObject().GetComponent<engine::ui::Image>();
    EXPECT_NEAR(image->Alpha(), LogoScene::StartAlpha, 0.02f);
    run.Step(1.0f);
    EXPECT_GT(image->Alpha(), 0.3f);
    EXPECT_LT(image->Alpha(), 0.8f);
    EXPECT_EQ(run->ActiveSceneIndex(), 0);

    run.Step(1.0f);  // the fade is over: the transition starts covering
    ASSERT_NE(Cover(), nullptr);
    EXPECT_TRUE(Transition::Instance()->Running());
    // The transition is running but the old scene is still active, because the load waits until
    // the cover is complete. Loading sooner would let the change of scene be seen.
    EXPECT_EQ(run->ActiveSceneIndex(), 0);
    run.Step(Transition::Instance()->FadeDuration() + 0.05f);
    EXPECT_EQ(run->ActiveSceneIndex(), 1) << "the game scene loads under the cover";
    EXPECT_GT(Cover()->Alpha(), 0.95f);
    EXPECT_TRUE(ScreensRun::Open(ScreensRun::Panel<HomePanel>())) << "home opens behind it";

    run.Step(LogoScene::ExitDelay + Transition::Instance()->FadeDuration() + 0.05f);
    EXPECT_FALSE(Transition::Instance()->Running());
    EXPECT_FALSE(Transition::Instance()->GetGameObject().ActiveSelf());
    EXPECT_FALSE(run.logs.Contains(engine::LogLevel::Error, "")) << run.logs.Text();
}

TEST(LogoFlow, WithoutItsImageTheLogoSaysSoAndLoadsTheGameSceneAfterItsTime) {
    ScreensRun run(540, 960, false);
    engine::OwnedTemplate logo = run->Templates().Parse(
        R"({"name": "Logo", "components": [{"type": "LogoScene", "duration": 1}]})", "bare logo");
    ASSERT_TRUE(logo);
    // The scene list puts the game scene at index 1. The logo is placed from a template and not
    // loaded from the list, so the active index is -1 until the game scene loads.
    run->SetSceneList({Session::LogoScene, Session::GameScene});
    run->Instantiate(*logo);
    run.Step(0.5f);
    EXPECT_TRUE(run.logs.Contains(engine::LogLevel::Error, "Add for me the image logo please :)"))
        << run.logs.Text();
    EXPECT_EQ(run->ActiveSceneIndex(), -1);
    // The two steps add up to 1.1 s, just over the logo's duration of 1. A missing image therefore
    // costs the fade but does not stop the game from starting.
    run.Step(0.6f);
    EXPECT_EQ(run->ActiveSceneIndex(), 1);
}

// With an enter delay of 0.1 and an exit delay of 0.2, the order is delay, fade in, enter
// callback, delay while covered, fade out, exit callback. The second call arrives while the first
// runs and is dropped rather than queued, so neither of its callbacks ever runs.
TEST(TransitionRules, ACallWhileOneRunsIsDroppedAndEachCallbackRunsOnce) {
    ScreensRun run;
    Transition* transition = Transition::Instance();
    ASSERT_NE(transition, nullptr);
    int entered = 0, exited = 0, other = 0;
    MonoBehaviorExtension::DoTransition([&] { ++entered; }, [&] { ++exited; }, 0.1f, 0.2f);
    MonoBehaviorExtension::DoTransition([&] { ++other; }, [&] { ++other; });
    run.Step(0.1f);
    EXPECT_EQ(entered, 0) << "the enter delay first";
    run.Step(transition->FadeDuration() + 0.02f);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(exited, 0);
    run.Step(0.2f);
    EXPECT_GT(Cover()->Alpha(), 0.9f) << "the exit delay keeps the screen covered";
    run.Step(transition->FadeDuration() + 0.02f);
    EXPECT_EQ(exited, 1);
    EXPECT_EQ(other, 0);
    // Once it is over another can run.
    MonoBehaviorExtension::DoTransition([&] { ++other; });
    // Leaves time for both fades, covering and uncovering, and a little more.
    run.Step(transition->FadeDuration() * 2 + 0.1f);
    EXPECT_EQ(other, 1);
}

// The missing image is reported as soon as the object is created. StartTransition then does
// nothing, and even with both delays at zero the enter callback is not called, so a caller cannot
// count on it to load a scene.
TEST(TransitionRules, OneWithNothingToCoverTheScreenWithSaysSoAndNeverRuns) {
    ScreensRun run(540, 960, false);
    engine::OwnedTemplate bare =
        run->Templates().Parse(R"({"name": "Transition", "components": [{"type": "Transition"}]})", "bare");
    ASSERT_TRUE(bare);
    engine::GameObject* copy = run->Instantiate(*bare);
    EXPECT_TRUE(run.logs.Contains(engine::LogLevel::Error,
                                  "Transition is Initialized but background image is NULL!"));
    bool called = false;
    copy->GetComponent<Transition>()->StartTransition([&] { called = true; }, {}, 0, 0);
    run.Step(1);
    EXPECT_FALSE(called);
}

// ---- the panels on the interface -----------------------------------------------------------

TEST(PanelsOnTheCanvas, APanelShownOverAnotherIsDrawnOverItWhateverWasMadeFirst) {
    ScreensRun run;
    UIManagerSystem& ui = ScreensRun::Ui();
    ASSERT_NE(ui.GetGameObject().GetComponent<engine::ui::Canvas>(), nullptr);
    // The rating prompt made and put away before the shop is first made.
    ui.HideAll();
    RateMe* rate = ui.Show<RateMe>({}, ShowType::KeepCurrent);
    ui.Hide<RateMe>();
    ShopPanel* shop = ui.Show<ShopPanel>({}, ShowType::DissmissCurrent);
    ui.Show<RateMe>({}, ShowType::KeepCurrent);
    EXPECT_GT(rate->GetTransform().SiblingIndex(), shop->GetTransform().SiblingIndex());
    ui.HideAll();
    HomePanel* home = ui.Show<HomePanel>({}, ShowType::DissmissCurrent);
    ui.Show<RateMe>({}, ShowType::KeepCurrent);
    // A press on the prompt's dimming stops there instead of reaching home's buttons.
    engine::GameObject* settings = run.Element(home->GetGameObject(), "Settings");
    run.Tap(settings);
    // The open panels are listed from the bottom up, and the list is unchanged after the press.
    EXPECT_EQ(ui.ActivingPanels(), (std::vector<Panel*>{home, rate})) << "the settings did not open";
}

// The mode depends on the screen's shape. At 9:16 or taller (540 x 960, 900 x 1950) the canvas
// uses Expand; at anything wider (1280 x 720, 1200 x 1600) it uses Fit. This is the same dividing
// line at which the cameras stop narrowing their view.
TEST(PanelsOnTheCanvas, TheCanvasWidensForTallPhonesAndKeepsAColumnOnWideWindows) {
    struct Case {
        int width, height;
        engine::ui::Canvas::ScaleMode mode;
    };
    for (const Case& c : {Case{540, 960, engine::ui::Canvas::ScaleMode::Expand},
                          Case{900, 1950, engine::ui::Canvas::ScaleMode::Expand},
                          Case{1280, 720, engine::ui::Canvas::ScaleMode::Fit},
                          Case{1200, 1600, engine::ui::Canvas::ScaleMode::Fit}}) {
        // The screen's size is fixed when a run is made, so each case needs a run of its own.
        ScreensRun run(c.width, c.height);
        auto* canvas = ScreensRun::Ui().GetGameObject().GetComponent<engine::ui::Canvas>();
        EXPECT_EQ(canvas->scaleMode, c.mode) << c.width << " x " << c.height;
        // Home's top corners stay on screen either way.
        const engine::Rect gear =
            run.Get<engine::ui::RectTransform>(ScreensRun::Panel<HomePanel>()->GetGameObject(), "Settings")
                ->ScreenRect();
        EXPECT_GE(gear.y, 0);
        EXPECT_GE(gear.x, 0);
    }
}

TEST(PanelsOnTheCanvas, EveryButtonClicksThroughTheSoundManager) {
    ScreensRun run;
    // The log is emptied first, so the count covers this one press and nothing from start-up.
    run.logs.Clear();
    run.Tap(ScreensRun::Panel<HomePanel>()->GetGameObject(), "Shop");
    EXPECT_EQ(run.logs.Count("[SoundManager] Play clickEffect"), 1u) << run.logs.Text();
}

}  // namespace
