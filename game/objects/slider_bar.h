#pragma once
// A sliding bar: a bar assembly that moves between the two ends of its rail each time it is
// tapped, pushing loose bodies out of its way.
#include <vector>

#include "engine/collider2d.h"
#include "engine/tween.h"
#include "objects/bar.h"
#include "objects/object_in_game.h"
#include "objects/sub_slider_bar.h"

class SliderBar : public ObjectInGame {
    ENGINE_COMPONENT(SliderBar)
public:
    enum class Status { Begin = 0, End = 1 };

    void Fields(engine::Archive& a) override;

    void Lock(bool value) { isLock = value; }
    bool IsLock() const { return isLock; }
    void MoveToOtherPosition();
    // Pushes loose bodies lying just ahead of the bars; heavy sticky ones get a much harder push.
    void CheckMove(bool isLog, float multiple);
    void UpdateSize(engine::Vec2 size);
    bool CheckBlockByRaycast() const { return false; }
    // Fits the rail, the end points, the bars and their lists to the stored sizes.
    void Layout();

    Status StatusActive() const { return statusActive; }
    Status GetStatus() const { return status; }
    engine::GameObject* SubSliderBarObject() const { return subSliderBar.Get(); }
    std::vector<Bar*> Bars() const;
    const std::vector<engine::Vec2>& SizeBar() const { return sizeBar; }
    const std::vector<float>& AnglePerBar() const { return anglePerBar; }
    size_t TapAreaCount() const { return barCollider.size(); }
    bool Moving() const { return curTween.Active(); }
    engine::GameObject* Rail() const { return sprRenderer.Get(); }

protected:
    void Start() override;
    void OnPointerDown(const engine::PointerEvent& ev) override;

private:
    void Tapped();

    bool isLock = false;
    Status status = Status::Begin;
    engine::Vec2 offset{1, 1};
    engine::Ref<engine::GameObject> subSliderBar;
    engine::Ref<engine::GameObject> sprRenderer;
    engine::Ref<engine::CapsuleCollider2D> capsuleCollider;
    std::vector<engine::Ref<SubSliderBar>> barCollider;
    Status statusActive = Status::Begin;
    std::vector<engine::Ref<engine::GameObject>> pointMove;
    std::vector<engine::Ref<Bar>> bar;
    engine::Vec2 sizeSlider{1, 1};
    float angleSubBar = 0;
    float speedMove = 5;
    float timeMove = 0.75f;
    bool isUseSpeed = false;
    std::vector<float> anglePerBar;
    std::vector<engine::Vec2> sizeBar;
    engine::Tween curTween;
};
