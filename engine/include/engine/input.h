#pragma once
// The primary pointer (mouse or touch), in screen and world coordinates, and the keyboard.
#include <bitset>
#include <string>
#include <string_view>
#include <vector>

#include "engine/key.h"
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

    // The level's pointer: presses the interface took (see ui::EventSystem) are not counted.
    bool GetMouseButtonDown() const { return pressedThisFrame; }
    bool GetMouseButton() const { return held; }
    bool GetMouseButtonUp() const { return releasedThisFrame; }
    Vec2 MousePosition() const { return screen; }  // pixels, top-left origin
    Vec2 MouseWorldPosition() const { return world; }

    // Pressed this frame (a press and release within one frame counts), held now, released
    // this frame.
    bool GetKeyDown(Key key) const { return Bit(keyDown, key); }
    bool GetKey(Key key) const { return Bit(keyHeld, key); }
    bool GetKeyUp(Key key) const { return Bit(keyUp, key); }

    // Text typed this frame (UTF-8), for text fields.
    const std::string& TypedText() const { return typedText; }
    // The press held now, or the last one, went to the interface, not the level.
    bool PressOnUi() const { return uiPress; }

    // Feeds one pointer change (from the window or a script) into this frame.
    void Push(PointerInput in);
    void Push(KeyInput in);
    void PushText(std::string_view typed) { queuedText += typed; }
    // Everything one poll of the window gathered.
    void Push(const InputEvents& events);
    // Called by the runtime at the start of a frame: applies the queued changes and delivers
    // presses to the object under the pointer.
    void BeginFrame();

    // Finds the object whose collider is under a world point (set by the physics module).
    using PickFn = GameObject* (*)(Runtime&, Vec2 world);
    void SetPicker(PickFn fn) { picker = fn; }
    // Sees every pointer change before the level and says whether the interface took it (set by
    // the interface once it has a canvas).
    using UiRouter = bool (*)(Runtime&, const PointerEvent&);
    void SetUiRouter(UiRouter fn) { uiRouter = fn; }

private:
    using Keys = std::bitset<kKeyCount>;
    static bool Bit(const Keys& keys, Key key) {
        int i = static_cast<int>(key);
        return i > 0 && i < kKeyCount && keys[size_t(i)];
    }
    void ApplyKeys();
    void Deliver(GameObject& target, const PointerEvent& ev);
    Runtime& runtime;
    std::vector<PointerInput> queued;
    std::vector<KeyInput> queuedKeys;
    bool pressedThisFrame = false, releasedThisFrame = false, held = false;
    Vec2 screen, world;
    Ref<GameObject> pressedObject;
    PickFn picker = nullptr;
    UiRouter uiRouter = nullptr;
    bool uiPress = false;
    Keys keyDown, keyHeld, keyUp;
    std::string queuedText, typedText;
};

}  // namespace engine
