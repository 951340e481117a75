#pragma once
// A steady spin for menu decorations (a sunburst behind a prize): half a turn every two
// seconds, for as long as the object is shown.
#include "engine/component.h"
#include "engine/serialize.h"

class Rotate : public engine::Component {
    ENGINE_COMPONENT(Rotate)
public:
    static constexpr float HalfTurnSeconds = 2.0f;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Turn();
};
