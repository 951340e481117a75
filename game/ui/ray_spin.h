#pragma once
// Turns an interface picture slowly and for ever (the rays behind a win), on real time so a
// stopped game does not stop it.
#include "engine/component.h"
#include "engine/serialize.h"

class RaySpin : public engine::Component {
    ENGINE_COMPONENT(RaySpin)
public:
    void Fields(engine::Archive& a) override { a.Field("degreesPerSecond", degreesPerSecond); }

protected:
    void Update() override;

private:
    float degreesPerSecond = 12;
    float angle = 0;
};
