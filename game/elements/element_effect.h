#pragma once
// A short burst of puffs (steam, smoke, frost, a stone's sparkle, the win's confetti): pictures
// that rise, spread, grow and fade. It plays when switched on (a copy from the pool plays afresh)
// and is worked out from the clock when drawn, so it costs nothing between frames.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/drawable.h"
#include "engine/math.h"
#include "engine/platform.h"

class ElementEffect : public engine::Component, public engine::Drawable {
    ENGINE_COMPONENT(ElementEffect)
public:
    void Fields(engine::Archive& a) override;
    void Draw(engine::Renderer& r) override;
    int SortingOrder() const override { return sortingOrder; }

    void Play();
    bool Playing() const;
    double StartedAt() const { return startedAt; }

    std::string sprite;  // the puff's picture
    engine::Color color = engine::Color::White();
    int count = 5;                // puffs in a burst
    float duration = 1;           // one puff's life, seconds
    float stagger = 0.1f;         // between puffs
    float spread = 0.2f;          // how far from the centre they start
    engine::Vec2 drift{0, 0.6f};  // where they go, units per second
    float startSize = 0.15f, endSize = 0.35f;
    bool loop = false;           // smoke: a puff now and then for ever
    float period = 4;            // a looping effect's time between puffs
    bool onlyAtSurface = false;  // on a liquid particle: only while nothing lies on it
    int sortingOrder = 4;

protected:
    void OnEnable() override { Play(); }

private:
    double startedAt = 0;
    float phase = 0;  // a looping effect's own offset, so a pool's wisps do not rise together
    std::vector<engine::SpriteQuad> quads;
};
