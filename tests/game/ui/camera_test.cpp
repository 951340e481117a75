// The cameras: the same width of the level on every screen, the zoom onto the hero at the end of
// a level and back, the story camera's steps.
#include "engine/camera.h"

#include <gtest/gtest.h>

#include "core/event_key.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "screens_fixture.h"
#include "ui/camera_fit.h"
#include "ui/fix_size_camera.h"
#include "ui/hero_camera.h"

namespace {

using screens_testing::ScreensRun;

// OrthographicSize is the horizon times the screen's height over its width, and that ratio is
// never taken below 16:9. At 900 x 1950 it gives 1950 / 900 * 3 = 6.5. At 1200 x 1600 the ratio is
// only 1.33, so 16 / 9 * 3 = 5.33 is used instead, as it is for a screen of zero size. The horizon
// is half the width shown, which is why 4.5 means 9 units across.
TEST(CameraFit, TheSizeShowsTheSameWidthOnEveryScreen) {
    struct Case {
        float width, height, horizon, size;
    };
    const Case cases[] = {
        {1080, 1920, 3, 16.0f / 9 * 3},  // 9:16
        {900, 1950, 3, 6.5f},            // 9:19.5: taller phones see more of the level's height
        {540, 960, 4.5f, 8},             // the shipped levels' 9 units across
        {1280, 720, 3, 16.0f / 9 * 3},   // a wide window frames the level in a portrait column
        {1200, 1600, 3, 16.0f / 9 * 3},  // wider than a phone too
        {0, 0, 3, 16.0f / 9 * 3},        // no screen yet
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CameraFit::OrthographicSize({c.width, c.height}, c.horizon), c.size, 1e-4f)
            << c.width << " x " << c.height;
}

// Runs on a 900 x 1950 screen with level 0 loaded, so the camera under test belongs to a level and
// not to the test itself.
struct HeroCameraTest : ::testing::Test {
    ScreensRun run{900, 1950};
    HeroCamera* cameras = nullptr;
    engine::Camera* main = nullptr;

    // The level has to be loaded and one frame run before MainCamera is read, since the camera
    // comes with the level. Without a HeroCamera, main stays null, and the tests assert on it
    // before reading it.
    HeroCameraTest() {
        cameras = HeroCamera::Instance();
        ScreensRun::Levels().LoadLevel(0, false, true);
        run.Step(0.02f);
        main = cameras ? cameras->MainCamera() : nullptr;
    }
    // The zoom is started through the event and not by a call on HeroCamera, so these tests also
    // cover its subscription to PositionTarget.
    void Target(engine::Vec3 at) {
        Morvo::EventDispatcher::Instance()->Dispatch(EventKey::PositionTarget{at});
    }
};

TEST_F(HeroCameraTest, EachLevelsCameraIsFittedWhenTheLevelStarts) {
    ASSERT_NE(cameras, nullptr);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main, engine::Camera::Main(run.Run())) << "the level's own camera";
    // The expected size follows the horizon set in the scene: a horizon of 3 would give 6.5 on
    // this screen. DefaultOrthographic must hold the same value as the camera itself.
    const float expected = 1950.0f / 900 * cameras->HorizonSize();
    EXPECT_NEAR(main->orthographicSize, expected, 1e-4f);
    EXPECT_NEAR(cameras->DefaultOrthographic(), expected, 1e-4f);
    // The next level brings a camera of its own, fitted the same way.
    ScreensRun::Levels().LoadLevel(1, false, true);
    engine::Camera* next = cameras->MainCamera();
    ASSERT_NE(next, nullptr);
    // The earlier camera is only compared by address here. Its level has been replaced, so nothing
    // is read through the old pointer.
    EXPECT_NE(next, main);
    EXPECT_NEAR(next->orthographicSize, expected, 1e-4f);
}

// The zoom has two stages: the size first grows by PullBack over PullBackSeconds, then shrinks to
// the zoom size over ZoomSeconds while the camera moves to the target. The resting size and
// position are noted beforehand, because ResetZoom has to return to both.
TEST_F(HeroCameraTest, TheZoomPullsBackThenClosesOnTheTargetAndResetComesBack) {
    ASSERT_NE(main, nullptr);
    const float rest = main->orthographicSize;
    const engine::Vec3 home = main->GetTransform().Position();
    Target({1.5f, -2, 0});
    run.Step(HeroCamera::PullBackSeconds);
    // This is checked right where the two stages meet, so the tolerance is wider than for the
    // settled values. The later steps run 0.05 s past the end for the same reason.
    EXPECT_NEAR(main->orthographicSize, rest + HeroCamera::PullBack, 0.02f);
    run.Step(HeroCamera::ZoomSeconds + 0.05f);
    EXPECT_NEAR(main->orthographicSize, 4.5f, 1e-3f) << "the scene's zoom size";
    const engine::Vec3 at = main->GetTransform().Position();
    EXPECT_NEAR(at.x, 1.5f, 1e-3f);
    // The camera settles 0.1 below the target's height: a target at -2 gives -2.1, and one at 1
    // gives 0.9 in the next test. Its depth stays as it was, so the target's z of 0 is not copied.
    EXPECT_NEAR(at.y, -2.1f, 1e-3f);
    EXPECT_NEAR(at.z, home.z, 1e-3f);

    cameras->ResetZoom();
    run.Step(HeroCamera::ResetSeconds + 0.05f);
    EXPECT_NEAR(main->orthographicSize, rest, 1e-3f);
    EXPECT_NEAR(main->GetTransform().Position().x, home.x, 1e-3f);
    EXPECT_NEAR(main->GetTransform().Position().y, home.y, 1e-3f);
}

