/*
 * Moves tagged bodies between two mouths, the first two colliders found on the portal and its
 * children. OnTriggerEnter2D filters the body, notes it in objectJustChange and starts Carry,
 * whose tween sequence makes the trip. OnTriggerExit2D later schedules the removal of that note,
 * which lets the body travel again. Reset must have found both mouths first; until then entries
 * are ignored.
 */
#include "objects/portal.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/scheduler.h"
#include "engine/tween.h"

namespace {
// A body that has left the exit mouth may be taken again after this long.
constexpr float kForgetDelay = 0.5f;
}  // namespace

void Portal::Fields(engine::Archive& a) {
    a.Field("timeScaleIn", timeScaleIn);
    a.Field("timeScaleOut", timeScaleOut);
    a.Field("timeWait", timeWait);
}

void Portal::Start() {
    Reset();
}

void Portal::Reset() {
    tagTarget = {"Player", "Bug", "Golbin", "GolbinArcher", "Sword"};
    objectJustChange.clear();
    auto colliders = GetGameObject().GetComponentsInChildren<engine::Collider2D>(true);
    // The search order decides which collider is which. With fewer than two, a mouth stays null
    // and OnTriggerEnter2D turns every body away.
    portal1 = colliders.size() > 0 ? colliders[0] : nullptr;
    portal2 = colliders.size() > 1 ? colliders[1] : nullptr;
}

bool Portal::JustChanged(const engine::Rigidbody2D* body) const {
    return std::any_of(objectJustChange.begin(), objectJustChange.end(),
                       [body](const engine::Ref<engine::Rigidbody2D>& r) { return r.Get() == body; });
}

size_t Portal::JustChangedCount() const {
    return objectJustChange.size();
}

void Portal::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::Rigidbody2D* body = other.AttachedRigidbody();
    if (!body || !portal1 || !portal2) return;
    const std::string& tag = body->GetGameObject().Tag();
    if (std::find(tagTarget.begin(), tagTarget.end(), tag) == tagTarget.end()) return;
    if (JustChanged(body)) return;
    // Noted before the trip starts, because arriving at the other mouth can fire this trigger
    // again; the note keeps the body from being sent straight back.
    objectJustChange.emplace_back(body);
    Carry(*body);
}

void Portal::Carry(engine::Rigidbody2D& body) {
    engine::GameObject& g = body.GetGameObject();
    const engine::Vec2 at = g.GetTransform().Position().XY();
    const float dis1 = engine::Vec2::Distance(at, portal1->GetTransform().Position().XY());
    const float dis2 = engine::Vec2::Distance(at, portal2->GetTransform().Position().XY());
    const engine::RigidbodyType2D type = body.BodyType();
    // Type and scale are read before anything changes them, since the sequence needs the original
    // values to restore the body at the end.
    const engine::Vec3 scale = g.GetTransform().LocalScale();
    // Out of the simulation while it travels: nothing pushes it and it pushes nothing.
    body.SetBodyType(engine::RigidbodyType2D::Static);

    // The nearer mouth counts as the entrance: at distances 0.4 and 6 the body leaves by portal2.
    // A tie leaves by portal1.
    engine::Ref<engine::Collider2D> exit = dis1 < dis2 ? portal2 : portal1;
    engine::Ref<engine::Rigidbody2D> carried(&body);
    engine::Tweens& tweens = g.GetRuntime().GetTweens();
    // The steps run in order: shrink to nothing, jump, wait, grow back, rejoin the simulation. The
    // jump therefore happens at zero size, where it cannot be seen.
    tweens.Sequence()
        .Append(tweens.Scale(g, engine::Vec3::Zero(), timeScaleIn))
        .AppendCallback([carried, exit] {
            // The callback runs later than Carry, so both ends are looked up again and the jump is
            // dropped if either is gone.
            auto* b = carried.Get();
            auto* mouth = exit.Get();
            if (!b || !mouth) return;
            engine::Transform& t = b->GetTransform();
            const engine::Vec3 to = mouth->GetTransform().Position();
            // Only x and y come from the mouth; the body keeps its own z and with it its depth.
            t.SetPosition({to.x, to.y, t.Position().z});
        })
        .AppendInterval(timeWait)
        .Append(tweens.Scale(g, scale, timeScaleOut))
        .AppendCallback([carried, type] {
            // Restored only after the body has regrown, so it is static for the whole trip, which
            // is what OnTriggerExit2D tests for.
            if (auto* b = carried.Get()) b->SetBodyType(type);
        })
        .SetTarget(&g);
}

void Portal::OnTriggerExit2D(engine::Collider2D& other) {
    engine::Rigidbody2D* body = other.AttachedRigidbody();
    // Still static: it is on its way, not walking out of the exit mouth.
    if (!body || !JustChanged(body) || body->BodyType() == engine::RigidbodyType2D::Static) return;
    engine::Ref<engine::Rigidbody2D> leaving(body);
    // Forgetting waits half a second of real time, so a body jittering at the edge of the exit
    // mouth is not taken again at once.
    GetGameObject().GetRuntime().GetScheduler().Delay(
        kForgetDelay,
        [this, leaving] {
            std::erase_if(objectJustChange,
                          [&](const engine::Ref<engine::Rigidbody2D>& r) { return r == leaving; });
        },
        engine::TimeKind::Real, this);
}
