/*
 * Drives the main, effect and story cameras from game events. A new level stops any running zoom,
 * refits the cameras and shows the overlay; a position event starts the zoom or places the story
 * camera; the end of a game hides the overlay. Fit records the resting size and position, which
 * ResetZoom later tweens back to, so it has to run before a zoom. The zoomed flag keeps a refit
 * from overwriting the main camera's size while it is zoomed in.
 */
#include "ui/hero_camera.h"

#include "core/event_dispatcher.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "engine/tween.h"
#include "ui/camera_fit.h"

namespace {

engine::Tween SizeTo(engine::Tweens& tweens, engine::Camera& camera, float to, float seconds) {
    // The tween outlives this call, so it holds a Ref and checks it at each step; a camera
    // destroyed with its level just stops being written. The camera is also set as the target,
    // which is what KillZoom looks for.
    engine::Ref<engine::Camera> ref(&camera);
    return tweens
        .Float([ref] { return ref ? ref->orthographicSize : 0.0f; },
               [ref](float v) {
                   if (ref) ref->orthographicSize = v;
               },
               to, seconds)
        .SetTarget(&camera);
}

void SwitchOn(engine::Camera* camera, bool on) {
    if (camera) camera->GetGameObject().SetActive(on);
}

}  // namespace

void HeroCamera::Fields(engine::Archive& a) {
    a.Field("horizonSize", horizonSize);
    a.Field("zoomSize", zoomSize);
    a.Field("defaultCamera", defaultCamera);
    a.Field("effectCamera", effectCamera);
    a.Field("storyCamera", storyCamera);
    a.Field("panel", panel);
}

void HeroCamera::OnAwake() {
    // Recorded once, before anything can reset the reference: SetTarget uses it to tell a camera
    // given by the scene from one that must be looked up.
    namedCamera = static_cast<bool>(defaultCamera);
    auto* events = Morvo::EventDispatcher::Instance();
    events->AddListener<EventKey::EndGame>(this, &HeroCamera::RemovePanel);
    events->AddListener<EventKey::TurnOff>(this, &HeroCamera::RemovePanel);
    events->AddListener<EventKey::StartNewLevel>(this, &HeroCamera::SetTarget);
    events->AddListener<EventKey::PositionTarget>(this, &HeroCamera::OnPositionTarget);
    events->AddListener<EventKey::PositionStory>(this, &HeroCamera::OnPositionStory);
    listening = true;
}

void HeroCamera::Start() {
    Fit();
}

void HeroCamera::OnDestroy() {
    // Skips the removal if OnAwake never subscribed or the dispatcher has already gone. Each pair
    // here must match one added in OnAwake, or the dispatcher would keep a listener to a destroyed
    // object.
    if (listening && Morvo::EventDispatcher::Exists()) {
        auto* events = Morvo::EventDispatcher::Instance();
        events->RemoveListener<EventKey::EndGame>(this, &HeroCamera::RemovePanel);
        events->RemoveListener<EventKey::TurnOff>(this, &HeroCamera::RemovePanel);
        events->RemoveListener<EventKey::StartNewLevel>(this, &HeroCamera::SetTarget);
        events->RemoveListener<EventKey::PositionTarget>(this, &HeroCamera::OnPositionTarget);
        events->RemoveListener<EventKey::PositionStory>(this, &HeroCamera::OnPositionStory);
    }
    listening = false;
    SingletonBind::OnDestroy();
}

engine::Vec2 HeroCamera::ScreenSize() const {
    return GetGameObject().GetRuntime().GetBackend().GetRenderer().ScreenSize();
}

float HeroCamera::ChangeSize() const {
    return CameraFit::OrthographicSize(ScreenSize(), horizonSize);
}

engine::Camera* HeroCamera::MainCamera() const {
    // Prefers the named camera and otherwise asks the engine for the current one. The result may
    // be null between levels, so callers check it.
    if (engine::Camera* named = defaultCamera.Get()) return named;
    return engine::Camera::Main(GetGameObject().GetRuntime());
}

