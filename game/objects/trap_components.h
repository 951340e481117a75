#pragma once
namespace engine {
class ComponentRegistry;
}

// The traps and hazards that templates and levels may name.
void RegisterTrapComponents(engine::ComponentRegistry& registry);
