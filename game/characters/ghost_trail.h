#pragma once
// The after-image that follows a hero in the ghost skin. Off until that skin is put on; the
// drawing of the trail comes with the characters' pictures.
#include "engine/component.h"

class GhostTrail : public engine::Component {
    ENGINE_COMPONENT(GhostTrail)
};
