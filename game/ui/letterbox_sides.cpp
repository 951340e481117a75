/*
 * Compares the width the canvas takes on screen with the screen's own, and switches the side
 * pieces whenever the answer changes.
 */
#include "ui/letterbox_sides.h"

#include "engine/platform.h"
#include "engine/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

bool LetterboxSides::RoomBeside() const {
    auto* rect = GetGameObject().GetComponent<engine::ui::RectTransform>();
    const engine::ui::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    if (!canvas) return false;
    const float screenWidth = GetGameObject().GetRuntime().GetBackend().GetRenderer().ScreenSize().x;
    // The half pixel absorbs rounding: on a screen 1080 wide, an area of 1079.7 leaves no room,
    // one of 1079 does.
    return canvas->ScreenArea().width < screenWidth - 0.5f;
}

void LetterboxSides::Follow() {
    const bool room = RoomBeside();
    for (const engine::Ref<engine::GameObject>& side : sides)
        if (engine::GameObject* g = side.Get(); g && g->ActiveSelf() != room) g->SetActive(room);
}
