/*
 * Turns pointer events into calls on UI components: a press is tested against the canvases from
 * front to back, and the handler found there gets the moves and the release that follow. Handle
 * opens the gesture in Down; Move and Up run only while a press is in progress and work from the
 * state that Down stored. A press that travels past the drag threshold can become a scroll, which
 * cancels the handler it began on. Callbacks may destroy components, so handlers are kept as raw
 * pointers with an id beside them, and the id is looked up before later use.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "call_out.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "sorting_layers.h"
#include "ui_tree.h"

namespace engine::ui {

namespace {

// The nearest component of kind H at or above the object, up to its canvas.
template <class H>
H* NearestHandler(GameObject* object, Component** owner) {
    for (GameObject* o = object; o; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            // A disabled component is passed over, so the search goes on to a handler further up.
            if (!c->IsActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<H*>(c.get())) {
                *owner = c.get();
                return h;
            }
        }
        // Tested after the components, so a handler on the canvas object itself still counts, but
        // nothing above it does.
        if (tree::EnabledCanvas(*o)) break;
    }
    *owner = nullptr;
    return nullptr;
}

template <class H>
H* Alive(H* handler, ObjectId id) {
    // Goes by the id alone: the pointer may dangle by now, so it is not dereferenced here.
    return handler && Object::Find(id) ? handler : nullptr;
}

}  // namespace

Vec2 UiPointerEvent::CanvasPoint() const {
    return canvas ? canvas->ScreenToCanvas(screen) : Vec2{};
}

Vec2 UiPointerEvent::LocalPoint(const RectTransform& rect) const {
    // Without a canvas in the event, the rectangle's own canvas does the conversion from the
    // screen.
    const Canvas* c = canvas ? canvas : rect.GetCanvas();
    if (!c) return {};
    Affine back;
    // Resolve gives local to canvas, and the way back needs its inverse. A transform that has none
    // yields a default point.
    if (!rect.Resolve().toCanvas.Invert(back)) return {};
    return back.Apply(c->ScreenToCanvas(screen));
}

EventSystem::EventSystem() = default;
EventSystem::~EventSystem() = default;

EventSystem& EventSystem::Of(Runtime& runtime) {
    EventSystem& es = runtime.State().Get<EventSystem>();
    // The runtime pointer doubles as the mark that set-up is done, so the layers are built on the
    // first call only.
    if (!es.runtime) {
        es.runtime = &runtime;
        es.layers = std::make_unique<SortingLayers>(runtime.Templates());
    }
    return es;
}

void EventSystem::PlayClickSound(const std::string& sound) {
    if (clickSound) CallOut("EventSystem", "ClickSound", [&] { clickSound(sound); });
}

void EventSystem::AddCanvas(Canvas& canvas) {
    // Removing first keeps a canvas from being listed twice, and moves one that is added again to
    // the end, where it wins ties.
    RemoveCanvas(canvas);
    canvases.emplace_back(&canvas);
}

void EventSystem::RemoveCanvas(Canvas& canvas) {
    const ObjectId id = canvas.Id();
    // Entries whose canvas is gone are swept out in the same pass.
    std::erase_if(canvases, [id](const Ref<Canvas>& c) { return c.Id() == id || !c; });
}

std::vector<Canvas*> EventSystem::Canvases() {
    struct Entry {
        Canvas* canvas;
        int layer, order;
        size_t joined;
    };
    std::vector<Entry> entries;
    for (size_t i = 0; i < canvases.size(); ++i)
        if (Canvas* c = canvases[i].Get(); c && c->IsActiveAndEnabled())
            entries.push_back({c, layers->IndexOf(c->SortingLayer()), c->SortingOrder(), i});
    // The reverse of drawing: what draws last is in front.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        // Layer outranks order: layer 1 with order 0 comes ahead of layer 0 with order 5. When
        // both are equal, the canvas added last is in front.
        if (a.layer != b.layer) return a.layer > b.layer;
        if (a.order != b.order) return a.order > b.order;
        return a.joined > b.joined;
    });
    std::vector<Canvas*> out;
    for (const Entry& e : entries) out.push_back(e.canvas);
    return out;
}

GameObject* EventSystem::Raycast(Vec2 screenPixels) {
    for (Canvas* c : Canvases())
        if (GameObject* hit = c->Raycast(screenPixels)) return hit;
    return nullptr;
}

InputField* EventSystem::Focused() const {
    return dynamic_cast<InputField*>(Object::Find(focusedId));
}

void EventSystem::SetFocus(InputField* field) {
    InputField* old = Focused();
    if (old == field) return;
    // Stored before either field is called, because both call back into this class. The old field
    // then finds it is no longer the focused one, and the new field's own SetFocus stops at the
    // equality check above.
    focusedId = field ? field->Id() : ObjectId{};
    if (old) old->EndEdit();
    if (field) field->Focus();
}

bool EventSystem::Handle(const PointerEvent& ev) {
    UiPointerEvent u;
    u.screen = ev.screen;
    switch (ev.phase) {
        case PointerPhase::Down: {
            // A new press starts clean, whatever became of the last one.
            pressing = scrolling = false;
            const Canvas* canvas = nullptr;
            GameObject* hit = nullptr;
            for (Canvas* c : Canvases())
                if ((hit = c->Raycast(ev.screen))) {
                    canvas = c;
                    break;
                }
            // A press anywhere but on the focused field ends its edit, and does so before Down, so
            // end-edit listeners run ahead of OnUiPress.
            if (InputField* f = Focused()) {
                Component* owner = nullptr;
                if (!hit || NearestHandler<PointerHandler>(hit, &owner) != f) SetFocus(nullptr);
            }
            // False means the UI did not take the press. Its moves and release are then refused
            // too, since pressing stays false.
            if (!hit) return false;
            pressCanvas = canvas;
            pressCanvasId = canvas->Id();
            Down(u, hit);
            return true;
        }
        case PointerPhase::Move:
            if (!pressing) return false;
            Move(u);
            return true;
        case PointerPhase::Up:
            if (!pressing) return false;
            Up(u);
            return true;
    }
    return false;
}

void EventSystem::Down(const UiPointerEvent& at, GameObject* hit) {
    pressing = true;
    pressTarget = hit;
    pressScreen = lastScreen = at.screen;
    UiPointerEvent ev = at;
    ev.pressScreen = pressScreen;
    ev.canvas = pressCanvas;
    ev.target = hit;
    Component* owner = nullptr;
    pressHandler = NearestHandler<PointerHandler>(hit, &owner);
    // The id comes from the owning component, as the handler pointer is only an interface to it.
    pressHandlerId = owner ? owner->Id() : ObjectId{};
    if (pressHandler) CallOut(*owner, "OnUiPress", [&] { pressHandler->OnUiPress(ev); });
}

void EventSystem::Move(UiPointerEvent& ev) {
    ev.delta = ev.screen - lastScreen;
    lastScreen = ev.screen;
    ev.pressScreen = pressScreen;
    ev.canvas = Object::Find(pressCanvasId) ? pressCanvas : nullptr;
    ev.target = pressTarget.Get();
    // Once a scroll has begun the gesture stays with it: if the scroller is destroyed, moves are
    // dropped and not handed back to the pressed handler.
    if (scrolling) {
        if (ScrollHandler* s = Alive(scroller, scrollerId))
            CallOut("EventSystem", "OnScrollMove", [&] { s->OnScrollMove(ev); });
        return;
    }
    PointerHandler* h = Alive(pressHandler, pressHandlerId);
    if (h && h->KeepsDrags()) {
        CallOut("EventSystem", "OnUiDrag", [&] { h->OnUiDrag(ev); });
        return;
    }
    // Measured from the press and not from the last move, so small steps add up: with a threshold
    // of 10, moves to 6 and then 12 pixels away start the scroll on the second.
    if ((ev.screen - pressScreen).Magnitude() > dragThreshold) {
        Component* owner = nullptr;
        if (ScrollHandler* s = NearestHandler<ScrollHandler>(pressTarget.Get(), &owner)) {
            if (h) CallOut("EventSystem", "OnUiCancel", [&] { h->OnUiCancel(); });
            pressHandler = nullptr;
            pressHandlerId = {};
            scrolling = true;
            scroller = s;
            scrollerId = owner->Id();
            UiPointerEvent begin = ev;
            // The first scroll event carries the whole travel since the press, so the distance
            // spent reaching the threshold is not lost.
            begin.delta = ev.screen - pressScreen;
            CallOut(*owner, "OnScrollBegin", [&] { s->OnScrollBegin(begin); });
            return;
        }
    }
    // Short of the threshold, or with no scroll handler above the target, the pressed handler
    // still gets the drag.
    if (h) CallOut("EventSystem", "OnUiDrag", [&] { h->OnUiDrag(ev); });
}

void EventSystem::Up(const UiPointerEvent& at) {
    UiPointerEvent ev = at;
    ev.delta = ev.screen - lastScreen;
    ev.pressScreen = pressScreen;
    ev.canvas = Object::Find(pressCanvasId) ? pressCanvas : nullptr;
    ev.target = pressTarget.Get();
    const bool wasScrolling = scrolling;
    ScrollHandler* s = Alive(scroller, scrollerId);
    PointerHandler* h = Alive(pressHandler, pressHandlerId);
    // Cleared before any callback, so code called from here finds no press in progress.
    // pressHandlerId is left alone because it is needed again after OnUiRelease.
    pressing = scrolling = false;
    scroller = nullptr;
    pressHandler = nullptr;
    if (wasScrolling) {
        if (s) CallOut("EventSystem", "OnScrollEnd", [&] { s->OnScrollEnd(ev); });
        return;
    }
    if (!h) return;
    CallOut("EventSystem", "OnUiRelease", [&] { h->OnUiRelease(ev); });
    // A click is a release over the handler that took the press.
    if (!Object::Find(pressHandlerId)) return;
    Component* owner = nullptr;
    // Tested afresh after the release callback, which may have moved or hidden what was under the
    // pointer.
    GameObject* over = Raycast(ev.screen);
    if (over && NearestHandler<PointerHandler>(over, &owner) == h)
        CallOut(*owner, "OnUiClick", [&] { h->OnUiClick(ev); });
}

}  // namespace engine::ui
