#pragma once
// Layers by name and number. The game names a handful in code; levels name the rest.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

inline constexpr int kLayerCount = 32;

// -1 when the name is unknown.
int LayerFromName(std::string_view name);
std::string LayerToName(int layer);  // empty for an unnamed layer
// Names a layer (project settings may add names beyond the built-in ones).
void SetLayerName(int layer, std::string name);

// A bit per layer; queries take one.
struct LayerMask {
    uint32_t value = 0xFFFFFFFFu;
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
