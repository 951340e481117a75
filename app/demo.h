#pragma once
// The scene the window shows until the game's own screens exist: a stone floor under a night
// sky, a knight, and coloured boxes and balls that drop in and bounce. Taps drop more balls.
namespace engine {
class ComponentRegistry;
}

inline constexpr const char* kDemoScene = "Prefabs/Demo/DemoScene";

void RegisterDemoComponents(engine::ComponentRegistry& registry);
