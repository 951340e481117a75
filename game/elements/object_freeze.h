#pragma once
// Frost on a particle; it does nothing itself, its trigger area freezes.
#include "objects/object_in_game.h"

class ObjectFreeze : public ObjectInGame {
    ENGINE_COMPONENT(ObjectFreeze)
};
