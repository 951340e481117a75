/*
 * Zooms with two independent motions: a tween drifts the game object while a routine narrows the
 * camera's view. ZoomInTarget starts both and ResetZoom stops both. OnAwake must have found the
 * camera first, or ZoomInTarget does nothing.
 */
#include "ui/game_camera_controller.h"

#include "engine/game_object.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "ui/camera_fit.h"

namespace {
constexpr float kHorizonSize = 3;
}

void GameCameraController::OnAwake() {
    camera = GetGameObject().GetComponent<engine::Camera>();
}

void GameCameraController::ZoomInTarget(engine::Vec3 pos) {
    engine::Camera* own = camera.Get();
    if (!own) return;
    engine::Runtime& runtime = GetGameObject().GetRuntime();
    // Only x and y come from the target; z stays at the origin's -10, so the camera keeps its
    // distance.
    runtime.GetTweens().Move(GetGameObject(), {pos.x, pos.y, origin.z}, DriftSeconds);
    runtime.GetScheduler().Cancel(narrowing);
    narrowing = runtime.GetScheduler().Start(Narrow(), this);
}

// From the rest size of 5 down to the floor of 3 takes about two seconds, so the view stops
// narrowing well before the five-second drift ends.
engine::Routine GameCameraController::Narrow() {
    while (camera && camera->orthographicSize > ZoomFloor) {
        camera->orthographicSize -= GetGameObject().GetRuntime().GetTime().deltaTime;
        co_await engine::NextFrame();
    }
}

void GameCameraController::ChangeSizeCamera() {
    if (engine::Camera* own = camera.Get())
        own->orthographicSize = CameraFit::OrthographicSize(
            GetGameObject().GetRuntime().GetBackend().GetRenderer().ScreenSize(), kHorizonSize);
}

void GameCameraController::ResetZoom() {
    engine::Runtime& runtime = GetGameObject().GetRuntime();
    // Both motions end before the position and size are restored; otherwise the next frame would
    // pull the camera away again.
    runtime.GetScheduler().Cancel(narrowing);
    runtime.GetTweens().Kill(&GetGameObject());
    GetTransform().SetPosition(origin);
    if (engine::Camera* own = camera.Get()) own->orthographicSize = RestSize;
}
