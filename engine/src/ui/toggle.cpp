/*
 * Keeps an on/off value and mirrors it onto up to two optional graphics, with clicks flipping it
 * through SetIsOn, which updates the graphics before the listeners hear.
 */
#include "engine/ui/toggle.h"

#include "call_out.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

void Toggle::Fields(Archive& a) {
    Selectable::Fields(a);
    a.Field("isOn", isOn);
    a.Field("graphic", graphic);
    a.Field("offGraphic", offGraphic);
}

void Toggle::ShowValue() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn);
    if (Graphic* g = offGraphic.Get()) g->SetEnabled(!isOn);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn = value;
    ShowValue();
}

void Toggle::SetIsOn(bool value) {
    // Setting the value it already has is silent, so a listener writing the same value back starts
    // no second round.
    if (value == isOn) return;
    SetIsOnWithoutNotify(value);
    onValueChanged.InvokeGuarded([this](const UiEvent<bool>::Listener& fn,
                                        bool v) { CallOut(*this, "onValueChanged", [&] { fn(v); }); },
                                 value);
}

void Toggle::OnUiClick(const UiPointerEvent&) {
    if (!IsInteractable()) return;
    PlayClickSound();
    SetIsOn(!isOn);
}

}  // namespace engine::ui
