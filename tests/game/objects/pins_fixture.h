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
#include "test_runtime.h"

namespace pins_test {

using engine::Vec2;

inline constexpr const char* kDrawKeyLine = "[SoundManager] Play drawKey (1)";

// Every payload of one event kind while it lives.
template <class T>
struct Recorder {
    std::vector<T> got;
    Delegate<void(const T&)> handler{[this](const T& e) { got.push_back(e); }};
    Recorder() { Morvo::EventDispatcher::Instance()->AddListener<T>(handler); }
    ~Recorder() {
        if (Morvo::EventDispatcher::Exists()) Morvo::EventDispatcher::Instance()->RemoveListener<T>(handler);
    }
    size_t size() const { return got.size(); }
};

inline void ResetShared() {
    if (Morvo::EventDispatcher::Exists()) Morvo::EventDispatcher::Instance()->Dispose();
    Morvo::Logs::Settings = {};
}

struct PinScene {
    testing_support::TestRun run;
    engine::LogCapture logs;

    PinScene() {
        ResetShared();
        Morvo::Logs::Settings.LogEnable = true;  // the sound stand-in reports what it plays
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
        engine::GameObject* stored = run->Templates().Parse(text, name);
        if (!stored) {
            ADD_FAILURE() << "fixture " << name << " did not load:\n" << logs.Text();
            return nullptr;
        }
        engine::GameObject* level = run->Instantiate(*stored);
        run.Step(0.04f);
        return level;
    }

    engine::GameObject* Named(const std::string& path) {
        for (engine::GameObject* root : run->Roots())
            if (engine::Transform* t = root->GetTransform().Find(path)) return &t->Owner();
        ADD_FAILURE() << "no object " << path;
        return nullptr;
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
