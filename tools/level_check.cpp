/*
 * Checks the JSON text of a level and collects readable faults, each with the file, the place and
 * what was expected. Reading a file leads into the text check, which looks at the file name,
 * parses the text into a template and then inspects that object tree without placing it or running
 * a frame. Text that cannot be built ends the check early, since there is no tree to inspect; the
 * later checks add to one list and carry on. An empty list means no fault was found.
 */
#include "level_check.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "elements/element_fill_check.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/templates.h"
#include "level/level_data.h"
#include "objects/object_in_game.h"

namespace {

// Valid conditions run from 0 to one less than this. The fault text below spells out the range and
// the names by hand, so a new condition has to be added there too.
constexpr int kConditionCount = 6;  // Princess … Other
constexpr int kMaxDirection = 2;    // 0 none, 1 left, 2 right

// The goal objects a condition needs in the level, by registered class name.
const char* GoalType(Condition c) {
    // A null result means the condition asks for no particular goal object, and the caller then
    // skips the search.
    switch (c) {
        case Condition::Chest:
            return "Chest";
        case Condition::Coin:
            return "ObjectPileOfGold";
        default:
            return nullptr;
    }
}

bool HasComponentNamed(engine::GameObject& root, std::string_view type) {
    bool found = false;
    engine::ForEachDescendant(root, [&](engine::GameObject& g) {
        for (auto& c : g.Components())
            if (c->TypeName() == type) found = true;
    });
    return found;
}

// How many operations the player can make that count: one per marked object, one per rope of
// a marked rope holder.
int CountableOperations(engine::GameObject& root) {
    // A marked object with no rope at or below it counts as one, and a marked holder with two
    // ropes counts as two, so a level with one of each offers three.
    int count = 0;
    engine::ForEachDescendant(root, [&](engine::GameObject& g) {
        for (ObjectInGame* o : g.GetComponents<ObjectInGame>()) {
            if (!o->ActiveRequired()) continue;
            int ropes = 0;
            engine::ForEachDescendant(g, [&](engine::GameObject& below) {
                for (auto& c : below.Components())
                    if (std::string_view(c->TypeName()) == "Rope") ++ropes;
            });
            count += ropes > 0 ? ropes : 1;
        }
    });
    return count;
}

}  // namespace

bool IsLevelFileStem(std::string_view stem, int* number) {
    // Six characters are the prefix and three digits, so "Lv_12" is refused for its length.
    if (stem.size() < 6 || stem.substr(0, 3) != "Lv_") return false;
    std::string_view digits = stem.substr(3);
    long n = 0;
    for (char ch : digits) {
        // The cast matters because isdigit is undefined for negative values, which a plain char
        // can hold.
        if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
        // Tested before the next digit is added, so the largest result is 1,000,000,009, which
        // still fits an int.
        if (n > 100'000'000) return false;
        n = n * 10 + (ch - '0');
    }
    // "Lv_1000" is fine, "Lv_0001" is not: the game names files with the fewest digits it can.
    if (n < 1 || (digits.size() > 3 && digits[0] == '0')) return false;
    // Written on success alone; a refused stem leaves the caller's number as it was.
    if (number) *number = int(n);
    return true;
}

