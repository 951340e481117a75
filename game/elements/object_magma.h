#pragma once
// Magma on a particle that is made and destroyed outright: it burns what it touches; cooled it
// becomes a stone of its own and goes.
#include "elements/states.h"
#include "objects/interfaces.h"
#include "objects/object_in_game.h"

class ObjectMagma : public ObjectInGame, public ICool {
    ENGINE_COMPONENT(ObjectMagma)
public:
    static constexpr float StoneScale = 0.2f;

    void Fields(engine::Archive& a) override;
    void OnCool() override;

    engine::Ref<engine::GameObject> stone;
    engine::Ref<engine::GameObject> magma;  // kept with the level, not used
    STATES currentState = STATES::Magma;    // kept, not used
    bool Dead = false;

protected:
    void Awake() override { currentState = STATES::Magma; }
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};
