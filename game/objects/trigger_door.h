#pragma once
// The pressure switch of a door: whatever touches or hits it (a character, a falling object, a
// drop of liquid) sets the door moving. It fires once, and its plate then shows pressed.
//
// A switch and its door wear the same link gem. Unless the level names a pair number, the pairs
// take their colours in the order their switches come in the level.
#include <string>

#include "engine/collider2d.h"
#include "engine/component.h"
#include "objects/door.h"
#include "objects/interfaces.h"

class TriggerDoor : public engine::Component, public ICollision, public IHit, public ICollision2D {
    ENGINE_COMPONENT(TriggerDoor)
public:
    void Fields(engine::Archive& a) override;

    void OnCollision() override;
    void OnHit() override;
    void EnableCollision2D() override;
    void DisableCollision2D() override;

    // The animation state on show: empty while armed, "AnimTrigger" once fired.
    const std::string& CurrentAnimation() const { return animState; }
    bool Armed() const;
    Door* GetDoor() const { return door.Get(); }

    // The pair number this switch and its door show (see LinkLookOf), once started.
    int LinkIndex() const { return link; }
    engine::GameObject* LinkGem() const { return gem.Get(); }
    engine::GameObject* LinkGlowObject() const { return glow.Get(); }

protected:
    void Start() override;

private:
    void Fire();
    // The level's pairs in order: one number per door, counted over the switches before this one.
    int PairInLevel() const;
    void ShowLink();

    engine::Ref<Door> door;
    engine::Ref<engine::BoxCollider2D> boxCollider;
    std::string animState;
    engine::Ref<engine::GameObject> gem;
    engine::Ref<engine::GameObject> glow;
    int link = -1;  // -1: by the order of the level's switches
    std::string spritePressed = "Sprites/Objects/SwitchDown";
};
