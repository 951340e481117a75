#pragma once
// The interface's side of the pointer, one per run. Input hands every pointer change to it first:
// a press on an element (the front-most canvas first, then the front-most element in it) is the
// interface's, and neither that press nor its release reaches the level's objects; a press on no
// element goes on to the level. The event system keeps the press with its handler, turns a press
// that moves beyond the drag threshold inside a scrolling list into a scroll, and ends a text
// edit when the pointer goes down anywhere else.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/pointer_handler.h"

namespace engine {
class Runtime;
class SortingLayers;
}  // namespace engine

namespace engine::ui {

class Canvas;
class InputField;

class EventSystem {
public:
    EventSystem();
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    static EventSystem& Of(Runtime& runtime);

    // Called with a control's clickSound on every click of a button or toggle; the game plays it.
    void SetClickSound(std::function<void(const std::string& sound)> fn) { clickSound = std::move(fn); }
    void PlayClickSound(const std::string& sound);

    // Screen pixels a press may move before a scrolling list takes it.
    float DragThreshold() const { return dragThreshold; }
    void SetDragThreshold(float pixels) { dragThreshold = pixels; }

    // The front-most element under a screen point, over every canvas; nullptr when the point is
    // on no element (a press there would reach the level).
    GameObject* Raycast(Vec2 screenPixels);
    // The canvases, front-most first.
    std::vector<Canvas*> Canvases();

    bool PressInProgress() const { return pressing; }
    bool Scrolling() const { return scrolling; }
    InputField* Focused() const;
    void SetFocus(InputField* field);  // ends the edit of the field that had the keyboard

    // One pointer change; true when the interface took it.
    bool Handle(const PointerEvent& ev);

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

private:
    void Down(const UiPointerEvent& ev, GameObject* hit);
    void Move(UiPointerEvent& ev);
    void Up(const UiPointerEvent& ev);

    Runtime* runtime = nullptr;
    std::unique_ptr<SortingLayers> layers;
    std::vector<Ref<Canvas>> canvases;  // in the order they were enabled
    std::function<void(const std::string&)> clickSound;
    float dragThreshold = 10;

    bool pressing = false;
    bool scrolling = false;
    Ref<GameObject> pressTarget;
    ObjectId pressHandlerId;  // the handler's component
    PointerHandler* pressHandler = nullptr;
    ObjectId scrollerId;
    ScrollHandler* scroller = nullptr;
    const Canvas* pressCanvas = nullptr;
    ObjectId pressCanvasId;
    Vec2 pressScreen, lastScreen;
    ObjectId focusedId;
};

}  // namespace engine::ui
