// The headless backend: invisible, silent, but with the same screen-to-world mapping as the
// window, so scripted taps land where a player's would.
#include <gtest/gtest.h>

#include "engine/platform.h"

namespace {

using engine::Vec2;

TEST(HeadlessBackend, MapsScreenPixelsToTheWorldLikeAnOrthographicCamera) {
    auto backend = engine::MakeHeadlessBackend(540, 960);
    engine::Renderer& r = backend->GetRenderer();
    EXPECT_EQ(r.ScreenSize(), Vec2(540, 960));
    r.SetView({2, -3}, 8);  // 60 pixels per unit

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
        Vec2 w = r.ScreenToWorld(c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-4f) << c.screen.x << "," << c.screen.y;
        EXPECT_NEAR(w.y, c.world.y, 1e-4f) << c.screen.x << "," << c.screen.y;
        Vec2 back = r.WorldToScreen(c.world);
        EXPECT_NEAR(back.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(back.y, c.screen.y, 1e-3f);
    }
}

TEST(HeadlessBackend, StaysInvisibleSilentAndOpen) {
    auto backend = engine::MakeHeadlessBackend();
    EXPECT_FALSE(backend->Visible());
    std::vector<engine::PointerInput> pointer;
    EXPECT_TRUE(backend->PollEvents(pointer));
    EXPECT_TRUE(pointer.empty());
    EXPECT_FALSE(backend->Screenshot("/tmp/never-written.png"));

    engine::Audio& audio = backend->GetAudio();
    EXPECT_FALSE(audio.Available());
    // Game code keeps its usual bookkeeping: clips get ids, voices never start, calls are harmless.
    int a = audio.LoadClip("tap", {0, 100, -100});
    int b = audio.LoadClip("pop", {1});
    EXPECT_GE(a, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(audio.LoadClip("empty", {}), -1);
    EXPECT_EQ(audio.Play(a, 1, false), -1);
    audio.Stop(-1);
    audio.SetVolume(7, 0.5f);
    audio.StopAll();

    double t0 = backend->Seconds();
    EXPECT_GE(backend->Seconds(), t0);
}

}  // namespace
