#pragma once
// A dragon's head on the wall: it rests, then breathes fire for a while, for ever. The flame
// reaches as far as the first thing that stops it and burns what stands in it up to there.
#include <string>
#include <vector>

#include "engine/layers.h"
#include "engine/math.h"
#include "engine/physics.h"
#include "engine/skeleton.h"
#include "objects/object_in_game.h"

class FlameJet;

class DragonHead : public ObjectInGame {
    ENGINE_COMPONENT(DragonHead)
public:
    // The flame's full reach.
    static constexpr float MaxSize = 3.5f;

    void Fields(engine::Archive& a) override;

    bool IsActive() const { return isActive; }
    float Timer() const { return timer; }
    // How far the flame reached at the last check.
    float Reach() const { return reach; }
    const std::vector<engine::RaycastHit2D>& Result() const { return result; }
    std::vector<FlameJet*> Jets() const;
    // Each jet's start speed (minimum, maximum) as the level set it.
    const std::vector<engine::Vec2>& Curve() const { return curve; }
    // The point the flame starts from and the way it goes.
    engine::Vec2 FlameOrigin() const;
    engine::Vec2 FlameDirection() const { return {Side(), 0}; }

protected:
    void Start() override;
    void Update() override;

private:
    void CheckFlame();
    void PlayFlame(bool on);
    void Face(engine::GameObject* part) const;
    float Side() const { return isRight ? 1.0f : -1.0f; }

    engine::Ref<engine::GameObject> particleFlame;
    engine::Vec2 boxSize{0.1f, 1};
    float timeStay = 3;
    float timeRest = 2;
    engine::LayerMask layerBlock;
    engine::LayerMask layerBlockCheck;
    std::vector<engine::Vec2> curve;
    std::vector<engine::Ref<FlameJet>> pars;
    std::string fireAnim = "Fire";
    std::string idleAnim = "Idle";
    engine::Ref<engine::SkeletonAnimation> anim;
    // The head's pictures: jaws shut while resting, open while breathing.
    engine::Ref<engine::GameObject> restPicture;
    engine::Ref<engine::GameObject> firePicture;
    bool isRight = true;
    std::vector<engine::RaycastHit2D> result;
    float reach = MaxSize;
    float timer = 0;
    bool isActive = false;
};
