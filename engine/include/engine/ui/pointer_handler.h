#pragma once
// How interface components hear the pointer. The event system finds the front-most element
// under a press, then the nearest component on it or above it that is a PointerHandler, and
// keeps the press with that handler until the release.
//
// A press that moves more than a few pixels inside something that scrolls (a ScrollHandler
// above it) becomes a scroll: the handler hears OnUiCancel and nothing more of it, unless it
// keeps drags itself (a slider's knob, a row of stars).
#include "engine/math.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Canvas;
class RectTransform;

struct UiPointerEvent {
    Vec2 screen;                     // pixels, top-left origin
    Vec2 pressScreen;                // where the press began
    Vec2 delta;                      // pixels moved since the press's previous event
    const Canvas* canvas = nullptr;  // the canvas the press went to
    GameObject* target = nullptr;    // the element the press began on

    Vec2 CanvasPoint() const;
    // The point in an element's own space (its pivot at the origin); {} when it cannot be mapped.
    Vec2 LocalPoint(const RectTransform& rect) const;
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnUiPress(const UiPointerEvent&) {}
    // Moves while the press is this handler's.
    virtual void OnUiDrag(const UiPointerEvent&) {}
    virtual void OnUiRelease(const UiPointerEvent&) {}
    // Released over the same handler it was pressed on, without having become a scroll.
    virtual void OnUiClick(const UiPointerEvent&) {}
    // A scroll took the press: no release or click follows.
    virtual void OnUiCancel() {}
    // True for handlers whose drags are their own business: a scroll never takes their press.
    virtual bool KeepsDrags() const { return false; }
};

class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    // delta in OnScrollBegin is the whole way from the press, so the content keeps up with the finger.
    virtual void OnScrollBegin(const UiPointerEvent&) = 0;
    virtual void OnScrollMove(const UiPointerEvent&) = 0;
    virtual void OnScrollEnd(const UiPointerEvent&) = 0;
};

}  // namespace engine::ui
