/*
 * Checks a built level's object tree against the rules and returns every broken one as a fault, so
 * one run can report several and an empty list means none was broken. The tree is flattened once,
 * and that list feeds the body check, the operation count, the goal search and the camera search.
 * LevelRules::Playable returns after the goal and body checks; the full set goes on to the name,
 * the LevelData values, the camera and the element fills.
 */
#include "level/level_rules.h"

#include <cctype>
#include <unordered_map>

#include "elements/element_fill_check.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "level/level_bodies.h"
#include "level/level_data.h"
#include "objects/object_in_game.h"

namespace {

// A condition outside this count is a fault even for Playable, so a value added to the enum needs
// this raised too.
constexpr int kConditionCount = 6;  // Princess … Other
constexpr int kMaxDirection = 2;    // 0 none, 1 left, 2 right

// The goal objects a condition needs in the level, by registered class name.
const char* GoalType(Condition c) {
    // Null means that no object is searched for. An Enemy level is held to its target count
    // instead.
    switch (c) {
        case Condition::Chest:
            return "Chest";
        case Condition::Coin:
            return "ObjectPileOfGold";
        default:
            return nullptr;
    }
}

// The root and everything below it, depth first in child order as faults list them, without
// recursing.
std::vector<engine::GameObject*> Flatten(engine::GameObject& root) {
    // Children are pushed last to first so that the first is popped first: a root with children A
    // and B gives root, A, everything below A, then B. A parent therefore stands before its
    // descendants, which CountableOperations relies on.
    std::vector<engine::GameObject*> all, stack{&root};
    while (!stack.empty()) {
        engine::GameObject* g = stack.back();
        stack.pop_back();
        all.push_back(g);
        const auto& children = g->GetTransform().Children();
        for (auto c = children.rbegin(); c != children.rend(); ++c) stack.push_back(&(*c)->Owner());
    }
    return all;
}

// How many operations the player can make that count: one per marked object, one per rope of a
// marked rope holder. Ropes are counted once per subtree, bottom up, so a level of many marked
// components on one object costs no more than its size.
int CountableOperations(const std::vector<engine::GameObject*>& all) {
    std::unordered_map<const engine::GameObject*, long> ropes;
    // Walking the list backwards meets children before their parent, so each child's rope total is
    // final when the parent adds it up.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        engine::GameObject* g = *it;
        long n = 0;
        for (auto& c : g->Components())
            if (std::string_view(c->TypeName()) == "Rope") ++n;
        for (engine::Transform* c : g->GetTransform().Children()) n += ropes[&c->Owner()];
        ropes[g] = n;
    }
    long count = 0;
    // A marked component on an object without ropes counts 1; with three ropes on or below its
    // object it counts 3. Two marked components on that same object count 6, since each adds the
    // object's total.
    for (engine::GameObject* g : all)
        for (ObjectInGame* o : g->GetComponents<ObjectInGame>())
            if (o->ActiveRequired()) count += ropes[g] > 0 ? ropes[g] : 1;
    // Capped so that the sum fits an int.
    return count > 1'000'000'000 ? 1'000'000'000 : int(count);
}

}  // namespace

bool IsLevelFileStem(std::string_view stem, int* number) {
    // Six characters are the prefix and the three digits a name has at least.
    if (stem.size() < 6 || stem.substr(0, 3) != "Lv_") return false;
    std::string_view digits = stem.substr(3);
    long n = 0;
    for (char ch : digits) {
        if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
        // Tested before the next digit is added, so n stays at or below 1,000,000,009 and fits an
        // int.
        if (n > 100'000'000) return false;
        n = n * 10 + (ch - '0');
    }
    // "Lv_1000" is fine, "Lv_0001" is not: the game names files with the fewest digits it can.
    if (n < 1 || (digits.size() > 3 && digits[0] == '0')) return false;
    // Written only on success; a refused stem leaves the caller's number as it was.
    if (number) *number = int(n);
    return true;
}

std::string ShownPath(const engine::GameObject& object) {
    std::vector<const engine::GameObject*> chain;
    // Climbs to the topmost parent, so the names are gathered innermost first and joined in
    // reverse.
    for (const engine::GameObject* g = &object; g; g = g->Parent()) chain.push_back(g);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += engine::Printable((*it)->Name());
    }
    return path;
}

