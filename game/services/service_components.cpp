#include "services/service_components.h"

#include "engine/registry.h"
#include "services/admanager.h"
#include "services/sound_manager.h"

void RegisterServiceComponents(engine::ComponentRegistry& registry) {
    registry.Register<SoundManager>();
    registry.Register<admanager>();
}
