#pragma once
// One arrow loaded in an arrow trap. Loosed, it flies straight until it meets something solid,
// sticks there and strikes it; coins and other arrows it passes by.
#include "engine/collider2d.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/rigidbody2d.h"

class ArrowInTrap : public engine::Component {
    ENGINE_COMPONENT(ArrowInTrap)
public:
    void Fields(engine::Archive& a) override;

    void SetSpeed(float speed) { speedMove = speed; }
    float Speed() const { return speedMove; }
    // Looses the arrow along direction; landscape: the trap stands upright.
    void Initialise(engine::Vec2 direction, bool landscape);
    bool DealDamage() const { return dealDamage; }

protected:
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    void Strike(engine::Collider2D& other);

    float speedMove = 5;
    engine::Ref<engine::Rigidbody2D> rb2D;
    bool dealDamage = false;
    engine::Ref<engine::Collider2D> coll;
};
