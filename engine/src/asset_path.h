#pragma once
// The file an asset path names: relative to the assets folder, never leading out of it, not even
// through a link.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// "Sprites/Objects/Pin" with ".svg" is <root>/Sprites/Objects/Pin.svg; nullopt when the path is
// empty, absolute, climbs with "..", or resolves outside root.
std::optional<std::string> AssetFile(const std::string& root, std::string_view path,
                                     std::string_view extension);

}  // namespace engine
