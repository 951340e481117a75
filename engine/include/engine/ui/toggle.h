#pragma once
// An on/off control: a click flips it. `graphic` shows while it is on and `offGraphic` while it
// is off (either may be left out).
#include "engine/object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class Toggle : public Selectable {
    ENGINE_COMPONENT(Toggle)
public:
    void Fields(Archive& a) override;

    bool IsOn() const { return isOn; }
    // Calls the listeners when the value changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    UiEvent<bool>& OnValueChanged() { return onValueChanged; }

    Ref<Graphic> graphic;
    Ref<Graphic> offGraphic;

    void OnUiClick(const UiPointerEvent&) override;

protected:
    void Awake() override { ShowValue(); }

private:
    void ShowValue();
    bool isOn = false;
    UiEvent<bool> onValueChanged;
};

}  // namespace engine::ui
