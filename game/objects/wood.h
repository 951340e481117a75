#pragma once
// A wooden block: magma and dragon fire burn it away. Alight it glows with embers, then chars
// black just before it goes.
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/scheduler.h"
#include "objects/interfaces.h"
#include "objects/object_in_game.h"

class Wood : public ObjectInGame, public IBurn {
    ENGINE_COMPONENT(Wood)
public:
    void Fields(engine::Archive& a) override;

    static constexpr int EffectPoolSize = 20;
    // How long the flames show and how long the wood lasts once alight (real time).
    static constexpr float BurnSeconds = 0.5f;
    // The share of that time it glows before it shows charred.
    static constexpr float GlowShare = 0.6f;

    // Without a burn effect the wood cannot burn. Burning again while it is already going only
    // shows more flames.
    void OnBurn() override;
    bool Burning() const { return bool(tweenDestroy); }

    std::string spriteBurning = "Sprites/Objects/WoodBurning";
    std::string spriteCharred = "Sprites/Objects/WoodCharred";

protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::GameObject> particle;  // the burn effect template
    engine::CallHandle tweenDestroy;
    double litAt = 0;  // real time
};

// The flames of burning wood: its child pictures flicker and sway, then fade, each time the
// effect is switched on.
class WoodFlame : public engine::Component {
    ENGINE_COMPONENT(WoodFlame)
public:
    void Fields(engine::Archive& a) override;
    // 0 while it starts, 1 once burnt out.
    float Progress() const;

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    struct Tongue {
        engine::Ref<engine::GameObject> object;
        engine::Vec3 scale;
    };
    double startedAt = 0;
    float size = 0.6f;  // a tongue's width at full height
    float seconds = Wood::BurnSeconds;
    std::vector<Tongue> tongues;
};
