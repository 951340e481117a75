#pragma once
// An archer never walks or turns by itself.
#include "characters/character_move.h"

class GolbinArcherMove : public CharacterMove {
    ENGINE_COMPONENT(GolbinArcherMove)
public:
    void Initialize() override {}
    void Destroy() override {}
    void Updating() override {}
};
