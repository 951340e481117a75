#pragma once
// A tap area on a sliding bar's moving part: a press on it moves the slider like one on the rail.
#include <functional>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/rigidbody2d.h"

class SliderBar;

class SubSliderBar : public engine::Component {
    ENGINE_COMPONENT(SubSliderBar)
public:
    void Fields(engine::Archive& a) override;
    void AssignAction(std::function<void()> callback) { actionWhenTouch = std::move(callback); }
    void Initialized(SliderBar* owner);
    engine::Rigidbody2D* Rigidbody() const { return rb2D.Get(); }
    SliderBar* Owner() const;

protected:
    void OnPointerDown(const engine::PointerEvent& ev) override;

private:
    engine::Ref<SliderBar> sliderBar;
    engine::Ref<engine::Rigidbody2D> rb2D;
    std::function<void()> actionWhenTouch;
};

// A marker some levels carry on grouped children; nothing reads it.
class ControlChild : public engine::Component {
    ENGINE_COMPONENT(ControlChild)
};
