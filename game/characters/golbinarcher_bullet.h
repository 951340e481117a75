#pragma once
// The archer's arrow. It flies straight, passes through coin heaps and other trigger areas,
// stops at anything solid and strikes what it meets.
#include "engine/collider2d.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/rigidbody2d.h"
#include "objects/interfaces.h"

class GolbinarcherBullet : public engine::Component, public ICollision {
    ENGINE_COMPONENT(GolbinarcherBullet)
public:
    void Fields(engine::Archive& a) override;

    // Points the arrow along direct (only its x sign matters for the picture) and looses it.
    void Initialized(engine::Vec2 direct);
    void OnCollision() override;

protected:
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    bool ignoreDeltaTime = false;
    float speedMove = 5;
    engine::Ref<engine::Rigidbody2D> rb2D;
};
