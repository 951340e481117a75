#pragma once
// One rope: its own object is the upper anchor (with a body and the distance joint); the lower
// end is the hanging object's attachment point, or after a cut the free end of the piece left
// hanging. The player cuts it by swiping across its line.
#include <optional>

#include "engine/component.h"
#include "engine/drawable.h"
#include "engine/joint2d.h"
#include "engine/math.h"
#include "engine/object.h"

class ObjectInGameRope;

// A rope is drawn as a light cord over a dark outline, like every outlined piece.
inline constexpr engine::Color kRopeColor = engine::Color::Rgb(0xEB, 0xCB, 0x8B);
inline constexpr engine::Color kRopeOutline = engine::Color::Rgb(0x2A, 0x1E, 0x2C);

class Rope : public engine::Component, public engine::Drawable {
    ENGINE_COMPONENT(Rope)
public:
    void Fields(engine::Archive& a) override;

    void Initialized(ObjectInGameRope* objectRope);
    void UpdateLine();
    // The per-frame swipe handling.
    void OnMouseActive();
    void CheckTouch();
    void Cut(engine::Vec2 point);
    virtual void ActiveObject();

    bool IsCut() const { return isCut; }
    engine::Vec2 LastMouse() const { return lastMouse; }
    engine::GameObject* PointDrag() const { return pointDrag.Get(); }
    engine::DistanceJoint2D* Joint() const { return distanceJoint2D.Get(); }
    ObjectInGameRope* ObjectRope() const;
    // The drawn line: 0 the anchor, 1 the lower end.
    engine::Vec2 LinePoint(int i) const { return linePoints[i == 0 ? 0 : 1]; }

    // Where a pointer step from l to m cuts the rope a→b, if it does: the two lines cross on the
    // rope, and no farther from l than m is (which way the step goes does not matter).
    static std::optional<engine::Vec2> SwipeCrossing(engine::Vec2 a, engine::Vec2 b, engine::Vec2 l,
                                                     engine::Vec2 m);

    void Draw(engine::Renderer& r) override;
    int SortingOrder() const override { return sortingOrder; }

protected:
    void Update() override;

private:
    engine::Transform* LevelRoot() const;

    bool isCut = false;
    engine::Vec2 lastMouse;
    engine::Ref<engine::GameObject> pointDrag;
    engine::Ref<engine::DistanceJoint2D> distanceJoint2D;
    engine::Ref<ObjectInGameRope> objectRope;
    engine::Vec2 linePoints[2];
    bool hasLine = false;

    // The look is level data.
    float lineWidth = 0.07f;
    engine::Color lineColor = kRopeColor;
    float outlineWidth = 0.12f;
    engine::Color outlineColor = kRopeOutline;
    int sortingOrder = 1;
};
