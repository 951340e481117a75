#pragma once
// The character components that templates and levels may name.
namespace engine {
class ComponentRegistry;
}

void RegisterCharacterComponents(engine::ComponentRegistry& registry);
