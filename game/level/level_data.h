#pragma once
// The root component of every level template: what wins the level, how many player operations
// start the hero, and which way he sets off.
#include <string>

#include "core/event_key.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/serialize.h"

class LevelData : public engine::Component {
    ENGINE_COMPONENT(LevelData)
public:
    void Fields(engine::Archive& a) override;

    ::Condition Condition() const { return condition; }
    // Only an enemy level counts more than one success.
    int Target() const { return condition == ::Condition::Enemy ? target : 1; }
    const std::string& TargetSpr() const { return targetSpr; }
    int ActiveRequired() const { return activeRequired; }
    void SetActiveRequired(int v) { activeRequired = v; }
    int Direction() const { return direction; }
    void SetDirection(int v) { direction = v; }

    // The child named "Object", or nullptr.
    engine::GameObject* ObjectContainer() const;

private:
    std::string targetSpr;  // picture key of the goal icon
    ::Condition condition = ::Condition::Princess;
    int target = 0;
    int activeRequired = 0;
    int direction = 0;
    engine::Ref<engine::GameObject> background;  // kept with the layout only
};
