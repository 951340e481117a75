#pragma once
// Keeps a child upright whatever its parent turns (a label on a spinning badge).
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/transform.h"

class AlwaysFaceUp : public engine::Component {
    ENGINE_COMPONENT(AlwaysFaceUp)

protected:
    void LateUpdate() override { GetTransform().SetRotation(engine::Quat{}); }
};
