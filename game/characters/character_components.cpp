#include "characters/character_components.h"

#include "characters/collision_hitbox.h"
#include "characters/communication_hitbox.h"
#include "engine/registry.h"

void RegisterCharacterComponents(engine::ComponentRegistry& registry) {
    registry.Register<CollisionHitbox>();
    registry.Register<CommunicationHitbox>();
}
