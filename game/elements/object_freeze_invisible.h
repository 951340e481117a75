#pragma once
// Frost's trigger area: whatever can freeze and enters it freezes, with a burst of ice where
// the frost caught it.
#include "objects/object_in_game.h"

class ObjectFreezeInvisible : public ObjectInGame {
    ENGINE_COMPONENT(ObjectFreezeInvisible)
public:
    static constexpr float BurstSeconds = 3;

    void Fields(engine::Archive& a) override;

    engine::Ref<engine::GameObject> frozenPc;

protected:
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};
