/*
 * Fills the component registry by calling one registration function for each area of the game,
 * from core to services. A new area needs its own call here before its classes can be registered
 * with the rest.
 */
#include "game_components.h"

#include "characters/character_components.h"
#include "core/core_components.h"
#include "elements/element_components.h"
#include "engine/registry.h"
#include "level/level_components.h"
#include "objects/object_components.h"
#include "services/service_components.h"
#include "ui/ui_components.h"

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    RegisterCoreComponents(registry);
    RegisterLevelComponents(registry);
    RegisterObjectComponents(registry);
    RegisterElementComponents(registry);
    RegisterCharacterComponents(registry);
    RegisterPanelComponents(registry);
    RegisterServiceComponents(registry);
}
