/*
 * Maps layer numbers to names and back through one table shared by the whole process, and builds
 * bit masks from names.
 */
#include "engine/layers.h"

#include <array>

namespace engine {

namespace {
std::array<std::string, kLayerCount>& names() {
    // Filled on the first call, so it is ready even for code that runs during static
    // initialization. Layers not listed keep an empty name.
    static std::array<std::string, kLayerCount> n = [] {
        std::array<std::string, kLayerCount> a;
        a[0] = "Default";
        a[1] = "TransparentFX";
        a[2] = "Ignore Raycast";
        a[4] = "Water";
        a[5] = "UI";
        a[8] = "Character";
        a[9] = "ForBarCollision";
        a[10] = "Stone";
        a[11] = "Rock";
        a[12] = "Ground";
        a[13] = "Player";
        a[14] = "Enemy";
        a[15] = "Particle";
        a[16] = "Object";
        return a;
    }();
    return n;
}
}  // namespace

int LayerFromName(std::string_view name) {
    auto& n = names();
    // Empty names are skipped, so unnamed layers are not matched. If two layers share a name, the
    // lower number wins.
    for (int i = 0; i < kLayerCount; ++i)
        if (!n[i].empty() && n[i] == name) return i;
    return -1;
}

std::string LayerToName(int layer) {
    return layer >= 0 && layer < kLayerCount ? names()[layer] : std::string{};
}

void SetLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < kLayerCount) names()[layer] = std::move(name);
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> list) {
    LayerMask m{0};
    // Unknown names add nothing. With the initial names, "Water" and "UI" give 16 | 32 = 48.
    for (auto n : list)
        if (int l = LayerFromName(n); l >= 0) m.value |= 1u << l;
    return m;
}

}  // namespace engine
