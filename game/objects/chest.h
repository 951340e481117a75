#pragma once
// The treasure chest: the goal of chest levels. The hero opens it; falling, it crushes what it
// lands on; burned, it is lost and the level with it.
#include <string>

#include "engine/collider2d.h"
#include "engine/math.h"
#include "objects/interfaces.h"
#include "objects/object_in_game.h"

class Chest : public ObjectInGame, public ICollision, public IObjectTarget, public IBurn {
    ENGINE_COMPONENT(Chest)
public:
    void Fields(engine::Archive& a) override;

    // Called by the hero when he takes the chest.
    void OpenChest();
    void BrokenChest();
    // Moving steeply downward (between 240° and 300°) and not merely resting.
    bool IsDown() const;

    void OnCollision() override {}
    void OnBurn() override;
    ObjectType GetObjectType() override { return ObjectType::Chest; }
    engine::Transform& GetTargetTransform() override { return GetTransform(); }
    void HaveHadTarget(CharacterBase*) override {}
    void ResetTarget() override {}

    bool IsBroken() const { return isBroken; }
    engine::GameObject* OldParent() const { return oldParent.Get(); }
    // The animation state on show: empty while closed, "OpenChest" once opened.
    const std::string& CurrentAnimation() const { return animState; }
    // The two looks, one shown at a time: shut, and open with its treasure showing.
    engine::GameObject* ShutLook() const { return shut.Get(); }
    engine::GameObject* OpenLook() const { return open.Get(); }

    // A burnt chest keeps its shape and takes the colours of charred wood.
    static constexpr engine::Color BurntTint{0.42f, 0.34f, 0.31f, 1};

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

private:
    // Contacts arrive after the solver has already stopped the fall, so impacts are judged by the
    // velocity the chest had going into the step.
    engine::Vec2 ImpactVelocity() const { return stepVelocity; }

    void ShowOpen(bool opened);

    bool isBroken = false;
    engine::Ref<engine::GameObject> oldParent;
    std::string animState;
    engine::Vec2 stepVelocity;
    engine::Ref<engine::GameObject> shut;
    engine::Ref<engine::GameObject> open;
};
