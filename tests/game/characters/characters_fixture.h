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
#include "level_scene.h"
#include "test_runtime.h"

namespace characters_test {

template <class T>
using Events = testing_support::EventRecorder<T>;

struct CharacterScene : testing_support::LevelScene {
    CharacterScene() : LevelScene("Characters") {
        Morvo::Logs::Settings().LogEnable = true;  // the sound stand-in names what it plays
        SaverData::LoadAll();
        // Past the first levels, where the hero's default look is swapped for another.
        SaverData::SetLevel(5);
        Judge();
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
        return LoadText(text, name);
    }
};

}  // namespace characters_test
