#pragma once
// What a level's element fills must be for the level checker: an element to pour, a shape with
// room in it, and a particle count a phone can keep up with.
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

struct ElementFillFault {
    std::string where;  // "Lv_007/Object/Pool: ElementFill.spacing"
    std::string what;
};

// Every fill below the level's root, in the order they stand; nothing when all is well.
std::vector<ElementFillFault> CheckElementFills(engine::GameObject& levelRoot);
