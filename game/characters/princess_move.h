#pragma once
// The princess never walks, searches or hops.
#include "characters/character_move.h"

class PrincessMove : public CharacterMove {
    ENGINE_COMPONENT(PrincessMove)
public:
    void Initialize() override {}
    void Destroy() override {}
    void Updating() override {}
};
