#pragma once
namespace engine {
class ComponentRegistry;
}

// The level objects that templates and levels may name.
void RegisterObjectComponents(engine::ComponentRegistry& registry);
