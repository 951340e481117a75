#pragma once
// The core components that templates and scenes may name.
namespace engine {
class ComponentRegistry;
}

void RegisterCoreComponents(engine::ComponentRegistry& registry);