std::vector<LevelFault> CheckLevelRules(engine::GameObject& root, const std::string& file,
                                        const std::string& stem, LevelRules rules) {
    std::vector<LevelFault> faults;
    auto fault = [&](std::string where, std::string what) {
        faults.push_back({file, std::move(where), std::move(what)});
    };
    const std::vector<engine::GameObject*> objects = Flatten(root);
    const std::string rootPath = ShownPath(root);
    LevelData* level = root.GetComponent<LevelData>();
    const std::string at = rootPath + ": LevelData.";
    // The 0 for a missing LevelData is never judged: the checks that use it test level first.
    const int condition = level ? int(level->Condition()) : 0;

    // What the game cannot run: a level with no goal it knows, a pile of bodies.
    if (!level)
        fault(rootPath + ": components", "expected a LevelData component on the root object");
    else if (condition < 0 || condition >= kConditionCount)
        fault(at + "condition", "expected 0 to 5 (Princess, Enemy, Chest, Coin, Hero, Other), got " +
                                    std::to_string(condition));
    for (BodyFault& f : CheckLevelBodies(root, objects))
        fault(ShownPath(*f.body) + ": position", std::move(f.what));
    if (rules == LevelRules::Playable) return faults;

    // A stem that isn't a level name, such as "draft", leaves the root's name free.
    if (IsLevelFileStem(stem) && root.Name() != stem)
        fault(rootPath + ": name", "expected \"" + stem + "\", the file's own name");
    if (level) {
        if (level->Condition() == Condition::Enemy && level->Target() < 1)
            fault(at + "target", "expected at least 1 enemy to kill on an enemy level, got " +
                                     std::to_string(level->Target()));
        if (level->Direction() < 0 || level->Direction() > kMaxDirection)
            fault(at + "direction",
                  "expected 0 (none), 1 (left) or 2 (right), got " + std::to_string(level->Direction()));
        // With two countable operations a requirement of 2 passes and 3 is a fault.
        const int required = level->ActiveRequired(), offered = CountableOperations(objects);
        if (required < 0)
            fault(at + "activeRequired", "expected 0 or more, got " + std::to_string(required));
        else if (required > offered)
            fault(at + "activeRequired", "expected at most " + std::to_string(offered) +
                                             " (the operations marked activeRequired in the level), got " +
                                             std::to_string(required) + ": the hero would never set off");
        // A condition out of range has its fault already and isn't looked up here.
        if (const char* goal =
                condition >= 0 && condition < kConditionCount ? GoalType(level->Condition()) : nullptr) {
            // One goal object anywhere in the tree, the root included, is enough.
            bool found = false;
            for (engine::GameObject* g : objects)
                for (auto& c : g->Components()) found = found || std::string_view(c->TypeName()) == goal;
            if (!found)
                fault(at + "condition", std::string("expected a ") + goal + " in the level for its goal");
        }
    }

    // tagged counts each object with the tag, cameras only those that also hold a Camera. A tagged
    // object without one gets its own fault and doesn't bring on the missing camera fault at the
    // end as well.
    int cameras = 0, tagged = 0;
    for (engine::GameObject* g : objects) {
        if (g != &root && g->GetComponent<LevelData>())
            fault(ShownPath(*g) + ": components", "expected LevelData on the root only");
        if (!g->CompareTag("MainCamera")) continue;
        ++tagged;
        if (!g->GetComponent<engine::Camera>()) {
            fault(ShownPath(*g) + ": components", "expected a Camera on the object tagged MainCamera");
            continue;
        }
        // The first camera in tree order is accepted; each later one is a fault under its own
        // path.
        if (++cameras > 1)
            fault(ShownPath(*g) + ": tag", "expected one object tagged MainCamera, found another");
    }
    if (tagged == 0)
        fault(rootPath + ": children", "expected a camera: an object tagged MainCamera with a Camera");
    for (ElementFillFault& f : CheckElementFills(root)) fault(std::move(f.where), std::move(f.what));
    return faults;
}
