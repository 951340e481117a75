#pragma once
// A stone, what every reaction leaves behind. Touching water or magma it turns that to stone
// too, so solidification spreads; falling fast onto something it crushes it; resting, it only
// touches. Now and then one sparkles as it appears.
#include "objects/object_in_game.h"

class ObjectStone : public ObjectInGame {
    ENGINE_COMPONENT(ObjectStone)
public:
    static constexpr float FallingSpeed = -0.3f;  // below this it is falling
    static constexpr float CrushSpeed = 4;        // an impact faster than this crushes
    static constexpr float SparkleSeconds = 5;

    void Fields(engine::Archive& a) override;

    engine::Ref<engine::GameObject> spawn;

protected:
    void Start() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};
