/*
 * Records where its object has been and draws those points as a fading stroke. LateUpdate adds
 * points at the back and drops old ones from the front, so the deque stays in time order; Draw
 * derives width and opacity from each point's age. Both use unscaled time, so the stroke still
 * fades while the game's time is slowed or stopped.
 */
#include "elements/finger_trail.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/sprite.h"
#include "engine/sprite_store.h"

void FingerTrail::Fields(engine::Archive& a) {
    a.Field("time", time);
    a.Field("width", width);
    a.Field("minDistance", minDistance);
    a.Field("color", color);
    a.Field("headColor", headColor);
    a.Field("head", head);
    a.Field("sortingLayer", sortingLayer);
    a.Field("sortingOrder", sortingOrder);
}

void FingerTrail::Clear() {
    points.clear();
}

void FingerTrail::LateUpdate() {
    const double now = GetGameObject().GetRuntime().GetTime().unscaledTime;
    const engine::Vec2 at = GetTransform().Position().XY();
    // Compares squares, which saves a root. An object at rest adds nothing until its last point
    // expires, so it soon has fewer than two points and Draw shows nothing.
    if (points.empty() || (points.back().at - at).SqrMagnitude() >= minDistance * minDistance)
        points.push_back({at, now});
    while (!points.empty() && now - points.front().time > time) points.pop_front();
}

void FingerTrail::Draw(engine::Renderer& r) {
    if (points.size() < 2) return;
    const double now = GetGameObject().GetRuntime().GetTime().unscaledTime;
    // Thin and faint at the old end, full at the finger.
    for (size_t i = 1; i < points.size(); ++i) {
        // At age 0.1 with time 0.25, k is 0.6 and the width is 0.7 of full.
        const float k = std::clamp(1.0f - float(now - points[i].time) / time, 0.0f, 1.0f);
        const float w = width * (0.25f + 0.75f * k);
        // Three strokes from wide to narrow: a faint halo, the body and a light core, each over
        // the one before.
        r.Line(points[i - 1].at, points[i].at, w * 1.8f, {color.r, color.g, color.b, color.a * k * 0.35f});
        r.Line(points[i - 1].at, points[i].at, w, {color.r, color.g, color.b, color.a * k});
        r.Line(points[i - 1].at, points[i].at, w * 0.35f,
               {headColor.r, headColor.g, headColor.b, headColor.a * k});
    }
    const engine::Sprite* glow = head.empty() ? nullptr : GetGameObject().GetRuntime().Sprites().Get(head);
    const engine::Vec2 tip = points.back().at;
    // Half the side of the glow picture; the plain circle below uses half of it as its radius.
    const float h = width * 1.6f;
    if (!glow) {
        r.FillCircle(tip, h * 0.5f, headColor);
        return;
    }
    const engine::Vec2 s = glow->Size();
    quads.assign(1, {{{tip + engine::Vec2{-h, -h}, {0, s.y}},
                      {tip + engine::Vec2{h, -h}, {s.x, s.y}},
                      {tip + engine::Vec2{h, h}, {s.x, 0}},
                      {tip + engine::Vec2{-h, h}, {0, 0}}}});
    r.DrawSprite({glow, {2 * h / s.x, 2 * h / s.y}, engine::Color::White(), quads});
}
