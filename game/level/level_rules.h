#pragma once
// What makes a built level template fit to ship, beyond being a well-formed template: its name, a
// LevelData on the root with sensible values, a main camera, the goal's object present, no more
// required operations than the level offers, and no moving bodies placed piled on each other.
//
// `pinfall check-levels` holds a file to all of them. The level manager holds every level it takes
// from the registry to the ones without which the game cannot run it (LevelRules::Playable: a
// LevelData with a known goal, bodies the solver can take) and refuses a level that breaks one;
// everything the template loader checks (engine/templates.h) it has passed already.
#include <string>
#include <string_view>
#include <vector>

#include "engine/asset_fault.h"

namespace engine {
class GameObject;
}

// A format fault keeps the JSON path the template loader gave it ("(root)" when the whole text is
// at fault); a broken level rule names the object and the field there instead
// ("Lv_007/Object/Pin_1: LevelData.condition").
using LevelFault = engine::AssetFault;

// True for "Lv_" followed by at least three digits naming a number from 1 on; *number gets it.
bool IsLevelFileStem(std::string_view stem, int* number = nullptr);

enum class LevelRules {
    Playable,  // what the game refuses a level for
    All,       // and what a level must also keep to ship
};

// The faults of a built level; `file` names it in them, and when `stem` is a level's name
// ("Lv_007") the root must carry it. Linear in the size of the level.
std::vector<LevelFault> CheckLevelRules(engine::GameObject& root, const std::string& file,
                                        const std::string& stem, LevelRules rules = LevelRules::All);

// "Lv_007/Object/Pin_1", each name as a fault line shows it (escaped, cut short).
std::string ShownPath(const engine::GameObject& object);
