#pragma once
// A glint that swells and fades over and over (gold, an open chest). Each twinkle starts its loop
// at its own point, so a level of treasure does not blink in unison.
#include "engine/component.h"
#include "engine/math.h"

class Twinkle : public engine::Component {
    ENGINE_COMPONENT(Twinkle)
public:
    void Fields(engine::Archive& a) override;

    // Scale and opacity at game time t.
    float ScaleAt(double t) const;
    float OpacityAt(double t) const;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    float period = 1.2f;  // seconds per swell
    float smallest = 0.4f;
    float largest = 1;
    float phase = -1;  // where in the loop it starts, 0 to 1; below 0 picks one from its place
    engine::Vec3 restScale = engine::Vec3::One();
    float restOpacity = 1;
};
