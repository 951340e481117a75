#pragma once
// One stream of a dragon's flame. It stands in for a particle system: a start speed and a life
// that together give its reach, played and stopped. Its pictures are laid along +x from its
// origin, `length` long at rest; the jet stretches them to its reach and makes them flicker.
#include <vector>

#include "engine/component.h"
#include "engine/sprite_renderer.h"

class FlameJet : public engine::Component {
    ENGINE_COMPONENT(FlameJet)
public:
    // Seconds to flare up or die down.
    static constexpr float FadeSeconds = 0.15f;

    void Fields(engine::Archive& a) override;

    void Play();
    void Stop();
    bool IsPlaying() const { return playing; }

    float StartSpeedMin() const { return startSpeedMin; }
    float StartSpeedMax() const { return startSpeedMax; }
    void SetStartSpeed(float min, float max);
    // How far the fastest flame travels in its life.
    float Reach() const { return startSpeedMax * lifetime; }
    // 0 when out, 1 when burning fully.
    float Strength() const { return strength; }

protected:
    void Awake() override;
    void Update() override;

private:
    void Pose();

    float startSpeedMin = 5;
    float startSpeedMax = 7;
    float lifetime = 0.5f;
    float length = 3.5f;
    float flicker = 0.08f;
    float phase = 0;
    bool playOnAwake = false;
    bool playing = false;
    float strength = 0;
    std::vector<engine::Ref<engine::SpriteRenderer>> pictures;
    std::vector<float> alphas;
};
