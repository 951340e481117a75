#pragma once
// Marks the gift a level hands out; the level data reads it, it does nothing itself.
#include "objects/object_in_game.h"

class SpecialGift : public ObjectInGame {
    ENGINE_COMPONENT(SpecialGift)
};
