#pragma once
// What makes a level file fit to ship, beyond being a well-formed template: its name, a
// LevelData on the root with sensible values, a main camera, the goal's object present, and no
// more required operations than the level offers.
#include <string>
#include <string_view>
#include <vector>

#include "engine/asset_fault.h"

namespace engine {
class Runtime;
}

// A format fault keeps the JSON path the template loader gave it ("(root)" when the whole text is
// at fault); a broken level rule names the object and the field there instead
// ("Lv_007/Object/Pin_1: LevelData.condition"). `file` is as the caller named it.
using LevelFault = engine::AssetFault;

// True for "Lv_" followed by at least three digits naming a number from 1 on; *number gets it.
bool IsLevelFileStem(std::string_view stem, int* number = nullptr);

// Builds the text as a template without placing it and checks it; the template is dropped again
// before it returns. `file` names it in faults and gives the name rules their stem.
std::vector<LevelFault> CheckLevelText(engine::Runtime& runtime, std::string_view text,
                                       const std::string& file);
// Reads the file first; an unreadable file is one fault.
std::vector<LevelFault> CheckLevelFile(engine::Runtime& runtime, const std::string& path);
