// The window's keys, driven through the real SDL backend (dummy video driver) with key presses
// pushed into SDL's own event queue, as a keyboard would: Esc asks to quit, and only in a debug
// run do R, N and P replay the level and move between levels.
#include "quick_play.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/event_key.h"
#include "data/saver_data.h"
#include "engine/clock.h"
#include "engine/input.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "engine/sdl_backend.h"
#include "event_recorder.h"
#include "level/level_manager.h"
#include "level/resources_data.h"
#include "session.h"

namespace {

struct QuickPlayWindow : ::testing::Test {
    std::unique_ptr<engine::Backend> backend;
    engine::ManualClock clock;
    std::unique_ptr<Session> session;
    QuickPlay* keys = nullptr;
    bool quitAsked = false;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        std::string error;
        backend = engine::MakeSdlBackend({"Quick play test", 540, 960}, &error);
        ASSERT_NE(backend, nullptr) << error;
        SessionOptions o;
        o.assetsRoot = PINFALL_ASSETS_DIR;
        o.clock = &clock;
        o.backend = backend.get();
        o.boot = true;
        session = std::make_unique<Session>(o);
        ASSERT_TRUE(session->Booted());
    }
    void Keys(bool levelKeys) {
        engine::GameObject* g = session->Runtime().CreateObject("QuickPlay");
        keys = g->AddComponent<QuickPlay>([this] { quitAsked = true; }, levelKeys);
    }
    void TearDown() override {
        session.reset();
        backend.reset();
    }

    // A key pressed and let go, through SDL's queue, then the frames a player would see.
    void Press(SDL_Keycode key) {
        for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = key;
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        }
        Frames(3);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::InputEvents events;
            ASSERT_TRUE(backend->PollEvents(events));
            session->Runtime().GetInput().Push(events);
            session->Runtime().Frame(0.02f);
        }
    }
    static int OnScreen() { return LevelManager::Instance()->CurrentLevel(); }
};

TEST_F(QuickPlayWindow, DebugKeysMoveBetweenLevelsAndEscAsksToQuit) {
    Keys(true);
    testing_support::EventRecorder<EventKey::StartNewLevel> starts;
    LevelManager::Instance()->LoadLevel(1, false, true);
    Frames(2);
    ASSERT_NE(LevelManager::Instance()->LevelGo(), nullptr);
    EXPECT_EQ(OnScreen(), 1);

    Press(SDLK_r);
    EXPECT_EQ(OnScreen(), 1);
    EXPECT_EQ(starts.size(), 2u) << "R places the same level again";

    Press(SDLK_n);
    EXPECT_EQ(OnScreen(), 2);
    Press(SDLK_p);
    Press(SDLK_p);
    EXPECT_EQ(OnScreen(), 0);
    Press(SDLK_p);
    EXPECT_EQ(OnScreen(), 0) << "there is nothing before the first level";

    EXPECT_FALSE(quitAsked);
    Press(SDLK_ESCAPE);
    EXPECT_TRUE(quitAsked);
}

TEST_F(QuickPlayWindow, APlainRunIgnoresTheLevelKeysButEscStillQuits) {
    Keys(false);
    testing_support::EventRecorder<EventKey::StartNewLevel> starts;
    LevelManager::Instance()->LoadLevel(1, false, true);
    Frames(2);
    for (SDL_Keycode key : {SDLK_r, SDLK_n, SDLK_p}) Press(key);
    EXPECT_EQ(OnScreen(), 1);
    EXPECT_EQ(starts.size(), 1u);
    Press(SDLK_ESCAPE);
    EXPECT_TRUE(quitAsked);
}

TEST_F(QuickPlayWindow, NextStopsAtTheLastShippedLevel) {
    Keys(true);
    LevelManager::Instance()->LoadLevel(0, false, true);
    Frames(1);
    const int last = ResourcesData::Instance()->MaxLevel() - 1;
    LevelManager::Instance()->LoadLevel(last, false, true);
    Frames(1);
    ASSERT_EQ(OnScreen(), last);
    Press(SDLK_n);
    Frames(3);  // past a scene reload, should the loads have come to one
    EXPECT_EQ(OnScreen(), last);
    EXPECT_NE(LevelManager::Instance()->LevelGo(), nullptr);
}

}  // namespace
