#include "elements/element_contact.h"

#include "core/pool_manager.h"
#include "engine/collider2d.h"
#include "engine/game_object.h"
#include "engine/particles.h"
#include "engine/random.h"
#include "engine/rigidbody2d.h"
#include "engine/runtime.h"
#include "engine/scheduler.h"
#include "services/sound_manager.h"

namespace ElementContact {

engine::GameObject* BodyObject(const engine::Collider2D& collider) {
    if (engine::ParticleBody2D* p = engine::ParticleBody2D::Of(collider)) return &p->GetGameObject();
    if (engine::Rigidbody2D* rb = collider.AttachedRigidbody()) return &rb->GetGameObject();
    return nullptr;
}

bool HasBody(const engine::Collider2D& collider) {
    return BodyObject(collider) != nullptr;
}

engine::Vec2 ImpactVelocity(const engine::Component& self) {
    if (auto* p = self.GetGameObject().GetComponentInParent<engine::ParticleBody2D>())
        return p->ImpactVelocity();
    if (auto* rb = self.GetGameObject().GetComponentInParent<engine::Rigidbody2D>()) return rb->Velocity();
    return {};
}

engine::GameObject* PlaceStone(engine::Component& at, engine::GameObject* stone, float scale, bool pooled) {
    if (!stone) return nullptr;
    engine::Runtime& rt = at.GetGameObject().GetRuntime();
    const engine::Vec3 p = at.GetTransform().Position();
    const engine::Vec3 where{p.x + rt.Rng().Range(-0.05f, 0.05f), p.y + 0.1f, p.z};
    engine::Transform* level = at.GetTransform().Root();
    engine::GameObject* made = nullptr;
    if (pooled) {
        made = PoolManager::Instance()->Spawn(stone, level, {}, engine::Quat::Identity());
    } else {
        made = rt.Instantiate(*stone, level);
    }
    if (!made) return nullptr;
    engine::Transform& t = made->GetTransform();
    t.SetPosition(where);
    t.SetLocalScale({scale, scale, scale});
    if (auto* body = made->GetComponent<engine::ParticleBody2D>()) body->ReadTransform();
    return made;
}

void ShowEffect(engine::Runtime& runtime, engine::GameObject* effect, engine::Vec3 at, float scale,
                float seconds) {
    if (!effect) return;
    // Pooled from the first one on: a pour makes steam by the hundred. Past a few dozen at once
    // more puffs add nothing to see, and the cap keeps the pool from growing with every pour.
    PoolManager::Instance()->CreatePool(effect, 0);
    if (PoolManager::Instance()->CountSpawned(effect) >= kMaxEffectsShown) return;
    engine::Ref<engine::GameObject> shown = PoolManager::Instance()->Spawn(effect, at);
    if (!shown) return;
    shown->GetTransform().SetLocalScale({scale, scale, scale});
    runtime.GetScheduler().Delay(seconds, [shown] {
        if (engine::GameObject* g = shown.Get()) PoolManager::Instance()->Recycle(g);
    });
}

void PlayMagmaSound() {
    if (auto* sound = SoundManager::Instance())
        sound->PlayAudioClip(AudioClipDefine::MagmaCollision, PlaySoundType::Duplicate);
}

}  // namespace ElementContact
