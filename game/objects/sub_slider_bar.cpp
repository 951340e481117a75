/*
 * Links a tap area to its slider and runs the callback given through AssignAction when pressed;
 * with none set, a press does nothing.
 */
#include "objects/sub_slider_bar.h"

#include "objects/slider_bar.h"

void SubSliderBar::Fields(engine::Archive& a) {
    a.Field("sliderBar", sliderBar);
    a.Field("rb2D", rb2D);
}

SliderBar* SubSliderBar::Owner() const {
    return sliderBar.Get();
}

void SubSliderBar::Initialized(SliderBar* owner) {
    sliderBar = owner;
    rb2D = GetGameObject().GetComponentInParent<engine::Rigidbody2D>();
    // Kinematic, so contacts and gravity cannot push the bar about.
    if (engine::Rigidbody2D* body = rb2D.Get()) body->SetIsKinematic(true);
}

void SubSliderBar::OnPointerDown(const engine::PointerEvent&) {
    if (actionWhenTouch) actionWhenTouch();
}
