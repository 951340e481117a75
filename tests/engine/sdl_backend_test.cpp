// The window backend itself, on SDL's dummy video driver with the software renderer: keys and
// resizes reach the game, pictures reach the screen in their own colours, and with no display at
// all the backend says so instead of opening a window nobody sees.
#include "engine/sdl_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/sprite.h"
#include "engine/sprite_renderer.h"
#include "engine/sprite_store.h"
#include "scoped_env.h"

namespace {

using engine::Key;
using engine::Vec2;

// Sets or removes environment variables for one test and puts them back afterwards.
using testing_support::ScopedEnv;

// A window on the dummy driver, drawn by the software renderer: the same pixels everywhere.
struct Window {
    ScopedEnv env;
    std::unique_ptr<engine::Backend> backend;
    engine::ManualClock clock;
    std::unique_ptr<engine::Runtime> run;

    explicit Window(int width, int height) {
        env.Set("SDL_VIDEODRIVER", "dummy");
        env.Set("SDL_RENDER_DRIVER", "software");
        env.Set("SDL_AUDIODRIVER", "dummy");
        std::string error;
        backend = engine::MakeSdlBackend({"Pinfall test", width, height}, &error);
        EXPECT_NE(backend, nullptr) << error;
        if (!backend) return;
        engine::RuntimeOptions o;
        o.assetsRoot = PINFALL_FIXTURES_DIR;
        o.backend = backend.get();
        o.clock = &clock;
        run = std::make_unique<engine::Runtime>(o);
    }
    ~Window() {
        run.reset();
        backend.reset();
    }
    // Polls the window as the game's loop does, then plays one frame (which draws).
    engine::InputEvents Frame() {
        engine::InputEvents events;
        EXPECT_TRUE(backend->PollEvents(events));
        run->GetInput().Push(events);
        run->Frame(0.02f);
        return events;
    }
};

SDL_Window* TheWindow() {
    for (Uint32 id = 1; id < 256; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}

void PushKey(SDL_Keycode key, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

TEST(SdlBackend, KeysAndResizesReachTheGame) {
    Window w(200, 300);
    ASSERT_NE(w.run, nullptr);
    engine::Input& in = w.run->GetInput();
    PushKey(SDLK_ESCAPE, true);
    PushKey(SDLK_a, true);
    PushKey(SDLK_5, true);
    PushKey(SDLK_F13, true);  // a key the game does not know is not reported
    engine::InputEvents got = w.Frame();
    EXPECT_EQ(got.keys.size(), 3u);
    EXPECT_TRUE(in.GetKeyDown(Key::Escape));
    EXPECT_TRUE(in.GetKeyDown(Key::A));
    EXPECT_TRUE(in.GetKeyDown(Key::Digit5));

    PushKey(SDLK_ESCAPE, true, true);  // the keyboard's auto-repeat is no new press
    PushKey(SDLK_a, false);
    PushKey(SDLK_RETURN, true);
    w.Frame();
    EXPECT_FALSE(in.GetKeyDown(Key::Escape));
    EXPECT_TRUE(in.GetKey(Key::Escape));
    EXPECT_TRUE(in.GetKeyUp(Key::A));
    EXPECT_TRUE(in.GetKeyDown(Key::Enter));

    // The game's screen is the window, whatever size the player drags it to.
    engine::Renderer& r = w.backend->GetRenderer();
    EXPECT_EQ(r.ScreenSize(), Vec2(200, 300));
    SDL_Window* window = TheWindow();
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 360, 240);
    got = w.Frame();
    ASSERT_TRUE(got.resized);
    EXPECT_EQ(*got.resized, Vec2(360, 240));
    EXPECT_EQ(r.ScreenSize(), Vec2(360, 240));
    EXPECT_EQ(r.GetView().screenPixels, Vec2(360, 240));
    EXPECT_EQ(engine::Camera::MainView(*w.run).screenPixels, Vec2(360, 240));
    EXPECT_FALSE(w.Frame().resized);  // said once
}

struct Rgb {
    int r, g, b;
};
Rgb PixelAt(SDL_Surface* s, int x, int y) {
    Uint32 p = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
    Uint8 r, g, b;
    SDL_GetRGB(p, s->format, &r, &g, &b);
    return {r, g, b};
}

TEST(SdlBackend, SpritesAreRasterisedOncePerSizeAndDrawnInTheirColours) {
    Window w(200, 200);
    ASSERT_NE(w.run, nullptr);
    engine::Runtime& run = *w.run;
    engine::GameObject* camera = run.CreateObject("Main Camera");
    camera->SetTag("MainCamera");
    auto* cam = camera->AddComponent<engine::Camera>();
    cam->orthographicSize = 2;  // 50 pixels per unit
    cam->backgroundColor = engine::Color::Black();
    auto add = [&](const char* sprite, Vec2 at, Vec2 size) {
        engine::GameObject* g = run.CreateObject(sprite);
        g->GetTransform().SetPosition({at.x, at.y, 0});
        auto* s = g->AddComponent<engine::SpriteRenderer>();
        s->sprite = sprite;
        s->size = size;
        return s;
    };
    // Screen: x = 100 + 50·wx, y = 100 − 50·wy.
    engine::SpriteRenderer* flag = add("Sprites/Test/Flag", {-1, 1}, {1.6f, 0.8f});    // 10..90 × 30..70
    add("Sprites/Test/Flag", {1, 1}, {1.6f, 0.8f})->flipX = true;                      // 110..190 × 30..70
    engine::SpriteRenderer* frame = add("Sprites/Test/Frame", {0, -0.6f}, {3, 1.2f});  // 25..175 × 100..160
    frame->drawMode = engine::SpriteRenderer::DrawMode::Sliced;
    frame->border = {20, 20, 20, 20};
    frame->pixelsPerUnit = 50;                                                // 20-pixel rims
    add("Sprites/Test/Dot", {0, -1.6f}, {0.6f, 0.6f})->color = {0, 1, 1, 1};  // yellow tinted green
    // A quarter turn left: red half down, blue up, green band on the left.     10..30 × 160..200
    add("Sprites/Test/Flag", {-1.6f, -1.6f}, {0.8f, 0.4f})->GetTransform().SetEulerAngles({0, 0, 90});

    w.Frame();
    w.Frame();
    const engine::Sprite* picture = run.Sprites().Get("Sprites/Test/Flag");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Rasterisations(), 2);  // the two flags of one size share a texture

    const std::string dir = ::testing::TempDir();
    ASSERT_TRUE(w.backend->Screenshot(dir + "pinfall_sprites.bmp"));
    w.backend->Screenshot(dir + "pinfall_sprites.png");  // to look at
    SDL_Surface* loaded = SDL_LoadBMP((dir + "pinfall_sprites.bmp").c_str());
    ASSERT_NE(loaded, nullptr) << SDL_GetError();
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(shot->w, 200);
    ASSERT_EQ(shot->h, 200);

    struct Probe {
        const char* what;
        int x, y;
        Rgb expected;
    };
    const Probe probes[] = {
        {"left flag, red half", 30, 55, {255, 0, 0}},
        {"left flag, blue half", 70, 55, {0, 0, 255}},
        {"left flag, green band on top", 50, 33, {0, 255, 0}},
        {"mirrored flag, blue on the left", 130, 55, {0, 0, 255}},
        {"mirrored flag, red on the right", 170, 55, {255, 0, 0}},
        {"frame's left rim", 32, 130, {32, 32, 32}},
        {"frame's top rim, stretched", 100, 106, {32, 32, 32}},
        {"frame's middle", 100, 130, {224, 224, 224}},
        {"frame's middle near the rim", 50, 130, {224, 224, 224}},
        {"tinted dot", 100, 180, {0, 208, 0}},
        {"turned flag, red below", 22, 192, {255, 0, 0}},
        {"turned flag, blue above", 22, 168, {0, 0, 255}},
        {"turned flag, green on the left", 12, 180, {0, 255, 0}},
        {"background", 3, 195, {0, 0, 0}},
    };
    for (const Probe& p : probes) {
        Rgb got = PixelAt(shot, p.x, p.y);
        EXPECT_NEAR(got.r, p.expected.r, 10) << p.what;
        EXPECT_NEAR(got.g, p.expected.g, 10) << p.what;
        EXPECT_NEAR(got.b, p.expected.b, 10) << p.what;
    }
    SDL_FreeSurface(shot);

    // Growing in a tween makes a new texture only every few percent, not every frame.
    for (int i = 1; i <= 30; ++i) {
        float k = 1 + float(i) / 30;
        flag->GetTransform().SetLocalScale({k, k, 1});
        w.Frame();
    }
    EXPECT_GE(picture->Rasterisations(), 5);
    EXPECT_LE(picture->Rasterisations(), 10);
}

TEST(SdlBackend, RefusesTheFallbackDriversUnlessAskedForThem) {
    ScopedEnv env;
    env.Set("DISPLAY", nullptr);
    env.Set("WAYLAND_DISPLAY", nullptr);
    env.Set("SDL_VIDEODRIVER", nullptr);
    env.Set("SDL_AUDIODRIVER", "dummy");
    auto start = std::chrono::steady_clock::now();
    std::string error;
    auto backend = engine::MakeSdlBackend({}, &error);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(backend, nullptr);
    EXPECT_NE(error.find("no screen found"), std::string::npos) << error;
    EXPECT_LT(seconds, 2.0);

    // Asked for by name, the dummy driver is a window like any other.
    env.Set("SDL_VIDEODRIVER", "dummy");
    backend = engine::MakeSdlBackend({"Pinfall test", 64, 64}, &error);
    EXPECT_NE(backend, nullptr) << error;
}

TEST(SdlBackend, NoSoundCardIsOneLineNotAScreenful) {
    ScopedEnv env;
    env.Set("SDL_VIDEODRIVER", "dummy");
    env.Set("SDL_AUDIODRIVER", nullptr);  // SDL's own choice: ALSA, on a machine with no card
    engine::LogCapture logs;
    ::testing::internal::CaptureStderr();
    std::string error;
    auto backend = engine::MakeSdlBackend({"Pinfall test", 64, 64}, &error);
    std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(backend, nullptr) << error;
    EXPECT_EQ(err.find("ALSA"), std::string::npos) << err;
    if (!backend->GetAudio().Available()) {
        EXPECT_EQ(logs.Count("[Audio] no sound device"), 1u) << logs.Text();
        EXPECT_TRUE(logs.Contains("playing silently"));
    }
}

}  // namespace
