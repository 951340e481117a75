#pragma once
// Tiny character levels (tests/fixtures/Characters) placed over the game's own templates and
// played headlessly at the fixed step, with the level manager judging them as in the game: taps
// go in through the pointer the way a finger's would, and the outcome comes back as events.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "characters/character_base.h"
#include "core/event_dispatcher.h"
#include "core/event_key.h"
#include "core/morvo_logs.h"
#include "data/saver_data.h"
#include "engine/camera.h"
#include "engine/collider2d.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/rigidbody2d.h"
#include "engine/runtime.h"
#include "engine/templates.h"
#include "event_recorder.h"
#include "fixture_scene.h"
#include "level/level_manager.h"
#include "test_runtime.h"

namespace characters_test {

template <class T>
using Events = testing_support::EventRecorder<T>;

struct CharacterScene : ::testing::Test {
    testing_support::TestRun run;
    engine::LogCapture logs;
    engine::GameObject* level = nullptr;
    std::unique_ptr<Events<EventKey::EffectToObject>> effects;
    std::unique_ptr<Events<EventKey::EndGame>> ends;

    CharacterScene() {
        if (Morvo::EventDispatcher::Exists()) Morvo::EventDispatcher::Instance()->Dispose();
        Morvo::Logs::Settings() = {};
        Morvo::Logs::Settings().LogEnable = true;  // the sound stand-in names what it plays
        SaverData::LoadAll();
        // Past the first levels, where the hero's default look is swapped for another.
        SaverData::SetLevel(5);
        effects = std::make_unique<Events<EventKey::EffectToObject>>();
        ends = std::make_unique<Events<EventKey::EndGame>>();
        LevelManager::Instance();  // judges the placed level from the events, as in the game
    }
    ~CharacterScene() override {
        effects.reset();
        ends.reset();
        Morvo::Logs::Settings() = {};
    }

    // Places tests/fixtures/Characters/<name>.json.
    engine::GameObject* Load(const std::string& name) {
        return LoadText(testing_support::ReadFixture(std::string(PINFALL_FIXTURES_DIR) + "/Characters/" + name + ".json"),
                        "Characters/" + name);
    }
    engine::GameObject* LoadText(const std::string& json, const std::string& name) {
        level = testing_support::PlaceFixtureText(*run, json, name);
        if (!level) ADD_FAILURE() << "fixture " << name << " did not load:\n" << logs.Text();
        return level;
    }
    // A level of one floor (top at y 0) between two walls, with the given goal and objects
    // (a comma-separated list of child objects in the template format).
    engine::GameObject* LoadFloor(const std::string& objects, int condition = 0, int target = 1,
                                  const std::string& name = "Floor") {
        const std::string text = R"({"name": ")" + name +
                                 R"(", "components": [{"type": "LevelData", "condition": )" +
                                 std::to_string(condition) + R"(, "target": )" + std::to_string(target) +
                                 R"(}], "children": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 3, -10],
             "components": [{"type": "Camera", "orthographicSize": 8}]},
            {"name": "Ground", "layer": "Ground", "tag": "Ground", "position": [0, -0.5],
             "components": [{"type": "BoxCollider2D", "size": [30, 1]}]},
            {"name": "WallLeft", "layer": "Ground", "tag": "Ground", "position": [-15.25, 4],
             "components": [{"type": "BoxCollider2D", "size": [0.5, 9]}]},
            {"name": "WallRight", "layer": "Ground", "tag": "Ground", "position": [15.25, 4],
             "components": [{"type": "BoxCollider2D", "size": [0.5, 9]}]},
            )" + objects + "]}";
        return LoadText(text, "Characters/" + name);
    }
    // One character or object from a template, at a place, with component fields changed.
    static std::string Placed(const std::string& templ, const std::string& name, float x, float y = 0,
                              const std::string& components = "") {
        std::string out = R"({"template": "Prefabs/)" + templ + R"(", "name": ")" + name +
                          R"(", "position": [)" + std::to_string(x) + ", " + std::to_string(y) + "]";
        if (!components.empty()) out += R"(, "components": [)" + components + "]";
        return out + "}";
    }
    // Takes the level away and starts the judging afresh, for the next case of a table.
    void Unload() {
        if (level) run->DestroyImmediate(level);
        level = nullptr;
        if (LevelManager* judge = LevelManager::Instance()) run->DestroyImmediate(&judge->GetGameObject());
        LevelManager::Instance();
        effects->got.clear();
        ends->got.clear();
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
    float StepUntil(const std::function<bool()>& done, float limit) {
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
        if (ends->got.empty()) return "none";
        return ends->got.front().isWin ? "win" : "lose";
    }
    size_t Reports(Condition type, Interactive what) const {
        size_t n = 0;
        for (auto& e : effects->got) n += e.Type == type && e.Interactive == what;
        return n;
    }
};

}  // namespace characters_test
