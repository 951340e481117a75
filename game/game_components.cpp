#include "game_components.h"

#include "core/core_components.h"
#include "engine/registry.h"

void RegisterGameComponents(engine::ComponentRegistry& registry) { RegisterCoreComponents(registry); }
