#pragma once
// Every component class the game's templates and levels may name.
namespace engine {
class ComponentRegistry;
}

void RegisterGameComponents(engine::ComponentRegistry& registry);
