#include "ui/utility_ripple_button.h"

#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"

void UtilityRippleButton::ChangeInteractive(engine::ui::Button* button, bool isActive) {
    if (!button) return;
    button->SetInteractable(isActive);
    // The icons and labels on the button dim with it, so a spent choice reads as spent.
    const engine::Color tint = isActive ? engine::Color::White() : engine::Color{0.72f, 0.72f, 0.76f, 1};
    for (engine::ui::Image* image : button->GetGameObject().GetComponentsInChildren<engine::ui::Image>(true))
        if (image != button->Target()) image->SetTint(tint);
}
