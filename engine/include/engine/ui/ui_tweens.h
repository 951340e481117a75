#pragma once
// Tweens of the interface's properties through the run's Tweens: chain SetEase, SetDelay or
// SetUpdate(TimeKind::Real) on what they return, as on any tween. Each belongs to the component
// it moves and dies with it.
#include "engine/math.h"
#include "engine/tween.h"

namespace engine::ui {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

Tween FadeTo(CanvasGroup& group, float alpha, float duration);
Tween FadeTo(Graphic& graphic, float alpha, float duration);
Tween ColorTo(Graphic& graphic, Color to, float duration);
Tween FillTo(Image& image, float amount, float duration);
Tween MoveAnchoredTo(RectTransform& rect, Vec2 to, float duration);
Tween SizeTo(RectTransform& rect, Vec2 sizeDelta, float duration);
// The element's scale about its pivot (its object's local scale).
Tween ScaleTo(RectTransform& rect, Vec2 scale, float duration);

}  // namespace engine::ui
