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
#include "level_scene.h"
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

struct TrapScene : testing_support::LevelScene {
    std::unique_ptr<Events<EventKey::ActiveObject>> operations;

    TrapScene() : LevelScene("Traps") {
        SaverData::LoadAll();
        // Past the first levels, where the hero's default look is swapped for another.
        SaverData::SetLevel(5);
        operations = std::make_unique<Events<EventKey::ActiveObject>>();
        Judge();
    }
    ~TrapScene() override { operations.reset(); }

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
                        name);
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
            name);
    }
    // Takes the level away and starts the judging afresh, for the next case of a table.
    void Unload() {
        LevelScene::Unload();
        operations->got.clear();
    }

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
};

}  // namespace traps_test
