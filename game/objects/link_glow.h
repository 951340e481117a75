#pragma once
// The halo over a door's and a switch's link gem. Every halo pulses on the game clock, so a door
// and its switch beat together wherever they are; a flare (bright, swelling) says "this switch
// moved that door".
#include "engine/component.h"
#include "engine/math.h"

namespace engine {
class SpriteRenderer;
}

class LinkGlow : public engine::Component {
    ENGINE_COMPONENT(LinkGlow)
public:
    void Fields(engine::Archive& a) override;

    void SetTint(engine::Color c);
    engine::Color Tint() const { return tint; }
    void Flare();
    bool Flaring() const;
    // The opacity and size factor shown at game time t.
    float OpacityAt(double t) const;
    float ScaleAt(double t) const;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    engine::SpriteRenderer* Picture() const;

    engine::Color tint = engine::Color::White();
    float period = 1;  // seconds per pulse
    float low = 0.5f;  // the pulse's opacity range
    float high = 0.9f;
    float flareTime = 0.3f;
    float flareScale = 1.6f;
    double flaredAt = -1e9;
    engine::Vec2 restSize;  // the picture's size before any flare
};