// The first zoom is interrupted after 0.4 s. The second pull-back is measured from the size
// reached by then and not from the resting size, so the view does not jump when a new target
// arrives.
TEST_F(HeroCameraTest, ASecondTargetStartsOverFromWhereTheFirstZoomHadGot) {
    ASSERT_NE(main, nullptr);
    Target({0, 0, 0});
    run.Step(0.4f);
    const float midway = main->orthographicSize;
    Target({1, 1, 0});
    run.Step(HeroCamera::PullBackSeconds);
    EXPECT_NEAR(main->orthographicSize, midway + HeroCamera::PullBack, 0.02f);
    run.Step(HeroCamera::ZoomSeconds + 0.05f);
    EXPECT_NEAR(main->GetTransform().Position().x, 1, 1e-3f);
    EXPECT_NEAR(main->GetTransform().Position().y, 0.9f, 1e-3f);
}

// ---- a scene's own cameras -------------------------------------------------------------------

constexpr const char* kStoryScene = R"({"name": "Cameras",
 "components": [{"type": "HeroCamera", "horizonSize": 3, "defaultCamera": "Main", "effectCamera": "Effect",
                 "storyCamera": "Story", "panel": "Overlay"}],
 "children": [
  {"name": "Main", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Effect", "active": false, "components": [{"type": "Camera"}]},
  {"name": "Story", "active": false, "position": [1, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Menu", "components": [{"type": "Camera"}, {"type": "FixSizeCamera", "horizonSize": 4.5}]},
  {"name": "Overlay", "active": false}]})";

// Passing false leaves the run without the game scene, so the HeroCamera found later through
// Instance() is the one from the template above.
TEST(SceneCameras, TheNamedCamerasAreFittedAndTheStoryCameraStepsRight) {
    ScreensRun run(540, 960, false);
    engine::OwnedTemplate scene = run->Templates().Parse(kStoryScene, "story cameras");
    ASSERT_TRUE(scene);
    engine::GameObject* root = run->Instantiate(*scene);
    run.Step(0.02f);
    // Cameras are looked up by name under the root, which also reaches the Effect and Story
    // objects while they are inactive. Both must be fitted before they are ever shown.
    auto camera = [&](const char* name) {
        return root->GetTransform().Find(name)->Owner().GetComponent<engine::Camera>();
    };
    const float size = 16.0f / 9 * 3;
    EXPECT_NEAR(camera("Main")->orthographicSize, size, 1e-4f);
    EXPECT_NEAR(camera("Effect")->orthographicSize, size, 1e-4f);
    EXPECT_NEAR(camera("Story")->orthographicSize, size * HeroCamera::StoryScale, 1e-4f);
    EXPECT_NEAR(camera("Menu")->orthographicSize, 8, 1e-4f);

    auto* events = Morvo::EventDispatcher::Instance();
    // Only the height is taken from the event, raised by half a unit: 2 gives 2.5 and -1 gives
    // -0.5. The x of 4 is ignored, and the camera moves from its own 1 to 1.5 and then to 2.
    events->Dispatch(EventKey::PositionStory{{4, 2, 0}});
    engine::GameObject& story = camera("Story")->GetGameObject();
    EXPECT_TRUE(story.ActiveSelf());
    EXPECT_NEAR(story.GetTransform().Position().x, 1.5f, 1e-4f);
    EXPECT_NEAR(story.GetTransform().Position().y, 2.5f, 1e-4f);
    events->Dispatch(EventKey::PositionStory{{4, -1, 0}});
    EXPECT_NEAR(story.GetTransform().Position().x, 2.0f, 1e-4f) << "each step goes a further half unit right";
    EXPECT_NEAR(story.GetTransform().Position().y, -0.5f, 1e-4f);
    EXPECT_NEAR(story.GetTransform().Position().z, -10, 1e-4f);

    // Besides ending a zoom, a reset turns the story camera off and the effect camera on.
    HeroCamera::Instance()->ResetZoom();
    EXPECT_FALSE(story.ActiveSelf());
    EXPECT_TRUE(camera("Effect")->GetGameObject().ActiveSelf());

    // The overlay is up while a level runs.
    engine::GameObject& overlay = root->GetTransform().Find("Overlay")->Owner();
    // StartNewLevel shows the overlay, and either EndGame or TurnOff hides it. It is shown again
    // in between so that TurnOff is tested from the visible state.
    events->Dispatch(EventKey::StartNewLevel{0});
    EXPECT_TRUE(overlay.ActiveSelf());
    events->Dispatch(EventKey::EndGame{});
    EXPECT_FALSE(overlay.ActiveSelf());
    events->Dispatch(EventKey::StartNewLevel{0});
    events->Dispatch(EventKey::TurnOff{});
    EXPECT_FALSE(overlay.ActiveSelf());
}

}  // namespace
