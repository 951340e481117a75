#pragma once
// Water on a particle that is made and destroyed outright (not pooled): it cools the magma it
// touches; burnt or touched by a stone it becomes a stone of its own and goes.
#include "elements/states.h"
#include "objects/interfaces.h"
#include "objects/object_in_game.h"

class ObjectWater : public ObjectInGame, public IBurn, public IInstantiate {
    ENGINE_COMPONENT(ObjectWater)
public:
    static constexpr float StoneScale = 0.2f;

    void Fields(engine::Archive& a) override;
    void OnBurn() override { OnInstantiate(); }
    void OnInstantiate() override;

    engine::Ref<engine::GameObject> stone;
    STATES currentState = STATES::Water;  // kept with the level, not used
    bool Dead = false;

protected:
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};
