#pragma once
// A strip of spikes: whatever with a body enters its points is hit. Some hang from the ceiling
// with their body's gravity held at 0 until a pressure switch drops them.
#include "engine/collider2d.h"
#include "engine/sprite_renderer.h"
#include "objects/object_in_game.h"

class Spike : public ObjectInGame {
    ENGINE_COMPONENT(Spike)
public:
    void Fields(engine::Archive& a) override;

    void SetGravityScale(float gravity);
    // Lets the spike fall: full gravity, a dynamic body, and the operation counted.
    void SetDefaultGravityScale();
    float DefaultGravityScale() const { return defaultGravityScale; }

    // The boxes follow the picture: the points over its whole width, the base as wide.
    void UpdateSizeBox();
    float SizeX() const { return sizeX; }

protected:
    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    float defaultGravityScale = 0;
    float sizeX = 1;
    bool FlipX = false;
    engine::Ref<engine::BoxCollider2D> boxCollider;
    engine::Ref<engine::BoxCollider2D> subBox;
    engine::Ref<engine::SpriteRenderer> sprRenderer;
};
