/*
 * Gathers pointer, key and text input as it arrives and turns it into the state of one frame. The
 * Push overloads only append to queues, and BeginFrame drains them, so what the game sees changes
 * at a single point. Keys are folded into flags first, then the text is swapped in, then the
 * pointer events are replayed in order, each press going either to the interface router or to a
 * picked game object.
 */
#include "engine/input.h"

#include "call_out.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/runtime.h"

namespace engine {

void Input::Push(PointerInput in) {
    queued.push_back(in);
}

void Input::Push(KeyInput in) {
    // Key 0 and values outside the key range are dropped here, so ApplyKeys can index its flags
    // unchecked.
    const int i = static_cast<int>(in.key);
    if (i > 0 && i < kKeyCount) queuedKeys.push_back(in);
}

void Input::Push(const InputEvents& events) {
    for (const PointerInput& p : events.pointer) Push(p);
    for (const KeyInput& k : events.keys) Push(k);
    PushText(events.text);
}

void Input::ApplyKeys() {
    keyDown.reset();
    keyUp.reset();
    for (const KeyInput& k : queuedKeys) {
        size_t i = static_cast<size_t>(k.key);
        if (k.down) {
            // Only a change of state counts, so a repeated down on a held key is no new press.
            // Down and up in one batch set both flags and leave the key not held.
            if (!keyHeld[i]) keyDown[i] = true;
            keyHeld[i] = true;
        } else {
            if (keyHeld[i]) keyUp[i] = true;
            keyHeld[i] = false;
        }
    }
    queuedKeys.clear();
}

void Input::BeginFrame() {
    pressedThisFrame = false;
    releasedThisFrame = false;
    ApplyKeys();
    typedText.clear();
    typedText.swap(queuedText);
    std::vector<PointerInput> batch;
    // Handlers run below may push input; it lands in the emptied queue for the next frame instead
    // of disturbing this loop.
    batch.swap(queued);
    for (const PointerInput& in : batch) {
        screen = in.screen;
        // Asked per event: a press may move the camera before the next one is mapped.
        world = Camera::MainView(runtime).ScreenToWorld(screen);
        PointerEvent ev{in.phase, screen, world};
        switch (in.phase) {
            case PointerPhase::Down: {
                // The interface lies over the level: what it takes, the level never hears of.
                uiPress = uiRouter && uiRouter(runtime, ev);
                // uiPress lasts until the next Down, so the moves and the release of this press
                // follow it to the router.
                if (uiPress) {
                    pressedObject.Reset();
                    break;
                }
                pressedThisFrame = true;
                held = true;
                GameObject* hit = picker ? picker(runtime, world) : nullptr;
                // The release goes to the object that took the press, wherever the pointer is by
                // then.
                pressedObject = hit;
                if (hit) Deliver(*hit, ev);
                break;
            }
            case PointerPhase::Move:
                if (uiPress && uiRouter) uiRouter(runtime, ev);
                break;
            case PointerPhase::Up: {
                if (uiPress) {
                    if (uiRouter) uiRouter(runtime, ev);
                    break;
                }
                releasedThisFrame = true;
                held = false;
                if (GameObject* g = pressedObject.Get()) Deliver(*g, ev);
                pressedObject.Reset();
                break;
            }
        }
    }
}

void Input::Deliver(GameObject& target, const PointerEvent& ev) {
    Ref<GameObject> self(&target);
    for (size_t i = 0; i < target.Components().size() && self; ++i) {
        Component* c = target.Components()[i].get();
        // Asked at each component's turn, so one handler can disable a later component and spare
        // it the event.
        if (!c->IsActiveAndEnabled()) continue;
        if (ev.phase == PointerPhase::Down)
            CallOut(*c, "OnPointerDown", [&] { c->OnPointerDown(ev); });
        else
            CallOut(*c, "OnPointerUp", [&] { c->OnPointerUp(ev); });
    }
}

}  // namespace engine
