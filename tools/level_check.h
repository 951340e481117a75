#pragma once
// Level files held to the level rules (level/level_rules.h) without being placed: the checker
// behind `pinfall check-levels`, and the check `pinfall play` makes before it plays a file.
#include <string>
#include <string_view>
#include <vector>

#include "engine/asset_fault.h"
#include "level/level_rules.h"

namespace engine {
class Runtime;
}

// Builds the text as a template without placing it and checks it; the template is dropped again
// before it returns. `file` names it in faults and gives the name rules their stem.
std::vector<LevelFault> CheckLevelText(engine::Runtime& runtime, std::string_view text,
                                       const std::string& file);
// Reads the file first, as the template store reads one: only a regular file, no larger than a
// template may be. A file that cannot be read is one fault.
std::vector<LevelFault> CheckLevelFile(engine::Runtime& runtime, const std::string& path);
