// The headless backend: invisible and silent (its audio is tested with the recorder), but with the window's
// screen-to-world mapping, so scripted taps land where a player's would, and keys fed in by a script read as
// they would.
#include <gtest/gtest.h>

#include "draw_recorder.h"
#include "engine/audio_recorder.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/platform.h"
#include "engine/view.h"
#include "test_runtime.h"

namespace {

using engine::Key;
using engine::Vec2;

TEST(View, MapsScreenPixelsToTheWorldLikeAnOrthographicCamera) {
    const engine::View view{{2, -3}, 8, {540, 960}};  // 60 pixels per unit
    EXPECT_FLOAT_EQ(view.PixelsPerUnit(), 60);
    struct Case {
        Vec2 screen, world;
    };
    const Case cases[] = {
        {{270, 480}, {2, -3}},    // the centre is the view centre
        {{270, 0}, {2, 5}},       // the top edge is halfHeight above it
        {{270, 960}, {2, -11}},   // y grows downward on screen, upward in the world
        {{0, 0}, {2 - 4.5f, 5}},  // the width follows the screen's shape
        {{330, 540}, {3, -4}},    // one unit right and one down
    };
    for (const Case& c : cases) {
        Vec2 w = view.ScreenToWorld(c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-4f) << c.screen.x << "," << c.screen.y;
        EXPECT_NEAR(w.y, c.world.y, 1e-4f) << c.screen.x << "," << c.screen.y;
        Vec2 back = view.WorldToScreen(c.world);
        EXPECT_NEAR(back.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(back.y, c.screen.y, 1e-3f);
    }
    EXPECT_EQ(view.WorldRect(), (engine::Rect{2 - 4.5f, -11, 9, 16}));
    // A camera shrunk to nothing still maps to finite points.
    const engine::View flat{{1, 1}, 0, {540, 960}};
    EXPECT_TRUE(std::isfinite(flat.ScreenToWorld({0, 0}).x));
}

TEST(View, CameraPointerAndRendererAgree) {
    testing_support::RecordingRun r;
    Vec2 screen = r.backend.renderer.ScreenSize();
    engine::Input& input = r->GetInput();

    // With no camera: the default camera's view, around the origin.
    input.Push({engine::PointerPhase::Down, {screen.x / 2, 0}});
    r.Frame();
    EXPECT_NEAR(input.MouseWorldPosition().y, engine::Camera::kDefaultOrthographicSize, 1e-4f);
    EXPECT_EQ(r.backend.renderer.GetView().halfHeight, engine::Camera::kDefaultOrthographicSize);

    engine::GameObject* g = r->CreateObject("Main Camera");
    g->SetTag("MainCamera");
    auto* cam = g->AddComponent<engine::Camera>();
    cam->orthographicSize = 4;
    g->GetTransform().SetPosition({10, 20, -10});
    const Vec2 corner{0, screen.y};
    input.Push({engine::PointerPhase::Up, corner});
    r.Frame();
    const Vec2 expected = Vec2{10, 20} + Vec2{-screen.x / 2, -screen.y / 2} / (screen.y / 8);
    EXPECT_NEAR(input.MouseWorldPosition().x, expected.x, 1e-4f);
    EXPECT_NEAR(input.MouseWorldPosition().y, expected.y, 1e-4f);
    EXPECT_EQ(cam->ScreenToWorldPoint(corner), input.MouseWorldPosition());
    const engine::View& drawn = r.backend.renderer.GetView();
    EXPECT_EQ(drawn.WorldToScreen(expected), cam->WorldToScreenPoint(expected));
    EXPECT_EQ(drawn.center, Vec2(10, 20));
}

TEST(Input, KeysPressHoldAndRelease) {
    testing_support::TestRun run;
    engine::Input& in = run->GetInput();
    auto frame = [&](std::initializer_list<engine::KeyInput> keys) {
        engine::InputEvents events;
        events.keys = keys;
        in.Push(events);
        run->Frame(0.02f);
    };
    frame({{Key::Escape, true}, {Key::A, true}});
    EXPECT_TRUE(in.GetKeyDown(Key::Escape));
    EXPECT_TRUE(in.GetKey(Key::Escape));
    EXPECT_TRUE(in.GetKeyDown(Key::A));
    EXPECT_FALSE(in.GetKeyDown(Key::Enter));

    frame({{Key::Escape, true}});  // still held: no second press
    EXPECT_FALSE(in.GetKeyDown(Key::Escape));
    EXPECT_TRUE(in.GetKey(Key::Escape));

    frame({{Key::Escape, false}, {Key::Digit7, true}, {Key::Digit7, false}});
    EXPECT_TRUE(in.GetKeyUp(Key::Escape));
    EXPECT_FALSE(in.GetKey(Key::Escape));
    EXPECT_TRUE(in.GetKey(Key::A));
    // Pressed and let go between two frames: the press is not lost.
    EXPECT_TRUE(in.GetKeyDown(Key::Digit7));
    EXPECT_TRUE(in.GetKeyUp(Key::Digit7));
    EXPECT_FALSE(in.GetKey(Key::Digit7));

    frame({{Key::None, true}, {Key::Count, true}});
    EXPECT_FALSE(in.GetKeyUp(Key::Escape));
    EXPECT_FALSE(in.GetKey(Key::None));
    EXPECT_EQ(engine::KeyForChar('q'), Key::Q);
    EXPECT_EQ(engine::KeyForChar('Z'), Key::Z);
    EXPECT_EQ(engine::KeyForChar('0'), Key::Digit0);
    EXPECT_EQ(engine::KeyForChar('-'), Key::None);
}

TEST(HeadlessBackend, StaysInvisibleSilentAndOpen) {
    auto backend = engine::MakeHeadlessBackend();
    EXPECT_FALSE(backend->Visible());
    EXPECT_EQ(backend->GetRenderer().ScreenSize(), Vec2(540, 960));
    engine::InputEvents events;
    EXPECT_TRUE(backend->PollEvents(events));
    EXPECT_TRUE(events.pointer.empty());
    EXPECT_TRUE(events.keys.empty());
    EXPECT_FALSE(events.resized);
    EXPECT_FALSE(backend->Screenshot("/tmp/never-written.png"));

    // No device, so nothing is heard; what it was asked to play is written down instead.
    engine::Audio& audio = backend->GetAudio();
    EXPECT_FALSE(audio.Available());
    ASSERT_NE(engine::AudioRecorder::Of(*backend), nullptr);

    double t0 = backend->Seconds();
    EXPECT_GE(backend->Seconds(), t0);
}

}  // namespace
