#pragma once
// Scenes for pins and sliding bars: fixture levels from tests/fixtures/Prefabs/Pins built against
// the game's own pin and slider templates, a scripted pointer in world units, and recorders for
// the events the level flow listens to.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/delegate.h"
#include "core/event_dispatcher.h"
#include "core/event_key.h"
#include "core/morvo_logs.h"
#include "data/saver_data.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/templates.h"
#include "event_recorder.h"
#include "fixture_scene.h"
#include "test_runtime.h"

namespace pins_test {

using engine::Vec2;

inline constexpr const char* kDrawKeyLine = "[SoundManager] Play drawKey (1)";

template <class T>
using Recorder = testing_support::EventRecorder<T>;

inline void ResetShared() {
    if (Morvo::EventDispatcher::Exists()) Morvo::EventDispatcher::Instance()->Dispose();
    Morvo::Logs::Settings() = {};
}

struct PinScene {
    testing_support::TestRun run;
    engine::LogCapture logs;

    PinScene() {
        ResetShared();
        Morvo::Logs::Settings().LogEnable = true;  // the sound stand-in reports what it plays
        SaverData::LoadAll();
    }
    ~PinScene() { ResetShared(); }

    // Places a fixture from tests/fixtures/Prefabs/Pins and lets it start.
    engine::GameObject* Load(const std::string& name) {
        std::ifstream in(std::string(PINFALL_FIXTURES_DIR) + "/Prefabs/Pins/" + name + ".json");
        std::stringstream text;
        text << in.rdbuf();
        return LoadText(text.str(), name);
    }
    engine::GameObject* LoadText(const std::string& text, const std::string& name) {
        engine::GameObject* level = testing_support::PlaceFixtureText(*run, text, name);
        if (!level) {
            ADD_FAILURE() << "fixture " << name << " did not load:\n" << logs.Text();
            return nullptr;
        }
        run.Step(0.04f);
        return level;
    }

    engine::GameObject* Named(const std::string& path) {
        engine::GameObject* g = testing_support::FindInRoots(*run, path);
        if (!g) ADD_FAILURE() << "no object " << path;
        return g;
    }
    template <class T>
    T* Get(const std::string& path) {
        engine::GameObject* g = Named(path);
        return g ? g->GetComponent<T>() : nullptr;
    }

    void Press(Vec2 world) { Push(engine::PointerPhase::Down, world); }
    void Release(Vec2 world) { Push(engine::PointerPhase::Up, world); }
    // Press at one point and release at another, a frame apart.
    void Swipe(Vec2 from, Vec2 to) {
        Press(from);
        Release(to);
    }
    void Tap(Vec2 at) { Swipe(at, at); }

    size_t Sounds() const { return logs.Count(kDrawKeyLine); }

private:
    void Push(engine::PointerPhase phase, Vec2 world) {
        engine::Camera* cam = engine::Camera::Main();
        ASSERT_NE(cam, nullptr);
        run->GetInput().Push({phase, cam->WorldToScreenPoint(world)});
        run.Step(0.02f);
    }
};

inline Vec2 Where(const engine::GameObject& g) {
    return g.GetTransform().Position().XY();
}

}  // namespace pins_test
