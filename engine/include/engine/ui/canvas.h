#pragma once
// The root of an interface: lays out a reference layout (portrait 1080 × 1920 canvas units by
// default) on the screen and draws everything below it in hierarchy order — a parent before its
// children, a later sibling over an earlier one — on the "UI" sorting layer, over the level.
//
// Fit keeps the whole reference layout on screen at the largest scale that fits and centres it,
// leaving bars at the sides or top and bottom (filled with `letterboxColor`, clear by default, so
// the level shows through). Expand scales the same but widens or heightens the canvas to cover
// the screen, so edge-anchored elements reach the window's edges. The canvas follows the window
// as it is resized.
//
// A canvas below another is its own root: it covers the whole screen and draws by its own
// sorting order, so a popup's canvas can sit over the screens'.
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/drawable.h"
#include "engine/math.h"
#include "engine/ui/rect_transform.h"
#include "engine/view.h"

namespace engine::ui {

class Canvas : public Component, public Drawable {
    ENGINE_COMPONENT(Canvas)
public:
    enum class ScaleMode { Fit = 0, Expand = 1 };

    void Fields(Archive& a) override;
    void Draw(Renderer& renderer) override;
    std::string_view SortingLayer() const override { return sortingLayer; }
    int SortingOrder() const override { return sortingOrder; }

    Vec2 referenceResolution{1080, 1920};
    ScaleMode scaleMode = ScaleMode::Fit;
    std::string sortingLayer = "UI";
    int sortingOrder = 0;
    Color letterboxColor = Color::Clear();

    // For the screen as it is now (the runtime's renderer's size), or for a given screen size.
    float Scale() const { return ScaleFor(ScreenSize()); }  // screen pixels per canvas unit
    float ScaleFor(Vec2 screen) const;
    Vec2 Size() const { return SizeFor(ScreenSize()); }  // canvas units
    Vec2 SizeFor(Vec2 screen) const;
    // Drawing and the pointer map canvas units to screen pixels through this one view.
    View GetView() const { return ViewFor(ScreenSize()); }
    View ViewFor(Vec2 screen) const;
    Vec2 ScreenToCanvas(Vec2 pixels) const { return GetView().ScreenToWorld(pixels); }
    Vec2 CanvasToScreen(Vec2 point) const { return GetView().WorldToScreen(point); }
    // Where the canvas lies on screen: pixels, top-left corner and size.
    Rect ScreenArea() const;
    // The root rectangle its children are anchored in.
    Placement RootPlacement() const;

    // The front-most element under a screen point that takes the pointer (an image or text that
    // is a raycast target, not hidden by a clipping parent, not under a group that lets the
    // pointer through); nullptr when there is none.
    GameObject* Raycast(Vec2 screenPixels) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Vec2 ScreenSize() const;
};

}  // namespace engine::ui
