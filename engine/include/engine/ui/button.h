#pragma once
// A control that does something when clicked: its listeners are called, after the click sound.
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class Button : public Selectable {
    ENGINE_COMPONENT(Button)
public:
    UiEvent<>& OnClick() { return onClick; }
    // What a click does, when the button is interactable.
    void Click();

    void OnUiClick(const UiPointerEvent&) override { Click(); }

private:
    UiEvent<> onClick;
};

}  // namespace engine::ui
