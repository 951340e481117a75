/*
 * Keeps a number within a range and maps it to a point along the slider and back. The setters and
 * the pointer all lead to Set, which clamps and stores the value, moves the fill and the handle by
 * their anchors, and only then tells the listeners. FromPointer turns a press or drag into a
 * fraction of the slider's length and enters by SetNormalizedValue. Loading is the exception:
 * Fields clamps the value itself and calls no listener.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "call_out.h"
#include "engine/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

void Slider::Fields(Archive& a) {
    Selectable::Fields(a);
    a.Field("minValue", minValue);
    a.Field("maxValue", maxValue);
    a.Field("value", value);
    a.Field("wholeNumbers", wholeNumbers);
    a.Field("direction", direction);
    a.Field("fillRect", fillRect);
    a.Field("handleRect", handleRect);
    if (a.Loading() && !a.RefsOnly()) {
        if (int(direction) < 0 || int(direction) > 3)
            a.Fail(
                "direction: expected 0 (LeftToRight), 1 (RightToLeft), 2 (BottomToTop) or 3 (TopToBottom)");
        if (!(maxValue >= minValue)) a.Fail("maxValue: cannot be below minValue");
        // Clamped only after the limits and wholeNumbers have been read, since it depends on all
        // three.
        value = Clamped(value);
    }
}

float Slider::Clamped(float v) const {
    // std::clamp needs its lower bound first, so limits set the wrong way round in code are sorted
    // here.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    v = Clamped(v);
    // Compared after clamping, so dragging past an end already reached tells the listeners
    // nothing.
    const bool changed = v != value;
    value = v;
    // Runs even when the value is unchanged, which brings the fill and handle into line after a
    // change of range or direction.
    UpdateVisuals();
    if (changed && notify)
        onValueChanged.InvokeGuarded([this](const UiEvent<float>::Listener& fn,
                                            float x) { CallOut(*this, "onValueChanged", [&] { fn(x); }); },
                                     v);
}

void Slider::SetValue(float v) {
    Set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::NormalizedValue() const {
    // An empty range counts as 0 and avoids a division by zero.
    if (maxValue - minValue <= 0) return 0;
    return Clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + Clamp01(t) * (maxValue - minValue));
}

// The fill stretches from the start edge to the value, and the handle stands on it.
void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    // Anchors count from the left and the bottom, so the reversed directions are mirrored.
    // RightToLeft at a quarter puts the handle at 0.75 and the fill from 0.75 to 1.
    const float at = reverse ? 1 - t : t;
    if (RectTransform* fill = fillRect.Get()) {
        Vec2 lo = fill->AnchorMin(), hi = fill->AnchorMax();
        // These refer to the anchors on the slider's axis; those on the other axis go back as they
        // were.
        float& a = vertical ? lo.y : lo.x;
        float& b = vertical ? hi.y : hi.x;
        a = reverse ? at : 0;
        b = reverse ? 1 : at;
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vec2 lo = handle->AnchorMin(), hi = handle->AnchorMax();
        (vertical ? lo.y : lo.x) = at;
        (vertical ? hi.y : hi.x) = at;
        handle->SetAnchors(lo, hi);
    }
}

void Slider::FromPointer(const UiPointerEvent& ev) {
    const auto* rect = GetComponent<RectTransform>();
    // Drags arrive here without passing through Selectable, so the check cannot be left to the
    // press.
    if (!IsInteractable() || !rect) return;
    const Rect r = rect->LocalRect();
    const Vec2 p = ev.LocalPoint(*rect);
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const float length = vertical ? r.height : r.width;
    if (length <= 0) return;
    // The local rectangle need not begin at 0: one from x = -100 with length 200 puts a pointer at
    // x = 50 at 150 / 200 = 0.75.
    float t = vertical ? (p.y - r.y) / length : (p.x - r.x) / length;
    // The same mirroring as in UpdateVisuals, so the handle lands under the pointer.
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnUiPress(const UiPointerEvent& ev) {
    // The pressed state is set first, so listeners called by the jump to the pointer already see
    // it.
    Selectable::OnUiPress(ev);
    FromPointer(ev);
}

void Slider::OnUiDrag(const UiPointerEvent& ev) {
    FromPointer(ev);
}

}  // namespace engine::ui
