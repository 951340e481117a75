#pragma once
namespace engine {
class ComponentRegistry;
}

// The elements that templates and levels may name: the liquid particles and their add-ons,
// stones, fills, effects and the environment.
void RegisterElementComponents(engine::ComponentRegistry& registry);
