#pragma once
// The game in the real window backend, as the screens' pictures need it: SDL's dummy driver with
// the software renderer (the same pixels on every machine), the game scene booted from the
// repository's assets over a profile of its own, a level placed, and the frame loop at 60 Hz.
// Pictures go to $PINFALL_SHOTS_DIR, else the test's temporary folder.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/event_dispatcher.h"
#include "core/event_key.h"
#include "data/saver_data.h"
#include "engine/clock.h"
#include "engine/input.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "engine/sdl_backend.h"
#include "engine/ui/rect_transform.h"
#include "level/level_manager.h"
#include "scoped_env.h"
#include "session.h"

namespace screens_testing {

using testing_support::ScopedEnv;

struct Rgb {
    int r, g, b;
};

class ScreenWindow {
public:
    ScreenWindow(int width, int height, const std::string& name) {
        env.Set("SDL_VIDEODRIVER", "dummy");
        env.Set("SDL_RENDER_DRIVER", "software");
        env.Set("SDL_AUDIODRIVER", "dummy");
        env.Set("LC_ALL", "en_GB.UTF-8");
        dataDir = std::filesystem::path(::testing::TempDir()) / ("pinfall_screens_" + name);
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        std::string error;
        backend = engine::MakeSdlBackend({"Pinfall test", width, height}, &error);
        EXPECT_NE(backend, nullptr) << error;
        if (!backend) return;
        SessionOptions o;
        o.assetsRoot = PINFALL_ASSETS_DIR;
        o.dataDir = dataDir.string();
        o.clock = &clock;
        o.backend = backend.get();
        o.boot = true;
        session = std::make_unique<Session>(o);
        EXPECT_TRUE(session->Booted());
    }
    ~ScreenWindow() {
        session.reset();
        backend.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }

    bool Ready() const { return session && session->Booted(); }
    engine::Runtime& Run() { return session->Runtime(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::InputEvents events;
            backend->PollEvents(events);
            Run().GetInput().Push(events);
            Run().Frame(1.0f / 60);
        }
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

    // Places a level from the home screen's way in (no scene reload) and lets it settle.
    void PlayLevel(int level) {
        LevelManager::Instance()->LoadLevel(level, false, true);
        Frames(2);
    }
    // Ends the level on screen the plain way.
    void EndLevel(bool win) {
        LevelManager* levels = LevelManager::Instance();
        auto send = [](Condition type, Interactive what) {
            Morvo::EventDispatcher::Instance()->Dispatch(EventKey::EffectToObject{type, what});
        };
        if (win) {
            const bool enemy = levels->Condition() == Condition::Enemy;
            for (int i = 0; i < levels->Target(); ++i)
                send(levels->Condition(), enemy ? Interactive::Destroy : Interactive::Rescure);
        } else {
            send(Condition::Hero, Interactive::Destroy);
        }
    }

    void Tap(engine::Vec2 at) {
        Run().GetInput().Push(engine::PointerInput{engine::PointerPhase::Down, at});
        Frames(1);
        Run().GetInput().Push(engine::PointerInput{engine::PointerPhase::Up, at});
        Frames(1);
    }
    static engine::Vec2 Centre(const engine::ui::RectTransform& rect) {
        const engine::Rect r = rect.ScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    void Resize(int width, int height) {
        SDL_Window* window = nullptr;
        for (Uint32 id = 1; id < 256 && !window; ++id) window = SDL_GetWindowFromID(id);
        ASSERT_NE(window, nullptr);
        SDL_SetWindowSize(window, width, height);
        Frames(2);
    }

    // Saves the frame as a PNG to look at and a BMP to probe; false when either was not written.
    bool Picture(const std::string& name) {
        const char* wanted = std::getenv("PINFALL_SHOTS_DIR");
        const std::filesystem::path dir = wanted && *wanted ? wanted : ::testing::TempDir();
        std::filesystem::create_directories(dir);
        const std::string png = (dir / (name + ".png")).string();
        bmp = (dataDir / (name + ".bmp")).string();
        const bool saved = backend->Screenshot(png) && backend->Screenshot(bmp);
        if (saved) std::printf("[ picture  ] %s\n", png.c_str());
        return saved;
    }
    // A pixel of the last picture.
    Rgb At(engine::Vec2 p) const {
        Rgb out{-1, -1, -1};
        SDL_Surface* loaded = SDL_LoadBMP(bmp.c_str());
        if (!loaded) return out;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        if (!s) return out;
        const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        if (x >= 0 && y >= 0 && x < s->w && y < s->h) {
            const Uint32 v = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
            Uint8 r, g, b;
            SDL_GetRGB(v, s->format, &r, &g, &b);
            out = {r, g, b};
        }
        SDL_FreeSurface(s);
        return out;
    }

private:
    ScopedEnv env;
    std::filesystem::path dataDir;
    std::string bmp;
    engine::ManualClock clock;
    std::unique_ptr<engine::Backend> backend;
    std::unique_ptr<Session> session;
};

}  // namespace screens_testing
