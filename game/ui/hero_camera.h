#pragma once
// Owns the level's cameras: fits the main one to the screen's width when a level starts, zooms
// it onto the hero (or wherever the level flow points) at the end of a level, and brings it back.
// The main camera comes with each level, so it is looked up again at every level start unless
// the scene names one.
#include "core/event_key.h"
#include "core/singleton_bind.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/object.h"

class HeroCamera : public SingletonBind<HeroCamera> {
    ENGINE_COMPONENT(HeroCamera)
public:
    static constexpr float PullBack = 0.2f;
    static constexpr float PullBackSeconds = 0.1f;
    static constexpr float ZoomSeconds = 0.75f;
    static constexpr float ResetSeconds = 1.0f;
    static constexpr float StoryScale = 0.25f;

    void Fields(engine::Archive& a) override;

    void ZoomInTarget(engine::Vec3 target);
    void ActivePlayer(engine::Vec3 target);
    // A level has started: its camera is fitted and the overlay shown.
    void SetTarget();
    void RemovePanel();
    void ResetZoom();
    // The main camera's size for the screen as it is now.
    float ChangeSize() const;

    engine::Camera* MainCamera() const;
    float DefaultOrthographic() const { return defaultOrthographic; }
    engine::Vec3 DefaultPos() const { return defaultPos; }
    float HorizonSize() const { return horizonSize; }

protected:
    void OnAwake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnPositionTarget(const EventKey::PositionTarget& e) { ZoomInTarget(e.Position); }
    void OnPositionStory(const EventKey::PositionStory& e) { ActivePlayer(e.Position); }
    // Sizes the cameras for the screen and remembers the main one's rest.
    void Fit();
    void KillZoom();
    engine::Vec2 ScreenSize() const;

    float horizonSize = 3;
    // The size the zoom ends at; the level data scales it with horizonSize.
    float zoomSize = 3;
    engine::Ref<engine::Camera> defaultCamera;
    engine::Ref<engine::Camera> effectCamera;
    engine::Ref<engine::Camera> storyCamera;
    engine::Ref<engine::GameObject> panel;
    float defaultOrthographic = 0;
    engine::Vec3 defaultPos;
    engine::Vec2 fittedFor;
    bool namedCamera = false;  // the scene gave the main camera itself
    bool zoomed = false;
    bool listening = false;
};
