#pragma once
// The colours that pair a door with its switch: the first pair of a level is emerald, then
// sapphire, topaz and ruby, and round again. Gem pictures and glow tints come from here so a door
// and its switch can never disagree.
#include <array>
#include <string_view>

#include "engine/math.h"

struct LinkLook {
    std::string_view gem;  // the gem picture laid over the painted one
    engine::Color glow;    // the halo's tint: between the gem's body and its light tone
};

inline const LinkLook& LinkLookOf(int pair) {
    static const std::array<LinkLook, 4> looks{{
        {"Sprites/Objects/LinkGemEmerald", engine::Color::Rgb(0x72, 0xE4, 0xA4)},
        {"Sprites/Objects/LinkGemSapphire", engine::Color::Rgb(0x7A, 0xB2, 0xFF)},
        {"Sprites/Objects/LinkGemTopaz", engine::Color::Rgb(0xFF, 0xCA, 0x61)},
        {"Sprites/Objects/LinkGemRuby", engine::Color::Rgb(0xFF, 0x78, 0xA3)},
    }};
    const int n = static_cast<int>(looks.size());
    return looks[static_cast<size_t>(((pair % n) + n) % n)];
}
