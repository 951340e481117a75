#include "level/level_components.h"

#include "engine/registry.h"
#include "level/count_down_manager.h"

void RegisterLevelComponents(engine::ComponentRegistry& registry) {
    registry.Register<CountDownManager>();
}
