/*
 * Fits a canvas of a reference size onto the screen, then draws and hit-tests the elements below
 * it. ViewFor turns the screen size into a view, and Draw and Raycast both start from such a view
 * with the same kind of root placement, so that points and pictures agree. Both walk the object
 * tree and work out placement, clipping and group state on the way down; drawing goes first to
 * last, hit-testing last to first. OnEnable and OnDisable add the canvas to the event system and
 * take it out again.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "call_out.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/selectable.h"
#include "ui_tree.h"

namespace engine::ui {

namespace {

bool RoutePointer(Runtime& runtime, const PointerEvent& ev) {
    return EventSystem::Of(runtime).Handle(ev);
}

Rect Clipped(const std::optional<Rect>& clip, const Rect& r) {
    return clip ? Intersect(*clip, r) : r;
}

// Draws one canvas's elements: each object's graphics, then its children over them.
class Painter {
public:
    Painter(UiPaint& paint, const View& view) : paint(paint), view(view) {}
    ~Painter() {
        // Runs after the last element, so a clip set here does not carry over into what is drawn
        // next.
        if (clipped) paint.renderer.SetClip(std::nullopt);
    }

    void Children(const GameObject& object, const Placement& place, float alpha,
                  const std::optional<Rect>& clip) {
        const auto& kids = object.GetTransform().Children();
        // By index: nothing here adds children, but a graphic's Paint is game code.
        for (size_t i = 0; i < kids.size(); ++i) {
            GameObject& child = kids[i]->Owner();
            if (child.ActiveSelf()) Node(child, place, alpha, clip);
        }
    }

private:
    void Node(GameObject& object, const Placement& parent, float alpha, std::optional<Rect> clip) {
        const tree::Parts parts = tree::Find(object);
        if (parts.canvas) return;  // a canvas of its own draws itself
        const Placement place = parts.rect ? parts.rect->PlaceIn(parent) : parent;
        // A group of 0.5 inside one of 0.5 paints at 0.25; with ignoreParentGroups it paints at
        // 0.5.
        if (parts.group) alpha = (parts.group->ignoreParentGroups ? 1 : alpha) * parts.group->Alpha();
        if (parts.selectable) parts.selectable->RefreshLook();
        for (size_t i = 0; i < object.Components().size(); ++i) {
            auto* g = dynamic_cast<Graphic*>(object.Components()[i].get());
            if (g && g->Enabled()) CallOut(*g, "Paint", [&] { g->Paint(paint, place, alpha); });
        }
        // Comes before the walk into the children, whose rects are placed next.
        if (parts.layout) parts.layout->Arrange(place.rect);
        if (parts.clips) {
            const std::optional<Rect> outer = clip;
            clip = Clipped(clip, place.toCanvas.Bounds(place.rect));
            // The element's own graphics are painted already; the clip limits its children, and
            // with no area left they need no visit.
            if (clip->width <= 0 || clip->height <= 0) return;
            Clip(clip);
            Children(object, place, alpha, clip);
            Clip(outer);
            return;
        }
        Children(object, place, alpha, clip);
    }

    void Clip(const std::optional<Rect>& clip) {
        clipped = true;
        if (!clip) {
            paint.renderer.SetClip(std::nullopt);
            return;
        }
        // Canvas y points up and screen y down, so the top left corner is at y plus height.
        const Vec2 a = view.WorldToScreen({clip->x, clip->y + clip->height});
        const Vec2 b = view.WorldToScreen({clip->x + clip->width, clip->y});
        paint.renderer.SetClip(Rect{a.x, a.y, b.x - a.x, b.y - a.y});
    }

    UiPaint& paint;
    const View& view;
    bool clipped = false;
};

// The front-most element under a canvas point: children before their parent, later siblings
// before earlier ones, the reverse of drawing.
GameObject* Hit(GameObject& object, const Placement& parent, bool blocks, std::optional<Rect> clip, Vec2 at) {
    const tree::Parts parts = tree::Find(object);
    if (parts.canvas) return nullptr;
    // A group that does not block does not stop the walk, as a child group with ignoreParentGroups
    // may block again.
    if (parts.group) blocks = (parts.group->ignoreParentGroups || blocks) && parts.group->blocksRaycasts;
    const Placement place = parts.rect ? parts.rect->PlaceIn(parent) : parent;
    if (parts.layout) parts.layout->Arrange(place.rect);
    std::optional<Rect> inner = clip;
    if (parts.clips) inner = Clipped(clip, place.toCanvas.Bounds(place.rect));
    // Children are tested against this element's clip, the element itself further down against the
    // one from above.
    if (!inner || inner->Contains(at)) {
        const auto& kids = object.GetTransform().Children();
        for (size_t i = kids.size(); i-- > 0;) {
            GameObject& child = kids[i]->Owner();
            if (!child.ActiveSelf()) continue;
            if (GameObject* h = Hit(child, place, blocks, inner, at)) return h;
        }
    }
    if (!blocks || !parts.raycastTarget || (clip && !clip->Contains(at))) return nullptr;
    // The point is taken back into the element's own space, so a rotated rect is tested by its
    // true shape; a placement that cannot be inverted, such as a scale of 0, is not hit.
    Affine back;
    if (!place.toCanvas.Invert(back)) return nullptr;
    return place.rect.Contains(back.Apply(at)) ? &object : nullptr;
}

}  // namespace

void Canvas::Fields(Archive& a) {
    a.Field("referenceResolution", referenceResolution);
    a.Field("scaleMode", scaleMode);
    a.Field("sortingLayer", sortingLayer);
    a.Field("sortingOrder", sortingOrder);
    a.Field("letterboxColor", letterboxColor);
    if (a.Loading() && !a.RefsOnly()) {
        // Written as a negated test so that NaN fails too.
        if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0))
            a.Fail("referenceResolution: expected two numbers above 0");
        if (int(scaleMode) < 0 || int(scaleMode) > 1) a.Fail("scaleMode: expected 0 (Fit) or 1 (Expand)");
    }
}

void Canvas::Awake() {
    GetGameObject().GetRuntime().GetInput().SetUiRouter(&RoutePointer);
}

void Canvas::OnEnable() {
    EventSystem::Of(GetGameObject().GetRuntime()).AddCanvas(*this);
}

void Canvas::OnDisable() {
    EventSystem::Of(GetGameObject().GetRuntime()).RemoveCanvas(*this);
}

Vec2 Canvas::ScreenSize() const {
    return GetGameObject().GetRuntime().GetBackend().GetRenderer().ScreenSize();
}

float Canvas::ScaleFor(Vec2 screen) const {
    if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0) || !(screen.x > 0) || !(screen.y > 0))
        return 1;
    // The smaller ratio wins so that the whole reference area fits: 800 by 600 on a screen of 1600
    // by 900 gives min(2, 1.5) = 1.5.
    return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
}

Vec2 Canvas::SizeFor(Vec2 screen) const {
    if (scaleMode == ScaleMode::Fit || !(screen.x > 0) || !(screen.y > 0)) return referenceResolution;
    // On a screen of 1600 by 900, Expand turns 800 by 600 into about 1066.7 by 600, while Fit
    // keeps it and leaves bars.
    return screen / ScaleFor(screen);
}

View Canvas::ViewFor(Vec2 screen) const {
    const float s = ScaleFor(screen);
    View v;
    v.center = SizeFor(screen) / 2;
    // Half the screen height in canvas units: 900 / (2 * 1.5) = 300 in the example of ScaleFor.
    v.halfHeight = (screen.y > 0 ? screen.y : referenceResolution.y) / (2 * s);
    v.screenPixels = screen;
    return v;
}

Rect Canvas::ScreenArea() const {
    const View v = GetView();
    const Vec2 size = SizeFor(v.screenPixels);
    const Vec2 topLeft = v.WorldToScreen({0, size.y});
    const float s = v.PixelsPerUnit();
    return {topLeft.x, topLeft.y, size.x * s, size.y * s};
}

Placement Canvas::RootPlacement() const {
    const Vec2 size = Size();
    return {Affine::Identity(), Rect{0, 0, size.x, size.y}};
}

GameObject* Canvas::Raycast(Vec2 screenPixels) const {
    const View v = GetView();
    const Vec2 at = v.ScreenToWorld(screenPixels);
    const Vec2 size = SizeFor(v.screenPixels);
    const Placement root{Affine::Identity(), Rect{0, 0, size.x, size.y}};
    const tree::Parts own = tree::Find(GetGameObject());
    // The canvas's own group counts for its children, though the canvas object itself is not
    // returned as a hit.
    const bool blocks = !own.group || own.group->blocksRaycasts;
    const auto& kids = GetTransform().Children();
    for (size_t i = kids.size(); i-- > 0;) {
        GameObject& child = kids[i]->Owner();
        if (!child.ActiveSelf()) continue;
        if (GameObject* h = Hit(child, root, blocks, std::nullopt, at)) return h;
    }
    return nullptr;
}

void Canvas::Draw(Renderer& r) {
    const Vec2 screen = r.ScreenSize();
    const View saved = r.GetView();
    const View v = ViewFor(screen);
    const Vec2 size = SizeFor(screen);
    if (letterboxColor.a > 0 && scaleMode == ScaleMode::Fit) {
        // a is the top left and b the bottom right of the canvas on screen: in the example of
        // ScaleFor x runs from 200 to 1400, so bars of 200 pixels go left and right.
        const Vec2 a = v.WorldToScreen({0, size.y}), b = v.WorldToScreen({size.x, 0});
        if (a.x > 0) r.ScreenFillRect({0, 0, a.x, screen.y}, letterboxColor);
        if (b.x < screen.x) r.ScreenFillRect({b.x, 0, screen.x - b.x, screen.y}, letterboxColor);
        if (a.y > 0) r.ScreenFillRect({a.x, 0, b.x - a.x, a.y}, letterboxColor);
        if (b.y < screen.y) r.ScreenFillRect({a.x, b.y, b.x - a.x, screen.y - b.y}, letterboxColor);
    }
    r.SetView(v);
    UiPaint paint{r, GetGameObject().GetRuntime().Sprites(), v.PixelsPerUnit()};
    {
        const tree::Parts own = tree::Find(GetGameObject());
        // The end of the block destroys the painter, and with it the clip, before the old view
        // comes back.
        Painter painter(paint, v);
        painter.Children(GetGameObject(), Placement{Affine::Identity(), Rect{0, 0, size.x, size.y}},
                         own.group ? own.group->Alpha() : 1, std::nullopt);
    }
    r.SetView(saved);
}

}  // namespace engine::ui
