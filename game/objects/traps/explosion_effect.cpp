/*
 * Drives a pooled burst from one normalised age that runs from 0 to 1 over its lifetime. OnEnable
 * rewinds it and poses the first frame; Update then advances it on unscaled time, so slowed game
 * time does not stretch it, and recycles the object at 1.
 */
#include "objects/traps/explosion_effect.h"

#include <algorithm>

#include "core/pool_manager.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/tween.h"

void ExplosionEffect::Layer::Fields(engine::Archive& a) {
    a.Field("picture", picture);
    a.Field("scaleFrom", scaleFrom);
    a.Field("scaleTo", scaleTo);
    a.Field("fadeFrom", fadeFrom);
}

void ExplosionEffect::Fields(engine::Archive& a) {
    a.Field("layers", layers);
    a.Field("lifetime", lifetime);
}

void ExplosionEffect::OnEnable() {
    // A pooled burst starts over every time it is handed out.
    age = 0;
    recycled = false;
    Pose(0);
}

void ExplosionEffect::Update() {
    if (recycled) return;
    age += GetGameObject().GetRuntime().GetTime().unscaledDeltaTime;
    // A lifetime of zero or less ends the burst on its first update instead of dividing by zero.
    const float k = lifetime > 0 ? std::min(age / lifetime, 1.0f) : 1.0f;
    Pose(k);
    if (k < 1) return;
    // Set before the object is handed back, so a further Update cannot recycle it twice.
    recycled = true;
    PoolManager::Instance()->Recycle(&GetGameObject());
}

void ExplosionEffect::Pose(float k) {
    const float grow = engine::Evaluate(engine::Ease::OutQuad, k);
    for (const Layer& layer : layers) {
        engine::SpriteRenderer* picture = layer.picture.Get();
        if (!picture) continue;
        const float s = layer.scaleFrom + (layer.scaleTo - layer.scaleFrom) * grow;
        picture->GetTransform().SetLocalScale({s, s, 1});
        // With fadeFrom 0.4, k at 0.7 gives a fade of 0.5. A fadeFrom of 1 or more means no
        // fading.
        const float fade =
            layer.fadeFrom < 1 ? std::clamp((k - layer.fadeFrom) / (1 - layer.fadeFrom), 0.0f, 1.0f) : 0.0f;
        picture->color.a = 1 - fade;
    }
}
