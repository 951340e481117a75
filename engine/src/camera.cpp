#include "engine/camera.h"

#include "engine/game_object.h"
#include "engine/platform.h"
#include "engine/runtime.h"

namespace engine {

Camera* Camera::Main() {
    Runtime* rt = Runtime::Current();
    if (!rt) return nullptr;
    for (GameObject* g : rt->FindGameObjectsWithTag("MainCamera"))
        if (auto* c = g->GetComponent<Camera>(); c && c->IsActiveAndEnabled()) return c;
    for (Camera* c : rt->FindObjectsOfType<Camera>())
        if (c->IsActiveAndEnabled()) return c;
    return nullptr;
}

namespace {
struct View {
    Vec2 center;
    float half;
    Vec2 screen;
};
View ViewOf(const Camera& c) {
    Vec2 screen = c.GetGameObject().GetRuntime().GetBackend().GetRenderer().ScreenSize();
    return {c.GetTransform().Position().XY(), c.orthographicSize, screen};
}
}  // namespace

Vec2 Camera::ScreenToWorldPoint(Vec2 p) const {
    View v = ViewOf(*this);
    if (v.screen.y <= 0) return v.center;
    float unitsPerPixel = 2 * v.half / v.screen.y;
    return {v.center.x + (p.x - v.screen.x / 2) * unitsPerPixel,
            v.center.y - (p.y - v.screen.y / 2) * unitsPerPixel};
}

Vec2 Camera::WorldToScreenPoint(Vec2 w) const {
    View v = ViewOf(*this);
    if (v.half <= 0) return v.screen / 2;
    float pixelsPerUnit = v.screen.y / (2 * v.half);
    return {v.screen.x / 2 + (w.x - v.center.x) * pixelsPerUnit,
            v.screen.y / 2 - (w.y - v.center.y) * pixelsPerUnit};
}

}  // namespace engine