std::vector<LevelFault> CheckLevelText(engine::Runtime& runtime, std::string_view text,
                                       const std::string& file) {
    std::vector<LevelFault> faults;
    auto fault = [&](std::string where, std::string what) {
        faults.push_back({file, std::move(where), std::move(what)});
    };
    const std::string stem = std::filesystem::path(file).stem().string();
    // A bad name is noted and the contents are still checked.
    if (!IsLevelFileStem(stem))
        fault("(file name)",
              "expected Lv_ and the level's number in at least three digits (Lv_001.json), got \"" +
                  std::filesystem::path(file).filename().string() + "\"");

    // Built for this check alone and dropped on return, so checking many files keeps nothing.
    engine::AssetFaults formatFaults;
    engine::OwnedTemplate built = runtime.Templates().Parse(text, file, &formatFaults);
    if (!built) {
        // A format fault without a path of its own is reported against the root.
        for (engine::AssetFault& f : formatFaults)
            fault(f.jsonPath.empty() ? "(root)" : std::move(f.jsonPath), std::move(f.what));
        return faults;
    }
    engine::GameObject* root = built.Get();

    const std::string rootPath = engine::ObjectPath(*root);
    // Compared just when the stem is well formed, so a misnamed file is not reported a second time
    // for its root's name.
    if (IsLevelFileStem(stem) && root->Name() != stem)
        fault(rootPath + ": name", "expected \"" + stem + "\", the file's own name");

    // Without this component its field checks are skipped, but the camera and fill checks further
    // down still run.
    LevelData* level = root->GetComponent<LevelData>();
    if (!level) {
        fault(rootPath + ": components", "expected a LevelData component on the root object");
    } else {
        const std::string at = rootPath + ": LevelData.";
        // Compared as a plain number, so that a value outside the enum can be caught. The enemy
        // target is looked at once the condition is known to be in range.
        const int condition = int(level->Condition());
        if (condition < 0 || condition >= kConditionCount) {
            fault(at + "condition", "expected 0 to 5 (Princess, Enemy, Chest, Coin, Hero, Other), got " +
                                        std::to_string(condition));
        } else if (level->Condition() == Condition::Enemy && level->Target() < 1) {
            fault(at + "target", "expected at least 1 enemy to kill on an enemy level, got " +
                                     std::to_string(level->Target()));
        }
        if (level->Direction() < 0 || level->Direction() > kMaxDirection)
            fault(at + "direction",
                  "expected 0 (none), 1 (left) or 2 (right), got " + std::to_string(level->Direction()));
        // With three operations offered, a requirement of 3 passes and 4 is a fault; 0 passes even
        // when nothing is marked.
        const int required = level->ActiveRequired(), offered = CountableOperations(*root);
        if (required < 0)
            fault(at + "activeRequired", "expected 0 or more, got " + std::to_string(required));
        else if (required > offered)
            fault(at + "activeRequired", "expected at most " + std::to_string(offered) +
                                             " (the operations marked activeRequired in the level), got " +
                                             std::to_string(required) + ": the hero would never set off");
        // The range test keeps a condition already reported above from being looked up as a goal.
        if (const char* goal =
                condition >= 0 && condition < kConditionCount ? GoalType(level->Condition()) : nullptr)
            if (!HasComponentNamed(*root, goal))
                fault(at + "condition", std::string("expected a ") + goal + " in the level for its goal");
    }

    // Tagged objects and those that also have a Camera are counted apart. A tagged object without
    // a Camera gets its own fault and is not reported again as a missing camera; with three
    // complete cameras, the second and third are reported.
    int cameras = 0, tagged = 0;
    engine::ForEachDescendant(*root, [&](engine::GameObject& g) {
        if (&g != root && g.GetComponent<LevelData>())
            fault(engine::ObjectPath(g) + ": components", "expected LevelData on the root only");
        // The return leaves this one object, and the walk goes on to the next.
        if (!g.CompareTag("MainCamera")) return;
        ++tagged;
        if (!g.GetComponent<engine::Camera>()) {
            fault(engine::ObjectPath(g) + ": components",
                  "expected a Camera on the object tagged MainCamera");
            return;
        }
        if (++cameras > 1)
            fault(engine::ObjectPath(g) + ": tag", "expected one object tagged MainCamera, found another");
    });
    if (tagged == 0)
        fault(rootPath + ": children", "expected a camera: an object tagged MainCamera with a Camera");
    for (ElementFillFault& f : CheckElementFills(*root)) fault(std::move(f.where), std::move(f.what));
    return faults;
}

std::vector<LevelFault> CheckLevelFile(engine::Runtime& runtime, const std::string& path) {
    // Opened as binary so the parser gets the bytes unchanged by newline translation.
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened becomes an ordinary fault, so a caller going through many files
    // can handle it like the rest.
    if (!in) return {{path, "(file)", "cannot be read"}};
    std::ostringstream text;
    text << in.rdbuf();
    return CheckLevelText(runtime, text.str(), path);
}
