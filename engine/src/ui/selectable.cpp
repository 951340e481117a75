/*
 * Tracks whether a control is held down and shows it by tint, sprite and scale. OnUiPress sets
 * pressed and shrinks or grows the object; release, cancel and disabling all go through EndPress,
 * which undoes both. RefreshLook then applies the state to the target graphic. That state is not
 * stored but worked out in CurrentState, where disabled wins over pressed.
 */
#include "engine/ui/selectable.h"

#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "ui_tree.h"

namespace engine::ui {

void Selectable::Fields(Archive& a) {
    a.Field("interactable", interactable);
    a.Field("transition", transition);
    a.Field("targetGraphic", targetGraphic);
    a.Field("normalColor", normalColor);
    a.Field("pressedColor", pressedColor);
    a.Field("disabledColor", disabledColor);
    a.Field("pressedSprite", pressedSprite);
    a.Field("disabledSprite", disabledSprite);
    a.Field("pressScale", pressScale);
    a.Field("clickSound", clickSound);
    a.Field("playClickSound", playClickSound);
    if (a.Loading() && !a.RefsOnly()) {
        // The archive gives a plain number, and one outside the enum would match no case in
        // RefreshLook.
        if (int(transition) < 0 || int(transition) > 2)
            a.Fail("transition: expected 0 (None), 1 (ColorTint) or 2 (SpriteSwap)");
        if (!(pressScale > 0)) a.Fail("pressScale: expected a number above 0");
    }
}

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && tree::GroupsAllowInteraction(GetGameObject());
}

Selectable::State Selectable::CurrentState() const {
    if (!IsInteractable()) return State::Disabled;
    return pressed ? State::Pressed : State::Normal;
}

Graphic* Selectable::Target() const {
    // A graphic set by hand comes first, then one on the same object. With neither, the look is
    // left alone but presses and scaling still work.
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::RefreshLook() {
    Graphic* g = Target();
    if (!g) return;
    const State s = CurrentState();
    switch (transition) {
        case Transition::ColorTint:
            g->SetTint(s == State::Pressed    ? pressedColor
                       : s == State::Disabled ? disabledColor
                                              : normalColor);
            break;
        case Transition::SpriteSwap:
            if (auto* image = dynamic_cast<Image*>(g))
                image->overrideSprite = s == State::Pressed    ? pressedSprite
                                        : s == State::Disabled ? disabledSprite
                                                               : std::string();
            break;
        case Transition::None:
            break;
    }
}

void Selectable::OnUiPress(const UiPointerEvent&) {
    // A second press while held must stop here, or restScale would take the already scaled size
    // and the release would restore that.
    if (!IsInteractable() || pressed) return;
    pressed = true;
    if (pressScale != 1) {
        Transform& t = GetTransform();
        // The scale is kept and put back as it was, not divided out: 2 with a pressScale of 0.9
        // shows as 1.8 and returns to exactly 2.
        restScale = t.LocalScale();
        t.SetLocalScale({restScale.x * pressScale, restScale.y * pressScale, restScale.z});
    }
    RefreshLook();
}

void Selectable::EndPress() {
    // Several endings can follow one press, such as a release and then a disable. Only the first
    // acts, so an old restScale never overwrites a scale set since.
    if (!pressed) return;
    // Cleared before RefreshLook, which reads it through CurrentState.
    pressed = false;
    if (pressScale != 1) GetTransform().SetLocalScale(restScale);
    RefreshLook();
}

void Selectable::OnUiRelease(const UiPointerEvent&) {
    EndPress();
}

void Selectable::OnUiCancel() {
    EndPress();
}

void Selectable::OnDisable() {
    // A control switched off while held would otherwise come back still scaled and pressed.
    EndPress();
}

void Selectable::PlayClickSound() {
    if (playClickSound) EventSystem::Of(GetGameObject().GetRuntime()).PlayClickSound(clickSound);
}

}  // namespace engine::ui
