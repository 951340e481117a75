/*
 * Sizes the camera on its own object from the current screen: a 1080 × 1920 screen with
 * horizonSize 3 gives 1920 / 1080 × 3, about 5.33.
 */
#include "ui/fix_size_camera.h"

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "ui/camera_fit.h"

void FixSizeCamera::ChangeSize() {
    engine::Camera* camera = GetGameObject().GetComponent<engine::Camera>();
    if (!camera) return;
    const engine::Vec2 screen = GetGameObject().GetRuntime().GetBackend().GetRenderer().ScreenSize();
    camera->orthographicSize = CameraFit::OrthographicSize(screen, horizonSize);
}
