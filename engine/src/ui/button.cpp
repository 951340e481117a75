/*
 * Runs a click: nothing unless the button is interactable, then its sound, then its listeners.
 */
#include "engine/ui/button.h"

#include "call_out.h"

namespace engine::ui {

void Button::Click() {
    if (!IsInteractable()) return;
    PlayClickSound();
    onClick.InvokeGuarded([this](const UiEvent<>::Listener& fn) { CallOut(*this, "onClick", fn); });
}

}  // namespace engine::ui
