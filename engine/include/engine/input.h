#pragma once
// The primary pointer (mouse or touch), in screen and world coordinates.
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/platform.h"

namespace engine {

class Runtime;
class GameObject;

struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    Vec2 screen;  // pixels, top-left origin
    Vec2 world;   // through the main camera
};

class Input {
public:
    explicit Input(Runtime& runtime) : runtime(runtime) {}

    bool GetMouseButtonDown() const { return pressedThisFrame; }
    bool GetMouseButton() const { return held; }
    bool GetMouseButtonUp() const { return releasedThisFrame; }
    Vec2 MousePosition() const { return screen; }  // pixels, top-left origin
    Vec2 MouseWorldPosition() const { return world; }

    // Feeds one pointer change (from the window or a script) into this frame.
    void Push(PointerInput in);
    // Called by the runtime at the start of a frame: applies the queued changes and delivers
    // presses to the object under the pointer.
    void BeginFrame();

    // Finds the object whose collider is under a world point (set by the physics module).
    using PickFn = GameObject* (*)(Runtime&, Vec2 world);
    void SetPicker(PickFn fn) { picker = fn; }

private:
    void Deliver(GameObject& target, const PointerEvent& ev);
    Runtime& runtime;
    std::vector<PointerInput> queued;
    bool pressedThisFrame = false, releasedThisFrame = false, held = false;
    Vec2 screen, world;
    Ref<GameObject> pressedObject;
    PickFn picker = nullptr;
};

}  // namespace engine
