#pragma once
// The look of a level's fixed scenery: walls, floors, ledges, the ceiling, wooden platforms and
// the castle backdrop behind them, each drawn from its sprite by its kind. The physical shape is
// the collider's business; this only picks and lays out the pictures (sprite renderers it adds to
// its own object): the sliced stone, mortar courses inside big blocks, the fillets where a wall
// meets the floor or ceiling, and the run under a neighbour that hides a seam. The backdrop grows
// to cover whatever the main camera shows, its tiles kept in step with the level.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "level/scenery_joins.h"

namespace engine {
class SpriteRenderer;
}

class LevelShape : public engine::Component {
    ENGINE_COMPONENT(LevelShape)
public:
    void Fields(engine::Archive& a) override;

    // "Wall", "Ledge", "Floor", "Ceiling", "Platform" or "Backdrop".
    static bool KindFromName(const std::string& name, SceneryKind* kind);
    SceneryKind Kind() const;

    // Picks and places the pictures again from the fields and the pieces this one meets.
    void Layout();
    // Where the box lies in the world, as placed (lower-left corner and size); upright tells
    // whether the box is turned.
    engine::Rect WorldBox(bool* upright = nullptr) const;

    engine::SpriteRenderer* Body() const;
    engine::SpriteRenderer* Mortar() const;
    std::vector<engine::SpriteRenderer*> Corners() const;

    // Drawing orders in the Default layer: scenery lies behind every piece (0 and up).
    static constexpr int kLedgeOrder = -30;
    static constexpr int kWallOrder = -20;
    static constexpr int kFloorOrder = -10;
    static constexpr int kCornerOrder = -5;

    std::string kind = "Wall";
    engine::Vec2 size{1, 1};  // the box, in the object's own units
    engine::Vec2 offset;      // of the box's centre from the object's origin, in its own axes
    engine::Color color = engine::Color::White();  // tints every picture of the piece

protected:
    void Start() override;
    void LateUpdate() override;

private:
    engine::SpriteRenderer* Picture(engine::Ref<engine::SpriteRenderer>& slot);
    void LayOutBody(const SceneryJoin& join);
    void LayOutMortar();
    void LayOutCorners(const std::vector<SceneryCorner>& at);
    void FitView();

    engine::Ref<engine::SpriteRenderer> body;
    engine::Ref<engine::SpriteRenderer> mortar;
    std::vector<engine::Ref<engine::SpriteRenderer>> corners;
};
