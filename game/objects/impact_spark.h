#pragma once
// The little burst where a blocked pin strikes its blocker. It comes from the pool, so it starts
// its burst afresh each time it is switched on and simply stays faded out until it is taken back.
#include "engine/component.h"
#include "engine/drawable.h"

class ImpactSpark : public engine::Component, public engine::Drawable {
    ENGINE_COMPONENT(ImpactSpark)
public:
    void Fields(engine::Archive& a) override;

    float Age() const { return age; }

    void Draw(engine::Renderer& r) override;
    int SortingOrder() const override { return 5; }

protected:
    void OnEnable() override { age = 0; }
    void Update() override;

private:
    float duration = 0.35f;  // seconds the burst lasts
    float radius = 0.35f;
    int rays = 8;
    float age = 0;
};
