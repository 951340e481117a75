#pragma once
// Turns its object steadily about the view axis: a portal's swirl. Only for pictures: an object
// with a collider would have its shape moved under the physics every frame.
#include "engine/component.h"
#include "engine/math.h"

class Spin : public engine::Component {
    ENGINE_COMPONENT(Spin)
public:
    void Fields(engine::Archive& a) override { a.Field("speed", speed); }

    float speed = 90;  // degrees per second of game time, counter-clockwise
    float Turned() const { return angle; }

protected:
    void Start() override;
    void Update() override;

private:
    engine::Quat rest;
    float angle = 0;  // kept apart from the rotation, so turning for ever gathers no rounding
};
