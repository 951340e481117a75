#include "game_components.h"

#include "engine/registry.h"

void RegisterGameComponents(engine::ComponentRegistry& registry) { (void)registry; }
