#pragma once
// A value between two ends set by pressing or dragging along the control. The fill's anchors
// stretch from the start to the value; the handle's anchors sit at the value.
#include "engine/object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class RectTransform;

class Slider : public Selectable {
    ENGINE_COMPONENT(Slider)
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    void Fields(Archive& a) override;

    float Value() const { return value; }
    // Clamped to the ends (and rounded with wholeNumbers); listeners hear of a change.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float t);
    UiEvent<float>& OnValueChanged() { return onValueChanged; }

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    void OnUiPress(const UiPointerEvent& ev) override;
    void OnUiDrag(const UiPointerEvent& ev) override;
    bool KeepsDrags() const override { return true; }

protected:
    void Awake() override { UpdateVisuals(); }

private:
    float Clamped(float v) const;
    void Set(float v, bool notify);
    void FromPointer(const UiPointerEvent& ev);
    void UpdateVisuals();

    float value = 0;
    UiEvent<float> onValueChanged;
};

}  // namespace engine::ui
