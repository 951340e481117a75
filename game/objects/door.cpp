#include "objects/door.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/game_object.h"
#include "engine/rigidbody2d.h"
#include "engine/runtime.h"
#include "engine/sprite_renderer.h"
#include "engine/time.h"
#include "objects/link_glow.h"
#include "objects/link_look.h"

namespace {
// The smallest float above zero: the door stops only once its width is exactly the target.
constexpr float kEpsilon = 1.401298e-45f;
constexpr float kClosedWidth = 0.01f;
// The picture's hinge and latch ends (its slices) keep their width down to this; a narrower door
// squeezes them, and the gem painted on the hinge with them.
constexpr float kEndsWidth = 0.68f;
constexpr float kGemFromHinge = 0.15f;
// Narrower than this the door shows nothing.
constexpr float kShownWidth = 0.005f;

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
    a.Field("linkGem", linkGem);
    a.Field("linkGlow", linkGlow);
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
    LayOutPicture(size);
}

void Door::LayOutPicture(engine::Vec2 size) {
    const bool shown = size.x > kShownWidth && size.y > 0;
    if (auto* picture = GetComponent<engine::SpriteRenderer>()) {
        picture->SetEnabled(shown);
        picture->size = size;
        picture->offset = size * 0.5f;
    }
    const float squeeze = std::min(1.0f, size.x / kEndsWidth);
    for (engine::GameObject* g : {linkGem.Get(), linkGlow.Get()}) {
        if (!g) continue;
        g->SetActive(shown);
        engine::Transform& t = g->GetTransform();
        t.SetLocalPosition({kGemFromHinge * squeeze, size.y * 0.5f, t.LocalPosition().z});
        t.SetLocalScale({squeeze, g == linkGem.Get() ? 1 : squeeze, 1});
    }
}

void Door::SetLink(int pair) {
    link = pair;
    const LinkLook& look = LinkLookOf(pair);
    if (engine::GameObject* g = linkGem.Get())
        if (auto* sr = g->GetComponent<engine::SpriteRenderer>()) sr->sprite = std::string(look.gem);
    if (engine::GameObject* g = linkGlow.Get())
        if (auto* glow = g->GetComponent<LinkGlow>()) glow->SetTint(look.glow);
}

void Door::FlareLink() {
    if (engine::GameObject* g = linkGlow.Get())
        if (auto* glow = g->GetComponent<LinkGlow>()) glow->Flare();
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
