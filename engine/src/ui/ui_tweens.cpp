/*
 * Builds the interface's ready-made tweens and returns each one to the caller. Each function
 * reaches the runtime's tweens through the component's game object. Most go through FloatOf or
 * Vec2Of, which wrap a getter and a setter around a Ref and set the component as the tween's
 * target. ColorTo does the same by hand, while ScaleTo hands the whole job to the tweens' own
 * Scale.
 */
#include "engine/ui/ui_tweens.h"

#include <memory>

#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

namespace {

Tweens& Of(Component& c) {
    return c.GetGameObject().GetRuntime().GetTweens();
}

// A float tween of one property of a component, dying with it.
template <class C, class Get, class Set>
Tween FloatOf(C& c, Get get, Set set, float to, float duration) {
    // The lambdas hold a Ref, not the reference passed in: once the component is gone the getter
    // gives 0 and the setter does nothing.
    Ref<C> ref(&c);
    Tween t = Of(c).Float([ref, get] { return ref ? get(*ref.Get()) : 0.0f; },
                          [ref, set](float v) {
                              if (ref) set(*ref.Get(), v);
                          },
                          to, duration);
    t.SetTarget(&c);
    return t;
}

// A 2D property goes from where it is when the tween begins to `to`, along one eased progress.
template <class Get, class Set>
Tween Vec2Of(RectTransform& rect, Get get, Set set, Vec2 to, float duration) {
    // Shared by both lambdas: the getter records the start here and the setter reads it, so the
    // getter has to run first. The tween itself only runs from 0 to 1; from (10, 0) to (30, 40), a
    // progress of 0.5 sets (20, 20).
    auto from = std::make_shared<Vec2>();
    Ref<RectTransform> ref(&rect);
    Tween t = Of(rect).Float(
        [ref, from, get] {
            if (ref) *from = get(*ref.Get());
            return 0.0f;
        },
        [ref, from, set, to](float p) {
            if (ref) set(*ref.Get(), Vec2::Lerp(*from, to, p));
        },
        1.0f, duration);
    t.SetTarget(&rect);
    return t;
}

}  // namespace

Tween FadeTo(CanvasGroup& group, float alpha, float duration) {
    return FloatOf(
        group, [](CanvasGroup& g) { return g.Alpha(); }, [](CanvasGroup& g, float v) { g.SetAlpha(v); },
        alpha, duration);
}

Tween FadeTo(Graphic& graphic, float alpha, float duration) {
    return FloatOf(
        graphic, [](Graphic& g) { return g.Alpha(); }, [](Graphic& g, float v) { g.SetAlpha(v); }, alpha,
        duration);
}

Tween ColorTo(Graphic& graphic, Color to, float duration) {
    Ref<Graphic> ref(&graphic);
    Tween t = Of(graphic).ColorTo([ref] { return ref ? ref->Color() : Color::Clear(); },
                                  [ref](Color c) {
                                      if (ref) ref->SetColor(c);
                                  },
                                  to, duration);
    t.SetTarget(&graphic);
    return t;
}

Tween FillTo(Image& image, float amount, float duration) {
    return FloatOf(
        image, [](Image& i) { return i.FillAmount(); }, [](Image& i, float v) { i.SetFillAmount(v); }, amount,
        duration);
}

Tween MoveAnchoredTo(RectTransform& rect, Vec2 to, float duration) {
    return Vec2Of(
        rect, [](RectTransform& r) { return r.AnchoredPosition(); },
        [](RectTransform& r, Vec2 v) { r.SetAnchoredPosition(v); }, to, duration);
}

Tween SizeTo(RectTransform& rect, Vec2 sizeDelta, float duration) {
    return Vec2Of(
        rect, [](RectTransform& r) { return r.SizeDelta(); },
        [](RectTransform& r, Vec2 v) { r.SetSizeDelta(v); }, sizeDelta, duration);
}

Tween ScaleTo(RectTransform& rect, Vec2 scale, float duration) {
    GameObject& g = rect.GetGameObject();
    // The z scale is read once, at this call, and passed as its own goal, so the tween aims to
    // change only x and y.
    return Of(rect).Scale(g, Vec3{scale.x, scale.y, g.GetTransform().LocalScale().z}, duration);
}

}  // namespace engine::ui
