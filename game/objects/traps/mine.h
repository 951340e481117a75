#pragma once
// A mine. It arms itself a second after it appears; armed, a hard knock or anything striking it
// sets it off. The blast throws loose bodies outward and blows up whatever it reaches, unless a
// wall stands between.
#include <vector>

#include "engine/layers.h"
#include "engine/math.h"
#include "engine/sprite_renderer.h"
#include "objects/interfaces.h"
#include "objects/object_in_game.h"

class Mine : public ObjectInGame, public IHit, public ICollision {
    ENGINE_COMPONENT(Mine)
public:
    static constexpr float ArmSeconds = 1;
    // A contact harder than this (relative speed) sets an armed mine off.
    static constexpr float ExplodeSpeed = 3;
    // A wall hit nearer than this share of the distance to a body shields it.
    static constexpr float ShieldShare = 0.75f;

    void Fields(engine::Archive& a) override;

    void OnHit() override { Explosive(); }
    void OnCollision() override { Explosive(); }

    bool CanExplosive() const { return canExplosive; }
    bool IsExplosive() const { return isExplosive; }
    float BlastRadius() const { return blastRadius; }

protected:
    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    void Explosive();
    void Blast(engine::Vec2 at);

    engine::Ref<engine::GameObject> explosivePrefab;
    float blastRadius = 2;
    float blastForce = 2;
    engine::LayerMask layerBlock;
    // The warning lamp, blinking once the mine is armed.
    engine::Ref<engine::SpriteRenderer> lamp;
    std::vector<engine::Ref<engine::GameObject>> rigids;
    bool isExplosive = false;
    bool canExplosive = false;
    // Whether the mine was falling as the step began: the impact itself stops it.
    bool fallingBeforeStep = false;
};
