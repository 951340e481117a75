#pragma once
// What the tiny-level fixtures of the game's areas share: a headless run and its log, one level
// placed from a folder of fixtures (or from text a table of cases writes), its objects found by
// path, taps as a finger's, fixed-step play until something holds, and — when the fixture asks
// for it — the level manager judging the level from the events, as in the game.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/event_dispatcher.h"
#include "core/event_key.h"
#include "core/morvo_logs.h"
#include "engine/camera.h"
#include "engine/collider2d.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "event_recorder.h"
#include "fixture_scene.h"
#include "level/level_manager.h"
#include "test_runtime.h"

namespace testing_support {

struct LevelScene : ::testing::Test {
    TestRun run;
    engine::LogCapture logs;
    engine::GameObject* level = nullptr;
    std::unique_ptr<EventRecorder<EventKey::EffectToObject>> effects;
    std::unique_ptr<EventRecorder<EventKey::EndGame>> ends;

    // `folder` is below tests/fixtures: where Load finds its files and what their names start with.
    explicit LevelScene(std::string folder) : folder(std::move(folder)) {
        if (Morvo::EventDispatcher::Exists()) Morvo::EventDispatcher::Instance()->Dispose();
        Morvo::Logs::Settings() = {};
    }
    ~LevelScene() override {
        effects.reset();
        ends.reset();
        Morvo::Logs::Settings() = {};
    }

    // The level manager judges what is placed from now on, and its reports and verdict are kept.
    void Judge() {
        effects = std::make_unique<EventRecorder<EventKey::EffectToObject>>();
        ends = std::make_unique<EventRecorder<EventKey::EndGame>>();
        LevelManager::Instance();
    }

    // Places tests/fixtures/<folder>/<name>.json.
    engine::GameObject* Load(const std::string& name) {
        return LoadText(ReadFixture(std::string(PINFALL_FIXTURES_DIR) + "/" + folder + "/" + name + ".json"),
                        name);
    }
    engine::GameObject* LoadText(const std::string& json, const std::string& name) {
        level = PlaceFixtureText(*run, json, folder + "/" + name);
        if (!level) ADD_FAILURE() << "fixture " << folder << "/" << name << " did not load:\n" << logs.Text();
        return level;
    }
    // One character or object from a template under Prefabs/, at a place, with component fields
    // changed (`components`) and any other members of the object (`more`, starting with a comma).
    static std::string Placed(const std::string& templ, const std::string& name, float x, float y = 0,
                              const std::string& components = "", const std::string& more = "") {
        std::string out = R"({"template": "Prefabs/)" + templ + R"(", "name": ")" + name +
                          R"(", "position": [)" + std::to_string(x) + ", " + std::to_string(y) + "]" + more;
        if (!components.empty()) out += R"(, "components": [)" + components + "]";
        return out + "}";
    }
    // Takes the level away and starts the judging afresh, for the next case of a table.
    void Unload() {
        if (level) run->DestroyImmediate(level);
        level = nullptr;
        if (effects) {
            if (LevelManager* judge = LevelManager::Instance())
                run->DestroyImmediate(&judge->GetGameObject());
            LevelManager::Instance();
            effects->got.clear();
            ends->got.clear();
        }
        logs.Clear();
    }

    engine::GameObject* Find(const std::string& path) const {
        engine::Transform* t = level ? level->GetTransform().Find(path) : nullptr;
        if (!t) ADD_FAILURE() << "no object " << path << " in the fixture";
        return t ? &t->Owner() : nullptr;
    }
    template <class T>
    T* Get(const std::string& path) const {
        engine::GameObject* g = Find(path);
        T* c = g ? g->GetComponent<T>() : nullptr;
        if (g && !c) ADD_FAILURE() << path << " lacks a component the test needs";
        return c;
    }
    static engine::Vec2 Where(const engine::GameObject& g) { return g.GetTransform().Position().XY(); }
    static engine::Vec2 Where(const engine::Component& c) { return Where(c.GetGameObject()); }

    // A press and a release on the object's tap area, a frame apart, as a finger would.
    void Tap(const std::string& path) {
        engine::GameObject* g = Find(path);
        engine::Collider2D* c = g ? g->GetComponentInChildren<engine::Collider2D>() : nullptr;
        ASSERT_TRUE(c && c->InWorld()) << path << " has nothing to tap";
        const engine::Rect b = c->Bounds();
        const engine::Vec2 at{b.x + b.width / 2, b.y + b.height / 2};
        engine::Camera* camera = engine::Camera::Main();
        ASSERT_NE(camera, nullptr);
        const engine::Vec2 screen = camera->WorldToScreenPoint(at);
        run->GetInput().Push({engine::PointerPhase::Down, screen});
        run.Step(engine::Time::kFixedDeltaTime);
        run->GetInput().Push({engine::PointerPhase::Up, screen});
        run.Step(engine::Time::kFixedDeltaTime);
    }

    // Fixed-step frames until the condition holds or the time runs out; the seconds played.
    template <class F>
    float StepUntil(F done, float limit) {
        float t = 0;
        while (!done() && t < limit) {
            run.Step(engine::Time::kFixedDeltaTime);
            t += engine::Time::kFixedDeltaTime;
        }
        return t;
    }
    double Now() { return run->GetTime().time; }

    // "win", "lose" or "none", as the level manager decided.
    std::string Outcome() const {
        if (!ends || ends->got.empty()) return "none";
        return ends->got.front().isWin ? "win" : "lose";
    }
    size_t Reports(Condition type, Interactive what) const {
        size_t n = 0;
        if (effects)
            for (auto& e : effects->got) n += e.Type == type && e.Interactive == what;
        return n;
    }

private:
    std::string folder;
};

}  // namespace testing_support
