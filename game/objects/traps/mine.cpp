/*
 * Arms after a delay, then explodes once, through a hard contact or through OnHit and OnCollision.
 * Collisions also pass the blow on to the body struck. Explosive switches the mine off, spawns the
 * effect and calls Blast, which throws dynamic bodies and notifies those not shielded by a wall.
 */
#include "objects/traps/mine.h"

#include <algorithm>
#include <cmath>

#include "core/logs.h"
#include "core/pool_manager.h"
#include "engine/physics.h"
#include "engine/rigidbody2d.h"
#include "engine/runtime.h"
#include "engine/scheduler.h"
#include "objects/traps/trap_helpers.h"

namespace {
// Seconds for one full blink, half of it bright and half dim.
constexpr float kBlinkPeriod = 0.8f;
}  // namespace

void Mine::Fields(engine::Archive& a) {
    ObjectInGame::Fields(a);
    a.Field("explosivePrefab", explosivePrefab);
    a.Field("blastRadius", blastRadius);
    a.Field("blastForce", blastForce);
    Traps::MaskField(a, "layerBlock", layerBlock);
    a.Field("lamp", lamp);
}

void Mine::Awake() {
    canExplosive = false;
    // Arming runs on real time, as the lamp does on unscaled time, so slow motion delays neither.
    GetGameObject().GetRuntime().GetScheduler().Delay(
        ArmSeconds, [this] { canExplosive = true; }, engine::TimeKind::Real, this);
}

void Mine::FixedUpdate() {
    fallingBeforeStep = IsMoveDown();
}

void Mine::Update() {
    engine::SpriteRenderer* light = lamp.Get();
    if (!light) return;
    // Dark until armed, then a slow blink so the player sees it is live.
    float glow = 0.25f;
    if (canExplosive) {
        const double t = GetGameObject().GetRuntime().GetTime().unscaledTime;
        // At 1.0 seconds the remainder is 0.2 and the phase 0.25, so the lamp is bright; from
        // phase 0.5 it dims.
        const float phase = static_cast<float>(std::fmod(t, kBlinkPeriod)) / kBlinkPeriod;
        glow = phase < 0.5f ? 1.0f : 0.35f;
    }
    light->color.a = glow;
}

void Mine::OnCollisionEnter2D(const engine::Collision2D& collision) {
    engine::GameObject* other = collision.transform ? &collision.transform->Owner() : collision.gameObject;
    if (!other) return;
    for (const auto& seen : rigids)
        if (seen.Get() == other) return;
    // Recorded before the arming test, so an object first touched while the mine was unarmed is
    // ignored on later contacts too.
    rigids.emplace_back(other);
    if (isExplosive || !canExplosive) return;
    // An explosion here does not end the method: the struck body still gets its hit or touch
    // below. Touching another mine sets that one off if it is armed, through its OnCollision.
    if (collision.relativeVelocity.Magnitude() > ExplodeSpeed) Explosive();
    if (!collision.rigidbody) return;
    engine::GameObject& struck = collision.rigidbody->GetGameObject();
    if (fallingBeforeStep) {
        if (IHit* hit = FindContact<IHit>(struck)) hit->OnHit();
    } else if (ICollision* touch = FindContact<ICollision>(struck)) {
        touch->OnCollision();
    }
}

void Mine::Explosive() {
    if (!canExplosive || isExplosive) return;
    engine::GameObject& self = GetGameObject();
    const engine::Vec3 at = GetTransform().Position();
    self.SetActive(false);
    // Set before the blast, so a callback that comes back to this mine cannot explode it again.
    isExplosive = true;
    if (engine::GameObject* effect = explosivePrefab.Get()) {
        if (engine::GameObject* boom = PoolManager::Instance()->Spawn(effect, at))
            boom->GetTransform().SetLocalScale(GetTransform().LocalScale());
    } else {
        Logs::LogError("Thiếu hiệu ứng boom");
    }
    Blast(at.XY());
}

void Mine::Blast(engine::Vec2 at) {
    engine::PhysicsWorld* world = engine::Physics2D::World();
    if (!world) return;
    const engine::LayerMask everything{0xFFFFFFFFu};
    std::vector<engine::Rigidbody2D*> done;
    for (engine::Collider2D* c : world->OverlapCircleAll(at, blastRadius, everything)) {
        engine::Rigidbody2D* body = c->AttachedRigidbody();
        // A body with several colliders in reach is blown once.
        if (!body || std::find(done.begin(), done.end(), body) != done.end()) continue;
        done.push_back(body);
        const engine::Vec2 to = body->Position();
        // This replaces the velocity instead of adding to it, so a body leaves at blastForce
        // whatever its distance. It precedes the wall test, so shielded bodies are thrown too.
        if (body->BodyType() == engine::RigidbodyType2D::Dynamic)
            body->SetVelocity((to - at).Normalized() * blastForce);
        const float distance = engine::Vec2::Distance(at, to);
        const engine::RaycastHit2D wall = world->Linecast(at, to, layerBlock);
        // For a body 2 units away, a wall hit at 1.4 shields it and one at 1.6 does not, the limit
        // being 1.5.
        if (wall && wall.distance < ShieldShare * distance) continue;
        if (IExplosion* blown = FindContact<IExplosion>(body->GetGameObject())) blown->OnExplosion(at);
    }
}
