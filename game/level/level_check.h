#pragma once
// What makes a level file fit to ship, beyond being a well-formed template: its name, a
// LevelData on the root with sensible values, a main camera, the goal's object present, and no
// more required operations than the level offers.
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Runtime;
}

struct LevelFault {
    std::string file;   // as the caller named it
    std::string where;  // "Lv_007/Object/Pin_1: LevelData.condition", or a JSON path for format faults
    std::string what;
    std::string Line() const { return file + ": " + where + ": " + what; }
};

// True for "Lv_" followed by at least three digits naming a number from 1 on; *number gets it.
bool IsLevelFileStem(std::string_view stem, int* number = nullptr);

// Builds the text as a template without placing it and checks it. `file` names it in faults and
// gives the name rules their stem.
std::vector<LevelFault> CheckLevelText(engine::Runtime& runtime, std::string_view text,
                                       const std::string& file);
// Reads the file first; an unreadable file is one fault.
std::vector<LevelFault> CheckLevelFile(engine::Runtime& runtime, const std::string& path);
