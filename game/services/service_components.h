#pragma once
// The service components templates may name.
namespace engine {
class ComponentRegistry;
}

void RegisterServiceComponents(engine::ComponentRegistry& registry);
