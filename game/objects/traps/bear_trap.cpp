/*
 * Swings both jaws the first time an acceptable collider enters, and clamps what the plate's sweep
 * finds at that moment. The entering collider only sets the trap off; the victims come from the
 * separate cast in Damage.
 */
#include "objects/traps/bear_trap.h"

#include <cmath>

#include "engine/physics.h"
#include "engine/runtime.h"
#include "objects/traps/trap_helpers.h"

void BearTrap::Fields(engine::Archive& a) {
    ObjectInGame::Fields(a);
    a.Field("box", box);
    a.Field("left", left);
    a.Field("right", right);
    a.Field("durationActive", durationActive);
    a.Field("angleTrap", angleTrap);
}

void BearTrap::OnTriggerEnter2D(engine::Collider2D& other) {
    // A trigger area drifting through presses nothing.
    if (other.IsTrigger()) return;
    // Tags are read from the attached body, so a collider without one gets past this filter to the
    // next check.
    for (const char* tag : {"Coin", "Bar", "Water"})
        if (const engine::Rigidbody2D* body = other.AttachedRigidbody(); body && body->CompareTag(tag))
            return;
    if (Traps::FlaggedStatic(other)) return;
    Activate();
}

void BearTrap::Activate() {
    if (isActive) return;
    engine::Tweens& tweens = GetGameObject().GetRuntime().GetTweens();
    auto snap = [&](engine::GameObject* jaw, float angle) {
        if (!jaw) return;
        // Any running tween and old pose are cleared so the jaw turns from zero: with angleTrap at
        // 60, left goes to -60 and right to 60.
        tweens.Kill(jaw);
        jaw->GetTransform().SetLocalEulerAngles({0, 0, 0});
        tweens.RotateLocal(*jaw, {0, 0, angle}, durationActive).SetEase(engine::Ease::OutBounce);
    };
    snap(left.Get(), -angleTrap);
    snap(right.Get(), angleTrap);
    Damage();
    isActive = true;
}

void BearTrap::Damage() {
    engine::BoxCollider2D* plate = box.Get();
    engine::PhysicsWorld* world = engine::Physics2D::World();
    if (!plate || !world) return;
    const engine::Transform& t = GetTransform();
    // The size must stay positive on a mirrored trap: at scale -1.5, a plate 2 by 1 is swept as 3
    // by 1.5.
    const float k = std::fabs(t.LossyScale().x);
    const engine::Vec2 center = t.TransformPoint(engine::Vec3(plate->Offset())).XY();
    const engine::LayerMask everything{0xFFFFFFFFu};
    // Sweeping upward also reaches targets above the plate; the mask admits all layers, and
    // FindContact picks out what can be clamped.
    for (const engine::RaycastHit2D& hit :
         world->BoxCastAll(center, plate->Size() * k, 0, engine::Vec2::Up(), ClampReach, everything))
        if (hit.collider)
            if (IClamp* clamp = FindContact<IClamp>(hit.collider->GetGameObject())) clamp->OnClamp();
}
