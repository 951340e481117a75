#pragma once
// Tiny element levels (tests/fixtures/Elements) placed over the game's own templates and played
// headlessly at the fixed step, with the level manager judging them as in the game.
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
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/runtime.h"
#include "engine/templates.h"
#include "event_recorder.h"
#include "level/level_manager.h"
#include "test_runtime.h"

namespace elements_test {

template <class T>
using Events = testing_support::EventRecorder<T>;

struct ElementScene : ::testing::Test {
    testing_support::TestRun run;
    engine::LogCapture logs;
    engine::GameObject* level = nullptr;
    std::unique_ptr<Events<EventKey::EffectToObject>> effects;

    ElementScene() {
        if (Morvo::EventDispatcher::Exists()) Morvo::EventDispatcher::Instance()->Dispose();
        Morvo::Logs::Settings() = {};
        Morvo::Logs::Settings().LogEnable = true;  // the sound stand-in names what it plays
        SaverData::LoadAll();
        SaverData::SetLevel(5);
        effects = std::make_unique<Events<EventKey::EffectToObject>>();
        LevelManager::Instance();
    }
    ~ElementScene() override {
        effects.reset();
        Morvo::Logs::Settings() = {};
    }

    // Places tests/fixtures/Elements/<name>.json.
    engine::GameObject* Load(const std::string& name) {
        std::ifstream in(std::string(PINFALL_FIXTURES_DIR) + "/Elements/" + name + ".json");
        std::stringstream text;
        text << in.rdbuf();
        return LoadText(text.str(), "Elements/" + name);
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
    // A floor (top at y 0) between two walls 4 apart, with the given objects.
    engine::GameObject* LoadFloor(const std::string& objects, const std::string& name = "Floor") {
        return LoadText(R"({"name": ")" + name + R"(", "components": [{"type": "LevelData", "condition": 5}],
            "children": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.5, -10],
             "components": [{"type": "Camera", "orthographicSize": 3}]},
            {"name": "Ground", "layer": "Ground", "tag": "Ground", "position": [0, -0.5],
             "components": [{"type": "BoxCollider2D", "size": [6, 1]}]},
            {"name": "WallLeft", "layer": "Ground", "tag": "Ground", "position": [-2.25, 3],
             "components": [{"type": "BoxCollider2D", "size": [0.5, 6]}]},
            {"name": "WallRight", "layer": "Ground", "tag": "Ground", "position": [2.25, 3],
             "components": [{"type": "BoxCollider2D", "size": [0.5, 6]}]})" +
                            (objects.empty() ? "" : ", " + objects) + "]}",
                        "Elements/" + name);
    }
    static std::string Placed(const std::string& templ, const std::string& name, float x, float y,
                              const std::string& components = "") {
        std::string out = R"({"template": "Prefabs/)" + templ + R"(", "name": ")" + name +
                          R"(", "position": [)" + std::to_string(x) + ", " + std::to_string(y) + "]";
        if (!components.empty()) out += R"(, "components": [)" + components + "]";
        return out + "}";
    }
    // A fill of an element: a box of the given size centred on (x, y).
    static std::string Fill(const std::string& element, const std::string& name, float x, float y, float w,
                            float h, float spacing = 0.16f) {
        return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", " + std::to_string(y) +
               R"(], "components": [{"type": "ElementFill", "element": "@Prefabs/Elements/)" + element +
               R"(", "size": [)" + std::to_string(w) + ", " + std::to_string(h) + R"(], "spacing": )" +
               std::to_string(spacing) + "}]}";
    }

    engine::GameObject* Find(const std::string& path) const {
        engine::Transform* t = level ? level->GetTransform().Find(path) : nullptr;
        if (!t) ADD_FAILURE() << "no object " << path << " in the fixture";
        return t ? &t->Owner() : nullptr;
    }

    // Particles in the solver whose object carries the tag.
    int Particles(const std::string& tag) const {
        int n = 0;
        for (engine::GameObject* root : run.session->Runtime().Roots())
            engine::ForEachDescendant(*root, [&](engine::GameObject& g) {
                if (!g.ActiveInHierarchy() || !g.CompareTag(tag)) return;
                if (auto* b = g.GetComponent<engine::ParticleBody2D>(); b && b->InWorld()) ++n;
            });
        return n;
    }

    float StepUntil(const std::function<bool()>& done, float limit) {
        float t = 0;
        while (!done() && t < limit) {
            run.Step(engine::Time::kFixedDeltaTime);
            t += engine::Time::kFixedDeltaTime;
        }
        return t;
    }
    size_t Reports(Condition type, Interactive what) const {
        size_t n = 0;
        for (auto& e : effects->got) n += e.Type == type && e.Interactive == what;
        return n;
    }
};

}  // namespace elements_test
