/*
 * Chooses the camera to show the scene with and turns it into a View. Objects tagged MainCamera
 * are tried first, then the other cameras, and only an active and enabled one is taken. With none,
 * MainView still yields a default-sized View.
 */
#include "engine/camera.h"

#include "engine/game_object.h"
#include "engine/platform.h"
#include "engine/runtime.h"

namespace engine {

Camera* Camera::Main() {
    Runtime* rt = Runtime::Current();
    return rt ? Main(*rt) : nullptr;
}

Camera* Camera::Main(Runtime& rt) {
    for (GameObject* g : rt.FindGameObjectsWithTag("MainCamera"))
        if (auto* c = g->GetComponent<Camera>(); c && c->IsActiveAndEnabled()) return c;
    for (Camera* c : rt.FindObjectsOfType<Camera>())
        if (c->IsActiveAndEnabled()) return c;
    return nullptr;
}

View Camera::MainView(Runtime& rt) {
    if (Camera* c = Main(rt)) return c->GetView();
    View v;
    // The position stays as View initialises it; only the size and the screen are filled in.
    v.halfHeight = kDefaultOrthographicSize;
    v.screenPixels = rt.GetBackend().GetRenderer().ScreenSize();
    return v;
}

View Camera::GetView() const {
    return {GetTransform().Position().XY(), orthographicSize,
            GetGameObject().GetRuntime().GetBackend().GetRenderer().ScreenSize()};
}

}  // namespace engine