void HeroCamera::Fit() {
    // Noted before the camera check, so with no main camera LateUpdate does not call Fit again
    // every frame; the next level start or size change does.
    fittedFor = ScreenSize();
    engine::Camera* main = MainCamera();
    if (!main) return;
    defaultOrthographic = ChangeSize();
    defaultPos = main->GetTransform().Position();
    // While zoomed, only the resting size is updated and the visible size stays with the zoom.
    if (!zoomed) main->orthographicSize = defaultOrthographic;
    if (engine::Camera* effect = effectCamera.Get()) {
        // The effect camera copies the main one, and the story camera takes a quarter of that: a
        // main size of 4 gives a story size of 1. The story camera is sized only when there is an
        // effect camera.
        effect->orthographicSize = main->orthographicSize;
        if (engine::Camera* story = storyCamera.Get())
            story->orthographicSize = effect->orthographicSize * StoryScale;
    }
}

void HeroCamera::LateUpdate() {
    // A window resized (or a phone turned) keeps the level's width on screen.
    const engine::Vec2 screen = ScreenSize();
    if (screen.x != fittedFor.x || screen.y != fittedFor.y) Fit();
}

void HeroCamera::KillZoom() {
    if (engine::Camera* main = MainCamera()) {
        engine::Tweens& tweens = GetGameObject().GetRuntime().GetTweens();
        // Both targets are needed: the size tweens and the sequences are tagged with the camera,
        // while the move is made on its game object.
        tweens.Kill(main);
        tweens.Kill(&main->GetGameObject());
    }
}

void HeroCamera::SetTarget() {
    if (!namedCamera) defaultCamera.Reset();
    // The flag is cleared and the tweens are stopped before Fit. Otherwise Fit would leave the
    // zoomed size in place, or an old tween would write over the fitted one.
    zoomed = false;
    KillZoom();
    Fit();
    if (engine::GameObject* overlay = panel.Get()) overlay->SetActive(true);
}

void HeroCamera::RemovePanel() {
    if (engine::GameObject* overlay = panel.Get()) overlay->SetActive(false);
}

void HeroCamera::ZoomInTarget(engine::Vec3 target) {
    engine::Camera* main = MainCamera();
    if (!main) return;
    // A second target starts over from wherever the first zoom had got to.
    KillZoom();
    zoomed = true;
    engine::Tweens& tweens = GetGameObject().GetRuntime().GetTweens();
    // Aims slightly below the target and keeps the resting depth, so the camera moves only across
    // the level's plane.
    const engine::Vec3 to{target.x, target.y - 0.1f, defaultPos.z};
    // The end of a level comes on real time, whatever the game's speed is doing.
    tweens.Sequence()
        .Append(SizeTo(tweens, *main, main->orthographicSize + PullBack, PullBackSeconds)
                    .SetEase(engine::Ease::Linear))
        .Append(SizeTo(tweens, *main, zoomSize, ZoomSeconds).SetEase(engine::Ease::OutQuad))
        .Join(tweens.Move(main->GetGameObject(), to, ZoomSeconds).SetEase(engine::Ease::OutQuad))
        .SetTarget(main)
        .SetUpdate(engine::TimeKind::Real);
}

void HeroCamera::ActivePlayer(engine::Vec3 target) {
    engine::Camera* story = storyCamera.Get();
    if (!story) return;
    SwitchOn(story, true);
    const engine::Vec3 at = story->GetTransform().Position();
    story->GetTransform().SetPosition({at.x + 0.5f, target.y + 0.5f, at.z});
}

// Returns size and position together over one second, to the values the last Fit recorded. The
// effect camera is turned on and the story camera off even when there is no main camera.
void HeroCamera::ResetZoom() {
    SwitchOn(effectCamera.Get(), true);
    if (engine::Camera* main = MainCamera()) {
        KillZoom();
        engine::Tweens& tweens = GetGameObject().GetRuntime().GetTweens();
        tweens.Sequence()
            .Append(SizeTo(tweens, *main, defaultOrthographic, ResetSeconds))
            .Join(tweens.Move(main->GetGameObject(), defaultPos, ResetSeconds))
            .SetTarget(main)
            .SetUpdate(engine::TimeKind::Real);
    }
    zoomed = false;
    SwitchOn(storyCamera.Get(), false);
}
