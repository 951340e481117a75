#pragma once
// The little burst where a blocked pin strikes its blocker: its picture swells and fades, tinted
// with the pin's impact colour. It comes from the pool, so it starts its burst afresh each time it
// is switched on and simply stays faded out until it is taken back.
#include "engine/component.h"
#include "engine/math.h"

class ImpactSpark : public engine::Component {
    ENGINE_COMPONENT(ImpactSpark)
public:
    void Fields(engine::Archive& a) override;

    float Age() const { return age; }
    void SetTint(engine::Color c) { tint = c; }
    engine::Color Tint() const { return tint; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Show();

    float duration = 0.35f;  // seconds the burst lasts
    float radius = 0.35f;    // at full size
    float from = 0.4f;       // of full size when it starts
    float to = 1.2f;         // and when it has faded
    // How far toward the tint the picture goes: all the way would dull its white core.
    float tintShare = 0.6f;
    engine::Color tint = engine::Color::White();
    float age = 0;
};
