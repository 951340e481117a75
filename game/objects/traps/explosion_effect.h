#pragma once
// The burst a mine leaves: its pictures swell and fade, then it goes back to the pool. Each
// picture grows from its own start scale, so a flash can outrun the smoke.
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/sprite_renderer.h"

class ExplosionEffect : public engine::Component {
    ENGINE_COMPONENT(ExplosionEffect)
public:
    struct Layer {
        engine::Ref<engine::SpriteRenderer> picture;
        float scaleFrom = 0.3f;
        float scaleTo = 1.2f;
        float fadeFrom = 0.4f;  // share of the life after which it fades out
        void Fields(engine::Archive& a);
    };

    void Fields(engine::Archive& a) override;
    float Lifetime() const { return lifetime; }
    float Age() const { return age; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Pose(float k);

    std::vector<Layer> layers;
    float lifetime = 0.6f;
    float age = 0;
    bool recycled = false;
};
