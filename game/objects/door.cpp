#include "objects/door.h"

#include <cmath>

#include "engine/platform.h"
#include "engine/rigidbody2d.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "objects/palette.h"

namespace {
// The smallest float above zero: the door stops only once its width is exactly the target.
constexpr float kEpsilon = 1.401298e-45f;
constexpr float kClosedWidth = 0.01f;

engine::Vec2 MoveTowards(engine::Vec2 from, engine::Vec2 to, float maxDelta) {
    const engine::Vec2 d = to - from;
    const float length = d.Magnitude();
    if (length <= maxDelta || length == 0) return to;
    return from + d / length * maxDelta;
}
}  // namespace

void Door::Fields(engine::Archive& a) {
    ObjectInGame::Fields(a);
    a.Field("stillOpen", stillOpen);
    a.Field("speedClose", speedClose);
    a.Field("boxCollider", boxCollider);
    a.Field("subSpr", subSpr);
    a.Field("sizeDoor", sizeDoor);
}

void Door::Awake() {
    if (!rb2d) rb2d = GetComponent<engine::Rigidbody2D>();
    if (auto* body = rb2d.Get()) defaultGravityScale = body->GravityScale();
    // Levels keep only the door's values; the layout the editor would have stored is made here.
    LayOut();
}

void Door::SetGravityScale(float gravity) {
    if (auto* body = rb2d.Get()) body->SetGravityScale(gravity);
}

void Door::SetDefaultGravityScale() {
    SetGravityScale(defaultGravityScale);
}

void Door::LayOut() {
    UpdateSize({stillOpen ? sizeDoor.x : kClosedWidth, sizeDoor.y});
}

void Door::UpdateSize(engine::Vec2 size) {
    pictureSize = size;
    if (auto* box = boxCollider.Get()) {
        box->SetSize(size);
        box->SetOffset(size * 0.5f);
    }
}

engine::Vec2 Door::CurrentSize() const {
    if (auto* box = boxCollider.Get()) return box->Size();
    return pictureSize;
}

bool Door::Moving() const {
    return motion && GetGameObject().GetRuntime().GetScheduler().Running(motion);
}

void Door::ActiveDoor() {
    // A switch struck twice in one step must not run two motions at double speed.
    if (Moving()) return;
    motion = GetGameObject().GetRuntime().GetScheduler().Start(Motion(), this);
}

engine::Routine Door::Motion() {
    const engine::Time& time = GetGameObject().GetRuntime().GetTime();
    const float step = time.fixedDeltaTime * time.timeScale;
    const float target = stillOpen ? 0 : sizeDoor.x;
    while (std::fabs(CurrentSize().x - target) > kEpsilon) {
        sizeDoor = MoveTowards(CurrentSize(), {target, sizeDoor.y}, speedClose * step);
        UpdateSize(sizeDoor);
        if (step > 0)
            co_await engine::WaitSeconds(step);
        else
            co_await engine::NextFrame();
    }
    ActiveObject();
}

void Door::Draw(engine::Renderer& r) {
    const engine::Transform& t = GetTransform();
    const float w = pictureSize.x, h = pictureSize.y;
    if (w <= 0 || h <= 0) return;
    Palette::FillLocalRect(r, t, {w * 0.5f, h * 0.5f}, {w, h}, Palette::WoodDark);
    const float inset = std::min(0.05f, std::min(w, h) * 0.2f);
    Palette::FillLocalRect(r, t, {w * 0.5f, h * 0.5f}, {w - 2 * inset, h - 2 * inset}, Palette::Wood);
    // Planks across the long side, so a door shrinking sideways shows them slide away.
    for (float x = 0.3f; x < w - 0.05f; x += 0.3f)
        Palette::LocalLine(r, t, {x, inset}, {x, h - inset}, 0.03f, Palette::WoodDark);
    // Iron bands with a rivet at each end.
    for (float y : {h * 0.25f, h * 0.75f}) {
        Palette::FillLocalRect(r, t, {w * 0.5f, y}, {w, std::min(0.1f, h * 0.12f)}, Palette::SteelDark);
        if (w > 0.15f) {
            Palette::FillLocalEllipse(r, t, {0.06f, y}, 0.03f, 0.03f, Palette::SteelLight, 8);
            Palette::FillLocalEllipse(r, t, {w - 0.06f, y}, 0.03f, 0.03f, Palette::SteelLight, 8);
        }
    }
    if (subSpr) Palette::FillLocalRect(r, t, {w * 0.5f, 0.1f}, {w, 0.2f}, Palette::Steel);
}
