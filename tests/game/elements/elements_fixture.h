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
#include "level_scene.h"
#include "test_runtime.h"

namespace elements_test {

template <class T>
using Events = testing_support::EventRecorder<T>;

struct ElementScene : testing_support::LevelScene {
    ElementScene() : LevelScene("Elements") {
        Morvo::Logs::Settings().LogEnable = true;  // the sound stand-in names what it plays
        SaverData::LoadAll();
        SaverData::SetLevel(5);
        Judge();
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
                        name);
    }
    // A fill of an element: a box of the given size centred on (x, y).
    static std::string Fill(const std::string& element, const std::string& name, float x, float y, float w,
                            float h, float spacing = 0.16f) {
        return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", " + std::to_string(y) +
               R"(], "components": [{"type": "ElementFill", "element": "@Prefabs/Elements/)" + element +
               R"(", "size": [)" + std::to_string(w) + ", " + std::to_string(h) + R"(], "spacing": )" +
               std::to_string(spacing) + "}]}";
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
};

}  // namespace elements_test
