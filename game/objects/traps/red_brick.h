#pragma once
// A red brick block: it holds firm until a mine's blast reaches it, then it is gone. A brick
// that jams a sliding bar is there to be blown away, so the bar's lock is its own business, not
// the slider's.
#include "engine/collider2d.h"
#include "engine/sprite_renderer.h"
#include "objects/interfaces.h"
#include "objects/object_in_game.h"

class SliderBar;

class RedBrick : public ObjectInGame, public IExplosion {
    ENGINE_COMPONENT(RedBrick)
public:
    void Fields(engine::Archive& a) override;

    void OnExplosion(engine::Vec2 posBlast) override;
    float Size() const { return size; }

    // Level-building tools: the pictures take the width, the box takes the pictures' size.
    void UpdateSize();
    void UpdateScale();

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Ref<engine::BoxCollider2D> box;
    engine::Ref<engine::SpriteRenderer> renderer;
    float size = 5;
    engine::Ref<SliderBar> sliderBar;
    // Shown where the brick stood when it is blown away.
    engine::Ref<engine::GameObject> debris;
};
