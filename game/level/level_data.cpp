/*
 * Ties the level root's saved fields to their archive names and finds the child that holds the
 * level's objects.
 */
#include "level/level_data.h"

#include "engine/transform.h"

void LevelData::Fields(engine::Archive& a) {
    a.Field("targetSpr", targetSpr);
    a.Field("condition", condition);
    a.Field("target", target);
    a.Field("activeRequired", activeRequired);
    a.Field("direction", direction);
    a.Field("background", background);
}

// Searches by name at each call; nothing is cached.
engine::GameObject* LevelData::ObjectContainer() const {
    engine::Transform* child = GetTransform().Find("Object");
    return child ? &child->Owner() : nullptr;
}
