#pragma once
// A level builder's tool for laying walls along a path of points. It keeps the points; placing
// the walls along them is left to the builder.
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

class WallCreation : public engine::Component {
    ENGINE_COMPONENT(WallCreation)
public:
    void Fields(engine::Archive& a) override;

    // The marker is the second child.
    void UpdatePoint();
    void AddPoint();
    void ClearOldPoint() { Vector2s.clear(); }
    // Takes away every wall built so far.
    void ClearAll();
    void Creation();

    const std::vector<engine::Vec2>& Points() const { return Vector2s; }
    engine::GameObject* PointChild() const { return pointChild.Get(); }

private:
    engine::Ref<engine::GameObject> Wall;
    engine::Ref<engine::GameObject> Corner;
    engine::Ref<engine::GameObject> container;
    engine::Ref<engine::GameObject> pointChild;
    std::vector<engine::Vec2> Vector2s;
};
