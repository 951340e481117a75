#pragma once
// Gas's trigger area: whatever can be poisoned and enters it is. Bugs breathe it unharmed.
#include "objects/object_in_game.h"

class ObjectGasInvisible : public ObjectInGame {
    ENGINE_COMPONENT(ObjectGasInvisible)
protected:
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};
