#pragma once
// Base of the controls (buttons, toggles, sliders, text inputs): the interactable switch, the
// normal, pressed and disabled looks put on a target graphic, a press scale, and the click sound.
//
// A control is interactable when its own switch is on and every canvas group above it lets it
// be. Its look follows before each frame is drawn.
#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/pointer_handler.h"

namespace engine::ui {

class Graphic;

class Selectable : public Component, public PointerHandler {
public:
    enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2 };
    enum class State { Normal, Pressed, Disabled };

    void Fields(Archive& a) override;

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    // The own switch and every canvas group above.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed; }
    State CurrentState() const;
    // Puts the look of the current state on the target graphic (the canvas does, before drawing).
    void RefreshLook();
    // The graphic the looks go on: `targetGraphic`, or the first graphic on this object.
    Graphic* Target() const;

    Transition transition = Transition::ColorTint;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    std::string pressedSprite;   // sprite swap: shown while pressed
    std::string disabledSprite;  // sprite swap: shown while not interactable
    float pressScale = 1;        // the element's scale while pressed, times its scale at rest
    std::string clickSound;      // handed to the event system's click-sound hook on a click
    bool playClickSound = true;

    void OnUiPress(const UiPointerEvent&) override;
    void OnUiRelease(const UiPointerEvent&) override;
    void OnUiCancel() override;

protected:
    void OnDisable() override;
    void PlayClickSound();

private:
    void EndPress();

    bool interactable = true;
    bool pressed = false;
    Vec3 restScale = Vec3::One();
};

}  // namespace engine::ui
