/*
 * Resolves an asset path to a file name under the root, refusing bad paths by their text first and
 * then by where they lead once symbolic links are resolved; the file itself need not exist.
 */
#include "asset_path.h"

#include <algorithm>
#include <filesystem>

namespace engine {

namespace fs = std::filesystem;

namespace {
// Longer than any file name a system takes: refused before the file system is asked.
constexpr size_t kMaxAssetPath = 1024;
}  // namespace

std::optional<std::string> AssetFile(const std::string& root, std::string_view path,
                                     std::string_view extension) {
    if (path.empty() || root.empty() || path.size() > kMaxAssetPath) return std::nullopt;
    if (path.find('\0') != std::string_view::npos) return std::nullopt;
    fs::path rel(std::string(path) + std::string(extension));
    if (rel.is_absolute() || rel.has_root_name()) return std::nullopt;
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    std::error_code ec;
    fs::path base = fs::weakly_canonical(fs::path(root), ec);
    if (ec) return std::nullopt;
    fs::path full = fs::weakly_canonical(base / rel, ec);
    if (ec) return std::nullopt;
    // Compares whole path components: a string prefix test would take /data/assets2 to be inside
    // /data/assets.
    auto [b, f] = std::mismatch(base.begin(), base.end(), full.begin(), full.end());
    if (b != base.end()) return std::nullopt;
    return full.string();
}

}  // namespace engine
