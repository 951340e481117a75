#pragma once
// Makes a teleporter end travel back and forth between where the level put it and an end point.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/tween.h"

class TeleportMove : public engine::Component {
    ENGINE_COMPONENT(TeleportMove)
public:
    void Fields(engine::Archive& a) override;

    engine::Vec2 StartPosition() const { return startPosition; }
    engine::Vec2 EndPosition() const { return endPosition; }

    bool isActiceMove = false;
    bool isRight = false;  // kept with the level; the motion does not depend on it
    float duration = 1;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Vec2 startPosition;
    engine::Vec2 endPosition;
    engine::Tween motion;
};
