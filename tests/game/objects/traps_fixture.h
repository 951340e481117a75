#pragma once
// Tiny trap levels (tests/fixtures/Traps) placed over the game's own templates and played
// headlessly at the fixed step, judged by the level manager as in the game; and a probe that
// counts every contact a hazard delivers, for cases that need no character.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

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
#include "engine/time.h"
#include "event_recorder.h"
#include "level/level_manager.h"
#include "objects/interfaces.h"
#include "objects/object_in_game.h"
#include "test_runtime.h"

namespace traps_test {

using engine::Vec2;
template <class T>
using Events = testing_support::EventRecorder<T>;

// Takes every kind of blow a trap deals and counts them.
class Probe : public engine::Component,
              public IHit,
              public ICollision,
              public IBurn,
              public IClamp,
              public IExplosion {
    ENGINE_COMPONENT(Probe)
public:
    void OnHit() override { ++hits; }
    void OnCollision() override { ++touches; }
    void OnBurn() override { ++burns; }
    void OnClamp() override { ++clamps; }
    void OnExplosion(Vec2 at) override {
        ++blasts;
        blastAt = at;
    }
    int hits = 0, touches = 0, burns = 0, clamps = 0, blasts = 0;
    Vec2 blastAt;
};

// A particle of poison gas as the fan sees one: an element on a body tagged "Gas".
class GasStandIn : public ObjectInGame {
    ENGINE_COMPONENT(GasStandIn)
};

struct TrapScene : ::testing::Test {
    testing_support::TestRun run;
    engine::LogCapture logs;
    engine::GameObject* level = nullptr;
    std::unique_ptr<Events<EventKey::EffectToObject>> effects;
    std::unique_ptr<Events<EventKey::ActiveObject>> operations;
    std::unique_ptr<Events<EventKey::EndGame>> ends;

    TrapScene() {
        if (Morvo::EventDispatcher::Exists()) Morvo::EventDispatcher::Instance()->Dispose();
        Morvo::Logs::Settings() = {};
        SaverData::LoadAll();
        // Past the first levels, where the hero's default look is swapped for another.
        SaverData::SetLevel(5);
        effects = std::make_unique<Events<EventKey::EffectToObject>>();
        operations = std::make_unique<Events<EventKey::ActiveObject>>();
        ends = std::make_unique<Events<EventKey::EndGame>>();
        LevelManager::Instance();
    }
    ~TrapScene() override {
        effects.reset();
        operations.reset();
        ends.reset();
        Morvo::Logs::Settings() = {};
    }

    // Places tests/fixtures/Traps/<name>.json.
    engine::GameObject* Load(const std::string& name) {
        std::ifstream in(std::string(PINFALL_FIXTURES_DIR) + "/Traps/" + name + ".json");
        std::stringstream text;
        text << in.rdbuf();
        return LoadText(text.str(), "Traps/" + name);
    }
    engine::GameObject* LoadText(const std::string& json, const std::string& name) {
        engine::OwnedTemplate stored = run->Templates().Parse(json, name);
        if (!stored) {
            ADD_FAILURE() << "fixture " << name << " did not load:\n" << logs.Text();
            return nullptr;
        }
        level = run->Instantiate(*stored);
        return level;
    }
    // A level of one floor (top at y 0) 30 wide, with the given objects (child objects in the
    // template format, separated by commas).
    engine::GameObject* LoadFloor(const std::string& objects, const std::string& name = "Floor") {
        return LoadText(R"({"name": ")" + name + R"(", "components": [{"type": "LevelData", "condition": 0}],
            "children": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 3, -10],
             "components": [{"type": "Camera", "orthographicSize": 8}]},
            {"name": "Ground", "layer": "Ground", "tag": "Ground", "position": [0, -0.5],
             "components": [{"type": "BoxCollider2D", "size": [30, 1]}]})" +
                            (objects.empty() ? "" : ", " + objects) + "]}",
                        "Traps/" + name);
    }
    // The hero on a floor with the princess 6 units to his right and the given hazards between
    // them; tapping Pin_1 (out of everyone's way) sets him walking toward her.
    engine::GameObject* LoadHeroPath(const std::string& hazards, const std::string& name = "HeroPath") {
        return LoadText(
            R"({"name": ")" + name +
                R"(", "components": [{"type": "LevelData", "condition": 0, "activeRequired": 1, "direction": 2}],
            "children": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 3, -10],
             "components": [{"type": "Camera", "orthographicSize": 8}]},
            {"name": "Ground", "layer": "Ground", "tag": "Ground", "position": [0, -0.5],
             "components": [{"type": "BoxCollider2D", "size": [16, 1]}]},
            {"template": "Prefabs/Objects/Pin", "name": "Pin_1", "position": [-6, 7],
             "components": [{"type": "PullBar", "activeRequired": true, "sizeBar": [2, 0.6]}]},
            {"template": "Prefabs/Characters/Hero", "name": "Hero", "position": [-3, 0]},
            {"template": "Prefabs/Characters/Princess", "name": "Princess", "position": [3, 0]})" +
                (hazards.empty() ? "" : ", " + hazards) + "]}",
            "Traps/" + name);
    }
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
        if (LevelManager* judge = LevelManager::Instance()) run->DestroyImmediate(&judge->GetGameObject());
        LevelManager::Instance();
        effects->got.clear();
        operations->got.clear();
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
    static Vec2 Where(const engine::GameObject& g) { return g.GetTransform().Position().XY(); }
    static Vec2 Where(const engine::Component& c) { return Where(c.GetGameObject()); }

    // A plain box or ball standing in for something a trap acts on; probed when asked.
    engine::GameObject* Body(const std::string& name, Vec2 at, Vec2 size, bool withBody = true,
                             bool probed = true, bool ball = false) {
        engine::GameObject* g = run->CreateObject(name, level ? &level->GetTransform() : nullptr);
        g->GetTransform().SetPosition(at);
        if (withBody) g->AddComponent<engine::Rigidbody2D>();
        if (ball)
            g->AddComponent<engine::CircleCollider2D>()->SetRadius(size.x / 2);
        else
            g->AddComponent<engine::BoxCollider2D>()->SetSize(size);
        if (probed) g->AddComponent<Probe>();
        return g;
    }
    static Probe* ProbeOf(engine::GameObject* g) { return g ? g->GetComponent<Probe>() : nullptr; }

    // A press and a release on the object's tap area, a frame apart, as a finger would.
    void Tap(const std::string& path) {
        engine::GameObject* g = Find(path);
        engine::Collider2D* c = g ? g->GetComponentInChildren<engine::Collider2D>() : nullptr;
        ASSERT_TRUE(c && c->InWorld()) << path << " has nothing to tap";
        const engine::Rect b = c->Bounds();
        const Vec2 at{b.x + b.width / 2, b.y + b.height / 2};
        engine::Camera* camera = engine::Camera::Main();
        ASSERT_NE(camera, nullptr);
        const Vec2 screen = camera->WorldToScreenPoint(at);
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

}  // namespace traps_test
