#pragma once
// The game in the real window backend (SDL's dummy video driver, the software renderer), played
// with the mouse: clicks are pushed into SDL's own event queue at the screen points where the
// screens draw their buttons and the level its pieces, and pictures of the window are saved to
// look at ($PINFALL_SHOTS_DIR, else the test's temporary folder).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/collider2d.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "engine/sdl_backend.h"
#include "engine/ui/rect_transform.h"
#include "engine/view.h"
#include "level/level_manager.h"
#include "level_player.h"
#include "scoped_env.h"
#include "session.h"
#include "ui/ui_manager_system.h"

namespace screens_testing {

using testing_support::ScopedEnv;

struct ScreensWindow {
    static constexpr float kFrame = 0.02f;

    ScopedEnv env;
    engine::ManualClock clock;
    std::unique_ptr<engine::Backend> backend;
    std::unique_ptr<Session> session;

    ScreensWindow() {
        env.Set("SDL_VIDEODRIVER", "dummy");
        env.Set("SDL_RENDER_DRIVER", "software");
        env.Set("SDL_AUDIODRIVER", "dummy");
        env.Set("LC_ALL", "C");
    }
    ~ScreensWindow() { Close(); }

    // A window of that size; the game from its logo (scene 0), or straight in the game scene.
    bool Open(int width, int height, const std::string& dataDir = {}, bool fromLogo = true) {
        std::string error;
        backend = engine::MakeSdlBackend({"Screens test", width, height}, &error);
        EXPECT_NE(backend, nullptr) << error;
        if (!backend) return false;
        SessionOptions o;
        o.assetsRoot = PINFALL_ASSETS_DIR;
        o.dataDir = dataDir;
        o.clock = &clock;
        o.backend = backend.get();
        o.boot = !fromLogo;
        session = std::make_unique<Session>(o);
        if (fromLogo) return session->Runtime().LoadSceneNow(0);
        return session->Booted();
    }
    // The game quits as the window would close it: the shutdown saves run.
    void Close() {
        if (session) session->Runtime().Quit();
        session.reset();
        backend.reset();
    }
    engine::Runtime& Run() { return session->Runtime(); }

    void Frame() {
        engine::InputEvents events;
        ASSERT_TRUE(backend->PollEvents(events));
        Run().GetInput().Push(events);
        Run().Frame(kFrame);
        clock.Advance(0);
    }
    void Frames(float seconds) {
        const int n = int(seconds / kFrame + 0.5f);
        for (int i = 0; i < n; ++i) Frame();
    }
    // Frames until `done` says so, at most `seconds`; false when it never did.
    template <class F>
    bool Until(F done, float seconds) {
        for (int i = 0; i < int(seconds / kFrame); ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    // An element of the screens, by its path below the panel manager ("HomePanel/Play").
    engine::GameObject* Ui(const std::string& path) {
        UIManagerSystem* ui = UIManagerSystem::Instance();
        engine::Transform* t = ui ? ui->GetTransform().Find(path) : nullptr;
        EXPECT_NE(t, nullptr) << "no element " << path;
        return t ? &t->Owner() : nullptr;
    }
    bool Shown(const std::string& path) {
        UIManagerSystem* ui = UIManagerSystem::Instance();
        engine::Transform* t = ui ? ui->GetTransform().Find(path) : nullptr;
        return t && t->Owner().ActiveInHierarchy();
    }
    static engine::Vec2 Middle(engine::GameObject& element) {
        auto* rect = element.GetComponent<engine::ui::RectTransform>();
        EXPECT_NE(rect, nullptr) << element.Name();
        if (!rect) return {};
        const engine::Rect r = rect->ScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // Where a player would click a piece of the level: the middle of its tap area, as drawn.
    engine::Vec2 OnLevel(const std::string& name) {
        engine::GameObject* level = LevelManager::Instance() ? LevelManager::Instance()->LevelGo() : nullptr;
        EXPECT_NE(level, nullptr) << "no level on screen";
        if (!level) return {};
        engine::GameObject* found = nullptr;
        engine::ForEachDescendant(*level, [&](engine::GameObject& g) {
            if (!found && g.Name() == name) found = &g;
        });
        EXPECT_NE(found, nullptr) << name;
        if (!found) return {};
        engine::Vec2 at = found->GetTransform().Position().XY();
        if (auto* c = found->GetComponentInChildren<engine::Collider2D>(); c && c->InWorld()) {
            const engine::Rect b = c->Bounds();
            at = {b.x + b.width / 2, b.y + b.height / 2};
        }
        return engine::Camera::MainView(Run()).WorldToScreen(at);
    }

    // A press and release with the mouse through SDL's queue, a frame for each of its events.
    void Click(engine::Vec2 pixel) {
        const int x = int(pixel.x + 0.5f), y = int(pixel.y + 0.5f);
        for (Uint32 type :
             {Uint32(SDL_MOUSEMOTION), Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
            SDL_Event e{};
            e.type = type;
            if (type == SDL_MOUSEMOTION) {
                e.motion.x = x;
                e.motion.y = y;
            } else {
                e.button.button = SDL_BUTTON_LEFT;
                e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
                e.button.x = x;
                e.button.y = y;
            }
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
            Frame();
        }
    }
    void ClickUi(const std::string& path) {
        if (engine::GameObject* element = Ui(path)) Click(Middle(*element));
    }
    void ClickLevel(const std::string& name) { Click(OnLevel(name)); }

    // A level's tap script, played as clicks at its times from now on.
    void PlayScript(const std::string& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        std::vector<PlayStep> steps;
        std::string error;
        ASSERT_TRUE(ParsePlayScript(text.str(), steps, &error)) << error;
        float clockAt = 0;
        for (const PlayStep& step : steps) {
            ASSERT_EQ(step.kind, PlayStep::Kind::TapObject) << "only taps by name are played as clicks";
            if (step.at > clockAt) Frames(step.at - clockAt);
            clockAt = step.at;
            ClickLevel(step.object);
            clockAt += 3 * kFrame;
        }
    }

    void Resize(int width, int height) {
        SDL_Window* window = nullptr;
        for (Uint32 id = 1; id < 256 && !window; ++id) window = SDL_GetWindowFromID(id);
        ASSERT_NE(window, nullptr);
        SDL_SetWindowSize(window, width, height);
        Frame();
        Frame();
    }

    // The window's picture as a PNG to look at; returns its path.
    std::string Shot(const std::string& name) {
        const char* dir = std::getenv("PINFALL_SHOTS_DIR");
        const std::string path =
            (dir && *dir ? std::string(dir) + "/" : ::testing::TempDir()) + name + ".png";
        EXPECT_TRUE(backend->Screenshot(path)) << path;
        std::printf("[ picture  ] %s\n", path.c_str());
        return path;
    }
};

}  // namespace screens_testing
