#pragma once
// Base of everything the interface draws (images, texts). A graphic draws its element's
// rectangle; `raycastTarget` says whether it takes the pointer.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/rect_transform.h"

namespace engine {
class Renderer;
class SpriteStore;
}  // namespace engine

namespace engine::ui {

// What a graphic draws with. The renderer's view is the canvas's: positions and sizes handed
// to it are canvas units.
struct UiPaint {
    Renderer& renderer;
    SpriteStore& sprites;
    float pixelsPerUnit;  // screen pixels per canvas unit
};

class Graphic : public Component {
public:
    void Fields(Archive& a) override;

    engine::Color Color() const { return color; }
    void SetColor(engine::Color value) { color = value; }
    float Alpha() const { return color.a; }
    void SetAlpha(float value) { color.a = value; }
    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool value) { raycastTarget = value; }
    // A colour laid over `color` by a control's look (pressed, disabled); not stored.
    engine::Color Tint() const { return tint; }
    void SetTint(engine::Color value) { tint = value; }

    // Draws the element at its place; groupAlpha is the opacity of the groups above.
    virtual void Paint(UiPaint& paint, const Placement& place, float groupAlpha) = 0;

protected:
    // The colour drawn: colour times tint, times the groups' opacity.
    engine::Color Drawn(float groupAlpha) const;

    engine::Color color = engine::Color::White();
    bool raycastTarget = true;
    engine::Color tint = engine::Color::White();
};

}  // namespace engine::ui
