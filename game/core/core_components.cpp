/*
 * Adds the pool manager and both event listener components to the given registry, one Register
 * call for each type.
 */
#include "core/core_components.h"

#include "core/even_disable_listener.h"
#include "core/event_destroy_listener.h"
#include "core/pool_manager.h"
#include "engine/registry.h"

void RegisterCoreComponents(engine::ComponentRegistry& registry) {
    registry.Register<PoolManager>();
    registry.Register<Morvo::EventDestroyListener>();
    registry.Register<Morvo::EvenDisableListener>();
}
