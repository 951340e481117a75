#pragma once
// The panel manager, the screens and popups, and the interface widgets templates may name.
namespace engine {
class ComponentRegistry;
}

void RegisterPanelComponents(engine::ComponentRegistry& registry);
