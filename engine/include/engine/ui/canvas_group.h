#pragma once
// Opacity and switches for a whole branch of the interface: `alpha` multiplies every graphic
// below; with `interactable` off the controls below show disabled and ignore presses (which they
// still stop from reaching the level); with `blocksRaycasts` off the pointer passes through the
// branch as if it were not there. `ignoreParentGroups` starts afresh from this group.
#include "engine/component.h"

namespace engine::ui {

class CanvasGroup : public Component {
    ENGINE_COMPONENT(CanvasGroup)
public:
    void Fields(Archive& a) override;

    float Alpha() const { return alpha; }
    void SetAlpha(float value) { alpha = Clamp01(value); }

    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

private:
    float alpha = 1;
};

}  // namespace engine::ui
