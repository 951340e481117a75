#pragma once
// The level flow's components that templates and scenes may name.
namespace engine {
class ComponentRegistry;
}

void RegisterLevelComponents(engine::ComponentRegistry& registry);
