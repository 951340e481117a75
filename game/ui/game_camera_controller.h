#pragma once
// An older zoom for a camera of its own: a slow drift onto a point while the view narrows at one
// unit a second. The level's camera zooms through HeroCamera; nothing in the game calls this one.
#include "core/singleton_bind.h"
#include "engine/camera.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/scheduler.h"

class GameCameraController : public SingletonBind<GameCameraController> {
    ENGINE_COMPONENT(GameCameraController)
public:
    static constexpr float DriftSeconds = 5.0f;
    static constexpr float ZoomFloor = 3.0f;
    static constexpr float RestSize = 5.0f;

    void ZoomInTarget(engine::Vec3 pos);
    void ChangeSizeCamera();
    void ResetZoom();

    engine::Camera* GetCamera() const { return camera.Get(); }

protected:
    void OnAwake() override;

private:
    engine::Routine Narrow();

    engine::Vec3 origin{0, 0, -10};
    engine::Ref<engine::Camera> camera;
    engine::CallHandle narrowing;
};
