#pragma once
// Makes an interface picture breathe (the rays behind a win): its opacity swings between two
// values, on real time so a stopped game does not stop it. The rays are not turned: a turned
// picture that large costs a software renderer a rotated copy of most of the screen each frame.
#include "engine/component.h"
#include "engine/serialize.h"

class RayGlow : public engine::Component {
    ENGINE_COMPONENT(RayGlow)
public:
    void Fields(engine::Archive& a) override;

protected:
    void OnEnable() override { elapsed = 0; }
    void Update() override;

private:
    float minAlpha = 0.6f;
    float maxAlpha = 0.95f;
    float period = 2.0f;  // seconds from bright to dim and back
    float elapsed = 0;
};
