#pragma once
// The pressure switch that drops a hanging spike. Whatever touches or hits it sets it off, once.
#include <string>

#include "engine/collider2d.h"
#include "engine/component.h"
#include "engine/sprite_renderer.h"
#include "objects/interfaces.h"

class Spike;

class TriggerSpike : public engine::Component, public ICollision2D, public ICollision, public IHit {
    ENGINE_COMPONENT(TriggerSpike)
public:
    static constexpr const char* AnimTrigger = "AnimTrigger";

    void Fields(engine::Archive& a) override;

    void OnCollision() override { Fire(); }
    void OnHit() override { Fire(); }
    void EnableCollision2D() override;
    void DisableCollision2D() override;

    bool Fired() const { return fired; }
    // Empty while armed, "AnimTrigger" once fired.
    const std::string& CurrentAnimation() const { return animState; }

protected:
    void Start() override;

private:
    void Fire();

    engine::Ref<Spike> spike;
    engine::Ref<engine::BoxCollider2D> boxCollider;
    // The plate's picture; the pressed one replaces it when the switch fires.
    engine::Ref<engine::SpriteRenderer> anim;
    std::string spritePressed;
    std::string animState;
    bool fired = false;
};
