#pragma once
// Writes RGB pictures as PNG (uncompressed, so no image library is needed) or BMP.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::sdl {

// rgb: width * height * 3 bytes, rows from the top. PNG when the path ends in ".png", else BMP.
bool WriteImage(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);

}  // namespace engine::sdl
