/*
 * Draws a rope from its own position to an end object and lets a swipe cut it. The holder calls
 * Initialized first, which finds the joint and the end point; after that each Update refreshes the
 * line and, while the rope is whole, tests the pointer's latest step against it. A crossing leads
 * to Cut, which hands the joint to a new body at the crossing and so lets go of the hanging
 * object. Drawing reads the stored line points, so they are refreshed after a cut as well.
 */
#include "objects/rope.h"

#include <cmath>
#include <utility>

#include "core/event_dispatcher.h"
#include "core/event_key.h"
#include "core/logs.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/platform.h"
#include "engine/rigidbody2d.h"
#include "engine/runtime.h"
#include "objects/rope_holder.h"

using engine::Vec2;

void Rope::Fields(engine::Archive& a) {
    a.Field("lineWidth", lineWidth);
    a.Field("lineColor", lineColor);
    a.Field("outlineWidth", outlineWidth);
    a.Field("outlineColor", outlineColor);
    a.Field("sortingOrder", sortingOrder);
}

void Rope::Initialized(ObjectInGameRope* holder) {
    objectRope = holder;
    distanceJoint2D = GetComponent<engine::DistanceJoint2D>();
    ObjectInGame* archon = holder ? holder->GetObjectArchon() : nullptr;
    pointDrag = archon ? archon->PointDrag : engine::Ref<engine::GameObject>{};
    // A rope with nothing to hold, or no point to hold it by, stays undrawn and cannot be cut.
    if (!archon) {
        Logs::LogWarning("[Rope] " + Name() + ": no hanging object below its holder", this);
    } else if (!pointDrag) {
        Logs::LogWarning("[Rope] " + Name() + ": " + archon->Name() + " has no PointDrag", this);
    }
    // The joint gets the object's own body, or failing that one found through its parents.
    if (archon && distanceJoint2D) {
        engine::Rigidbody2D* body = archon->rb2d.Get();
        if (!body) body = archon->GetGameObject().GetComponentInParent<engine::Rigidbody2D>();
        distanceJoint2D->SetConnectedBody(body);
    }
    UpdateLine();
}

// Without an end object both points fall on the anchor and hasLine turns false, which makes Draw
// skip the rope.
void Rope::UpdateLine() {
    linePoints[0] = GetTransform().Position().XY();
    engine::GameObject* end = pointDrag.Get();
    linePoints[1] = end ? end->GetTransform().Position().XY() : linePoints[0];
    hasLine = end != nullptr;
}

void Rope::Update() {
    UpdateLine();
    if (!isCut) OnMouseActive();
}

void Rope::OnMouseActive() {
    engine::Input& input = GetGameObject().GetRuntime().GetInput();
    // A press restarts the step here, so the jump from the last release to a new press cannot
    // count as a swipe. CheckTouch then sees no movement in that frame.
    if (input.GetMouseButtonDown()) lastMouse = input.MouseWorldPosition();
    if (input.GetMouseButton()) CheckTouch();
}

std::optional<Vec2> Rope::SwipeCrossing(Vec2 a, Vec2 b, Vec2 l, Vec2 m) {
    // Doubles: a swipe nearly along the rope makes the crossing ill-conditioned in floats.
    const double rx = double(b.x) - a.x, ry = double(b.y) - a.y;
    const double sx = double(m.x) - l.x, sy = double(m.y) - l.y;
    const double denom = rx * sy - ry * sx;
    if (denom == 0.0) return std::nullopt;
    // The crossing is a + t(b - a). For a rope from (0,0) to (0,-2) and a step from (-1,-1) to
    // (1,-1), denom is 4 and t is 0.5, which gives (0,-1).
    const double t = ((double(l.x) - a.x) * sy - (double(l.y) - a.y) * sx) / denom;
    const double ix = a.x + t * rx, iy = a.y + t * ry;
    const double ax = ix - a.x, ay = iy - a.y;
    const bool sameSide = ax * rx + ay * ry > 0;
    const bool onRope = ax * ax + ay * ay < rx * rx + ry * ry;
    const double lx = ix - l.x, ly = iy - l.y;
    const bool withinStep = lx * lx + ly * ly < sx * sx + sy * sy;
    if (!(sameSide && onRope && withinStep)) return std::nullopt;
    return Vec2{float(ix), float(iy)};
}

void Rope::CheckTouch() {
    engine::GameObject* end = pointDrag.Get();
    if (!end) return;
    const Vec2 m = GetGameObject().GetRuntime().GetInput().MouseWorldPosition();
    // Steps under about 0.00001 units leave lastMouse alone, so very slow movement adds up until
    // it can be tested.
    if ((m - lastMouse).SqrMagnitude() < 1e-10f) return;
    const Vec2 a = GetTransform().Position().XY();
    const Vec2 b = end->GetTransform().Position().XY();
    if (auto cut = SwipeCrossing(a, b, lastMouse, m)) Cut(*cut);
    lastMouse = m;
}

engine::Transform* Rope::LevelRoot() const {
    // The cut piece goes with the level, which is the root of the tree the rope is placed in.
    return GetTransform().Root();
}

void Rope::Cut(Vec2 point) {
    isCut = true;
    engine::Runtime& rt = GetGameObject().GetRuntime();
    const Vec2 anchor = GetTransform().Position().XY();

    engine::GameObject* end = rt.CreateObject(Name() + " End", LevelRoot());
    end->GetTransform().SetPosition({point.x, point.y, 0});
    auto* body = end->AddComponent<engine::Rigidbody2D>();
    body->SetFreezeRotation(true);

    if (engine::DistanceJoint2D* joint = distanceJoint2D.Get()) {
        // The anchor is the new body's origin, which was placed exactly at the cut point.
        joint->SetConnectedBody(body);
        joint->SetConnectedAnchor({0, 0});
        // The piece keeps the length it had down to the cut, so its end does not jump.
        joint->SetDistance((point - anchor).Magnitude());
    }
    pointDrag = end;
    UpdateLine();
    ActiveObject();
}

void Rope::ActiveObject() {
    ObjectInGameRope* holder = objectRope.Get();
    if (!holder || !holder->ActiveRequired()) return;
    // A cut is not undone here, so the event carries true.
    Morvo::EventDispatcher::Instance()->Dispatch(EventKey::ActiveObject{&GetGameObject(), true});
}

void Rope::Draw(engine::Renderer& r) {
    if (!hasLine) return;
    const Vec2 a = linePoints[0], b = linePoints[1];
    // Round ends, so the cord meets its holder and a cut end without a square corner.
    for (auto [width, color] : {std::pair{outlineWidth, outlineColor}, std::pair{lineWidth, lineColor}}) {
        if (width <= 0) continue;
        r.Line(a, b, width, color);
        r.FillCircle(a, width * 0.5f, color);
        r.FillCircle(b, width * 0.5f, color);
    }
}

ObjectInGameRope* Rope::ObjectRope() const {
    return objectRope.Get();
}
