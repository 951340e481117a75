/*
 * Builds components by name from a table of factories; a name without a factory gives null.
 */
#include "engine/registry.h"

#include "engine/component.h"

namespace engine {

ComponentRegistry::ComponentRegistry() {
    SetEngineFieldLimits(limits);
}

void ComponentRegistry::Register(std::string name, Factory factory) {
    // Registering a name again replaces its earlier factory.
    factories[std::move(name)] = std::move(factory);
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
    auto it = factories.find(name);
    return it == factories.end() ? nullptr : it->second();
}

bool ComponentRegistry::Known(std::string_view name) const {
    return factories.find(name) != factories.end();
}

}  // namespace engine
