/*
 * Draws one frame: view, clear, draw list, then present, with a fallback view and background
 * colour when no main camera exists.
 */
#include "draw_list.h"
#include "engine/camera.h"
#include "engine/platform.h"
#include "engine/runtime.h"

namespace engine {

void Runtime::Render() {
    Renderer& r = backend->GetRenderer();
    Camera* cam = Camera::Main(*this);
    r.SetView(cam ? cam->GetView() : Camera::MainView(*this));
    r.Clear(cam ? cam->backgroundColor : Camera::kDefaultBackgroundColor);
    drawList->Draw(r);
    backend->Present();
}

}  // namespace engine
