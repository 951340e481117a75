#include "elements/element_contact.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "core/game_state.h"
#include "core/pool_manager.h"
#include "engine/collider2d.h"
#include "engine/game_object.h"
#include "engine/particles.h"
#include "engine/random.h"
#include "engine/rigidbody2d.h"
#include "engine/runtime.h"
#include "engine/scheduler.h"
#include "services/sound_manager.h"

namespace {

// The effects out of their pools in this run, by effect template.
struct EffectsOut {
    std::unordered_map<engine::ObjectId, std::vector<engine::Ref<engine::GameObject>>, engine::ObjectIdHash>
        byEffect;
};

}  // namespace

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

engine::ParticleBody2D* ParticleOf(const engine::Component& area, engine::GameObject* parent) {
    if (parent) return parent->GetComponent<engine::ParticleBody2D>();
    return area.GetGameObject().GetComponentInParent<engine::ParticleBody2D>();
}

void HardenAndRecycle(engine::Component& area, engine::GameObject* parent, engine::GameObject* stone,
                      float stoneScale, float seconds) {
    PlaceStone(area, stone, stoneScale, true);
    engine::Ref<engine::GameObject> particle = parent ? parent : &area.GetGameObject();
    area.GetGameObject().GetRuntime().GetScheduler().Delay(
        seconds,
        [particle] {
            if (engine::GameObject* p = particle.Get()) PoolManager::Instance()->Recycle(p);
        },
        engine::TimeKind::Real);
}

void ShowEffect(engine::Runtime& runtime, engine::GameObject* effect, engine::Vec3 at, float scale,
                float seconds) {
    if (!effect) return;
    // Pooled from the first one on: a pour makes steam by the hundred. Past a few dozen at once
    // more puffs add nothing to see, and the cap keeps the pool from growing with every pour.
    PoolManager::Instance()->CreatePool(effect, 0);
    // The copies out are kept here, not counted in the pool: a crowded pour asks this thousands
    // of times a frame, and the pool knows its copies only by walking them all.
    std::vector<engine::Ref<engine::GameObject>>& out = GameState::Get<EffectsOut>().byEffect[effect->Id()];
    std::erase_if(out, [](const engine::Ref<engine::GameObject>& r) {
        const engine::GameObject* g = r.Get();
        return !g || g->Destroyed() || !g->ActiveSelf();
    });
    if (out.size() >= size_t(kMaxEffectsShown)) return;
    engine::Ref<engine::GameObject> shown = PoolManager::Instance()->Spawn(effect, at);
    if (!shown) return;
    if (std::find(out.begin(), out.end(), shown) == out.end()) out.push_back(shown);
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
