#pragma once
// The base of every interactive thing placed in a level: pins, bars, ropes, traps, doors,
// treasure, fluid particles.
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/rigidbody2d.h"
#include "engine/transform.h"
#include "objects/interfaces.h"

class ObjectInGame : public engine::Component, public ICollision2D {
public:
    void Fields(engine::Archive& a) override;

    engine::Transform* GetPointDrag() const { return PointDrag ? &PointDrag->GetTransform() : nullptr; }
    bool ActiveRequired() const { return activeRequired; }

    void EnableCollision2D() override {}
    void DisableCollision2D() override {}
    // Counts toward the level's required operations when this object is marked for it.
    virtual void ActiveObject();

    // Falling, for impacts that only count on the way down.
    bool IsMoveDown() const;
    // A level designer's aid: which levels use this kind of object (one log line).
    void FindOnLevel();

    engine::Ref<engine::Rigidbody2D> rb2d;
    engine::Ref<engine::GameObject> PointDrag;

protected:
    bool activeRequired = false;
};

template <class I>
I* FindContact(engine::GameObject& struck) {
    if (auto* i = struck.GetComponent<I>()) return i;
    if (auto* body = struck.GetComponentInParent<engine::Rigidbody2D>())
        if (auto* i = body->template GetComponent<I>()) return i;
    for (engine::GameObject* p = struck.Parent(); p; p = p->Parent())
        if (auto* i = p->GetComponent<I>()) return i;
    return nullptr;
}
