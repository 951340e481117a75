#pragma once
// The light the player's finger leaves: the points its object passed through in the last moment,
// drawn as a tapering glowing stroke with a bright head.
#include <deque>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/drawable.h"
#include "engine/math.h"
#include "engine/platform.h"

class FingerTrail : public engine::Component, public engine::Drawable {
    ENGINE_COMPONENT(FingerTrail)
public:
    void Fields(engine::Archive& a) override;
    void Draw(engine::Renderer& r) override;
    std::string_view SortingLayer() const override { return sortingLayer; }
    int SortingOrder() const override { return sortingOrder; }

    void Clear();
    size_t PointCount() const { return points.size(); }

    float time = 0.25f;  // how long a point stays, seconds
    float width = 0.18f;
    float minDistance = 0.03f;
    engine::Color color{1.0f, 0.886f, 0.478f, 0.9f};      // tap glow
    engine::Color headColor{1.0f, 0.957f, 0.761f, 1.0f};  // its light end
    std::string head = "Sprites/Elements/TrailGlow";
    std::string sortingLayer = "UI";
    int sortingOrder = 50;

protected:
    void OnEnable() override { Clear(); }
    void LateUpdate() override;

private:
    struct Point {
        engine::Vec2 at;
        double time;
    };
    std::deque<Point> points;
    std::vector<engine::SpriteQuad> quads;
};
