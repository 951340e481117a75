#pragma once
// A wooden block: magma and dragon fire burn it away.
#include "engine/drawable.h"
#include "engine/scheduler.h"
#include "objects/interfaces.h"
#include "objects/object_in_game.h"

class Wood : public ObjectInGame, public IBurn, public engine::Drawable {
    ENGINE_COMPONENT(Wood)
public:
    void Fields(engine::Archive& a) override;

    static constexpr int EffectPoolSize = 20;
    // How long the flames show and how long the wood lasts once alight (real time).
    static constexpr float BurnSeconds = 0.5f;

    // Without a burn effect the wood cannot burn. Burning again while it is already going only
    // shows more flames.
    void OnBurn() override;
    bool Burning() const { return bool(tweenDestroy); }

    void Draw(engine::Renderer& r) override;
    int SortingOrder() const override { return sortingOrder; }

protected:
    void Start() override;

private:
    engine::Ref<engine::GameObject> particle;  // the burn effect template
    engine::CallHandle tweenDestroy;
    int sortingOrder = 2;
};

// The flames of burning wood: shown for a moment each time the effect is switched on.
class WoodFlame : public engine::Component, public engine::Drawable {
    ENGINE_COMPONENT(WoodFlame)
public:
    void Fields(engine::Archive& a) override;
    void Draw(engine::Renderer& r) override;
    int SortingOrder() const override { return sortingOrder; }

protected:
    void OnEnable() override;

private:
    double startedAt = 0;
    float size = 0.6f;
    float seconds = Wood::BurnSeconds;
    int sortingOrder = 5;
};
