// Level 3 played from start to win in the window with the mouse: clicks pushed into SDL's own
// event queue at the screen points where the level's pieces are drawn, through the real SDL
// backend (dummy video driver), the camera's view and the level's own pointer handling.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/event_key.h"
#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/collider2d.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "engine/sdl_backend.h"
#include "engine/view.h"
#include "event_recorder.h"
#include "level/level_manager.h"
#include "session.h"

namespace {

// The session is handed raw pointers to the backend and the clock, so both have to outlive it.
// GoogleTest calls TearDown even when SetUp stops at a fatal assertion, which is why the members
// are smart pointers that may still be empty there.
struct MouseWindow : ::testing::Test {
    std::unique_ptr<engine::Backend> backend;
    engine::ManualClock clock;
    std::unique_ptr<Session> session;

    void SetUp() override {
        // Set before the backend is made, because SDL picks its drivers from the environment when
        // it starts up. The final 1 overwrites a value the caller's shell may already hold.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        std::string error;
        backend = engine::MakeSdlBackend({"Mouse play test", 540, 960}, &error);
        ASSERT_NE(backend, nullptr) << error;
        SessionOptions o;
        o.assetsRoot = PINFALL_ASSETS_DIR;
        o.clock = &clock;
        o.backend = backend.get();
        o.boot = true;
        session = std::make_unique<Session>(o);
        ASSERT_TRUE(session->Booted());
    }
    void TearDown() override {
        // The session goes first, while the backend it points to still exists.
        session.reset();
        backend.reset();
    }

    void Frames(float seconds) {
        // Adding 0.5 before the cast rounds to the nearest whole frame, so a quotient a hair under
        // 25 still counts as 25. Thus 0.5 seconds runs 25 frames and 0.02 seconds runs one.
        const int n = int(seconds / 0.02f + 0.5f);
        for (int i = 0; i < n; ++i) {
            engine::InputEvents events;
            ASSERT_TRUE(backend->PollEvents(events));
            session->Runtime().GetInput().Push(events);
            session->Runtime().Frame(0.02f);
        }
    }
    // Where a player would click a piece: the middle of its tap area, as the window shows it.
    SDL_Point OnScreen(const std::string& name) {
        engine::GameObject* level = LevelManager::Instance()->LevelGo();
        engine::GameObject* found = nullptr;
        engine::ForEachDescendant(*level, [&](engine::GameObject& g) {
            if (!found && g.Name() == name) found = &g;
        });
        // A fatal assertion cannot be used in a function that returns a value, so a missing piece
        // is recorded as a failure and the point falls back to the corner.
        EXPECT_NE(found, nullptr) << name;
        if (!found) return {0, 0};
        engine::Vec2 at = found->GetTransform().Position().XY();
        // Without a collider that is in the world, the point stays at the object's own position.
        if (auto* c = found->GetComponentInChildren<engine::Collider2D>(); c && c->InWorld()) {
            const engine::Rect b = c->Bounds();
            at = {b.x + b.width / 2, b.y + b.height / 2};
        }
        const engine::Vec2 pixel = engine::Camera::MainView(session->Runtime()).WorldToScreen(at);
        return {int(pixel.x + 0.5f), int(pixel.y + 0.5f)};
    }
    void Click(const std::string& name) {
        const SDL_Point p = OnScreen(name);
        // Motion, press and release are pushed one at a time with a frame after each, so the game
        // meets them in separate frames. The point is worked out once, before the first of them.
        for (Uint32 type :
             {Uint32(SDL_MOUSEMOTION), Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
            SDL_Event e{};
            e.type = type;
            // SDL_Event is a union, so the fields filled in must be those of the event's own type.
            if (type == SDL_MOUSEMOTION) {
                e.motion.x = p.x;
                e.motion.y = p.y;
            } else {
                e.button.button = SDL_BUTTON_LEFT;
                e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
                e.button.x = p.x;
                e.button.y = p.y;
            }
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
            Frames(0.02f);
        }
    }
};

TEST_F(MouseWindow, LevelThreeIsWonWithThreeClicks) {
    testing_support::EventRecorder<EventKey::EndGame> ends;
    // Levels are counted from zero here, so index 2 is level three.
    LevelManager::Instance()->LoadLevel(2, false, true);
    Frames(0.5f);
    Click("Pin_1");
    Frames(2.0f);
    Click("Slider_1");
    Frames(1.5f);
    Click("Pin_2");
    // Waits up to 20 simulated seconds, in steps of 50 frames, and stops early once an end is
    // recorded.
    for (int i = 0; i < 20 && ends.size() == 0; ++i) Frames(1.0f);
    ASSERT_EQ(ends.size(), 1u) << "the level did not end";
    EXPECT_TRUE(ends.got[0].isWin);
}

}  // namespace
