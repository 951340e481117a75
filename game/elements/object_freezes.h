#pragma once
// A frost block as the level editor keeps it: its particles and the ranges it draws them from.
// Nothing reads it in play.
#include <vector>

#include "elements/object_freeze.h"
#include "engine/component.h"

class ObjectFreezes : public engine::Component {
    ENGINE_COMPONENT(ObjectFreezes)
public:
    void Fields(engine::Archive& a) override;

    std::vector<engine::Ref<ObjectFreeze>> list;
    float minMass = 0.5f, maxMass = 10;
    float minGravity = 0.01f, maxGravity = 0.1f;
    float minAngularDrag = 0, maxAngularDrag = 5;
    float minLinearDrag = 0, maxLinearDrag = 10;
};
