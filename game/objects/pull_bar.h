#pragma once
// A pull pin: a straight pin with a handle. Tapped (or swiped toward its pull direction) it slides
// out of the level and frees what it held, unless another pin's blocker box still lies across its
// path; then it bumps against it and stays. Once out of sight it is switched off.
#include <functional>
#include <vector>

#include "engine/collider2d.h"
#include "engine/layers.h"
#include "engine/tween.h"
#include "objects/object_in_game.h"

class PullBar : public ObjectInGame {
    ENGINE_COMPONENT(PullBar)
public:
    enum class Status { Idle = 0, Move = 1, MoveBack = 2 };

    void Fields(engine::Archive& a) override;

    // Pull callbacks add up; a pet perched on the pin uses them to fly off when it goes.
    void AssignAction(std::function<void()> callback);
    void UnAssignAction();
    size_t PullActionCount() const { return actionWhenPull.size(); }

    void UpdateSize(engine::Vec2 size);
    void MoveOut();
    // True when another pin lies across the path; the bump animation has then been started.
    bool CheckBlock();

    bool WasOut = false;

    Status GetStatus() const { return status; }
    engine::Vec2 SizeBar() const { return sizeBar; }
    bool Selected() const { return selected; }
    bool ImmuneActive() const { return immuneActive; }
    bool Leaving() const { return moveTween.Id() != 0; }
    engine::GameObject* SubPullBarObject() const { return subPullBar.Get(); }
    engine::GameObject* Picture() const { return renderer.Get(); }
    engine::Color Tint() const { return tint; }
    // How far the pin must slide along its pull direction before every picture on it has left
    // the main camera's view.
    float ExitDistance() const;

protected:
    void Start() override;
    void FixedUpdate() override;
    void OnPointerDown(const engine::PointerEvent& ev) override;
    void OnPointerUp(const engine::PointerEvent& ev) override;

private:
    void Bump(engine::Vec2 at);
    void SetTint(engine::Color c);
    // The rest of the way out, once the physical part has gone: only the picture is left to see.
    void SlideOutOfView(float distance);

    std::vector<std::function<void()>> actionWhenPull;
    engine::Vec2 touchLast;
    Status status = Status::Idle;
    engine::Ref<engine::GameObject> effectImpact;
    engine::Color colorimpact = engine::Color::Rgb(255, 90, 80);
    engine::LayerMask layerBlock;
    engine::Vec2 sizeBar{1, 1};
    engine::Ref<engine::CapsuleCollider2D> capsuleCollider;
    engine::Ref<engine::GameObject> subPullBar;
    engine::Ref<engine::GameObject> renderer;
    bool isThick = false;
    bool immuneActive = false;
    bool selected = false;
    engine::Vec3 curScale = engine::Vec3::One();
    engine::Vec3 curPos;
    engine::Quat curRotation;
    engine::Tween moveTween;
    engine::Color tint = engine::Color::White();
};
