/*
 * Runs a particle that hardens into a stone on contact. SetState gives the body its gravity for
 * the new state and brings it to rest, Update stretches the picture from the body's speed, and
 * OnCollisionEnter2D decides when to harden. Hardening turns the colliders off at once, while
 * StoneAfter schedules the rest, so the particles stay visible until the stone takes their place.
 */
#include "elements/dynamic_particle_config.h"

#include <cmath>

#include "engine/physics.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/scheduler.h"

void DynamicParticleConfig::Fields(engine::Archive& a) {
    a.Field("currentState", currentState);
    a.Field("currentImage", currentImage);
    a.Field("particleImages", particleImages);
    a.Field("GAS_FLOATABILITY", GAS_FLOATABILITY);
    a.Field("particleLifeTime", particleLifeTime);
    a.Field("Rib", Rib);
    a.Field("Col", Col);
    a.Field("stone", stone);
}

void DynamicParticleConfig::Awake() {
    // One stored with another state skips SetState, so its gravity scale and startTime are left as
    // they are.
    if (currentState == STATES::NONE) SetState(STATES::WATER);
}

void DynamicParticleConfig::SetState(STATES newState) {
    if (newState == currentState) return;
    engine::Rigidbody2D* body = Rib.Get();
    switch (newState) {
        case STATES::WATER:
            if (body) body->SetGravityScale(1);
            break;
        case STATES::GAS:
            if (body) body->SetGravityScale(2);
            break;
        case STATES::LAVA:
            if (body) body->SetGravityScale(0.3f);
            break;
        case STATES::STONE:
            // Halved in place, so entering STONE again after another state halves it again: 3,
            // 1.5, 0.75.
            particleLifeTime *= 0.5f;
            if (body) body->SetGravityScale(2);
            break;
        case STATES::NONE:
            // Returns before the assignment below, so the old state stays current until the object
            // is gone. A particle still at NONE never gets here, because of the early return at
            // the top.
            GetGameObject().GetRuntime().Destroy(&GetGameObject());
            return;
    }
    currentState = newState;
    startTime = GetGameObject().GetRuntime().GetTime().time;
    if (body) body->SetVelocity({0, 0});
    if (engine::GameObject* image = currentImage.Get()) image->SetActive(true);
}

void DynamicParticleConfig::Update() {
    if (currentState == STATES::NONE) return;
    engine::Rigidbody2D* body = Rib.Get();
    engine::GameObject* image = currentImage.Get();
    if (!body || !image) return;
    // Absolute values keep each scale at 1 or more: a velocity of (-15, 30) gives 1.5 on x and 2
    // on z. Vertical speed goes to z; y stays 1.
    const engine::Vec2 v = body->Velocity();
    // Stretched with its speed, as a drop is.
    image->GetTransform().SetLocalScale({std::fabs(v.x) / 30 + 1, 1, std::fabs(v.y) / 30 + 1});
}

void DynamicParticleConfig::StoneAfter(engine::Vec3 at, std::vector<engine::Ref<engine::GameObject>> going) {
    engine::Runtime& rt = GetGameObject().GetRuntime();
    engine::Ref<engine::GameObject> templ = stone;
    // Under the level, so the stone goes with it.
    engine::Ref<engine::GameObject> level(&GetTransform().Root()->Owner());
    rt.GetScheduler().Delay(
        StoneDelay,
        [&rt, templ, level, at, going] {
            // The particle, the template or the level may be gone by now, so refs were captured
            // instead of "this" and each is checked. Without the level the stone is made with no
            // parent.
            engine::GameObject* root = level.Get();
            if (engine::GameObject* s = templ.Get()) {
                engine::GameObject* made = rt.Instantiate(*s, root ? &root->GetTransform() : nullptr);
                made->GetTransform().SetPosition(at);
                made->GetTransform().SetLocalScale({StoneScale, StoneScale, StoneScale});
            }
            for (const engine::Ref<engine::GameObject>& g : going)
                if (engine::GameObject* o = g.Get()) rt.Destroy(o);
        },
        engine::TimeKind::Real);
}

void DynamicParticleConfig::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.gameObject) return;
    engine::GameObject& struck = *collision.gameObject;
    if (struck.CompareTag("DynamicParticle")) {
        auto* other = struck.GetComponent<DynamicParticleConfig>();
        // Only the lava side acts. If the water particle gets the callback too, it fails this
        // test, so the pair makes one stone and not two.
        if (other && other->currentState == STATES::WATER && currentState == STATES::LAVA) {
            hadCollision = true;
            if (engine::CircleCollider2D* c = Col.Get()) c->SetEnabled(false);
            if (engine::CircleCollider2D* c = other->Col.Get()) c->SetEnabled(false);
            StoneAfter(GetTransform().Position(), {&GetGameObject(), &struck});
        }
    } else if (struck.CompareTag("Stone")) {
        // No state is checked here, so any particle hardens on a stone. The struck stone stays;
        // only this particle is listed to go.
        if (engine::CircleCollider2D* c = Col.Get()) c->SetEnabled(false);
        engine::Runtime& rt = GetGameObject().GetRuntime();
        const engine::Vec3 p = GetTransform().Position();
        StoneAfter({p.x + rt.Rng().Range(-0.05f, 0.05f), p.y + 0.1f, p.z}, {&GetGameObject()});
    }
    // Reached after either branch and for untagged objects too. The struck object still exists,
    // since StoneAfter destroys nothing at once.
    if (ICollision* touched = struck.GetComponent<ICollision>()) touched->OnCollision();
}
