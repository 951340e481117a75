#pragma once
// Walking the interface's hierarchy: what each object carries, where it sits, and what the
// groups above it allow. Shared by drawing, the pointer and the elements' own questions.
#include "engine/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

class Canvas;
class CanvasGroup;
class LayoutGroup;
class Selectable;

namespace tree {

// What one object carries, found in one pass over its enabled components.
struct Parts {
    RectTransform* rect = nullptr;
    CanvasGroup* group = nullptr;
    Canvas* canvas = nullptr;
    LayoutGroup* layout = nullptr;
    Selectable* selectable = nullptr;
    bool clips = false;
    bool raycastTarget = false;  // carries a graphic that takes the pointer
};
Parts Find(const GameObject& object);

Canvas* EnabledCanvas(const GameObject& object);
// The nearest canvas at or above the object.
Canvas* CanvasOf(const GameObject& object);

// Where the object's parent element sits, its layout group (if any) having placed its children.
// Objects with no RectTransform in between pass their parent's place through.
Placement ParentPlacement(const GameObject& object);

// Whether the canvas groups at and above the object let its controls be used.
bool GroupsAllowInteraction(const GameObject& object);

}  // namespace tree
}  // namespace engine::ui
