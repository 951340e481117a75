#include "objects/object_components.h"

#include "engine/registry.h"

void RegisterObjectComponents(engine::ComponentRegistry& registry) {
    (void)registry;  // each kind of object adds its line here
}
