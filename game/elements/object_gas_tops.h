#pragma once
// A cloud's shared drift: at start every gas in the list takes its direction, chance and push.
#include <vector>

#include "elements/object_gas.h"
#include "engine/component.h"

class ObjectGasTops : public engine::Component {
    ENGINE_COMPONENT(ObjectGasTops)
public:
    void Fields(engine::Archive& a) override;

    std::vector<engine::Ref<ObjectGas>> list;
    engine::Vec2 bonusDirection;
    float percent = 0;
    float force = 40;

protected:
    void Start() override;
};
