/*
 * Finds the default folders from the environment and the running program's own place on disk, and
 * counts levels by probing for their files.
 */
#include "paths.h"

#include <cstdlib>
#include <filesystem>

#include "level/resources_data.h"

namespace fs = std::filesystem;

std::string DefaultDataDir() {
    // XDG base directory rules: a relative value is to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return (fs::path(xdg) / "pinfall").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "pinfall").string();
    return {};
}

std::string DefaultAssetsDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path dir = exe.parent_path();
        // For a program in /opt/g/bin this tries /opt/g/assets, then /opt/g/share/pinfall/assets;
        // a folder counts only if it holds Prefabs.
        for (fs::path candidate : {dir / ".." / "assets", dir / ".." / "share" / "pinfall" / "assets"})
            if (fs::is_directory(candidate / "Prefabs", ec))
                return fs::weakly_canonical(candidate, ec).string();
    }
    return PINFALL_ASSETS_DIR;
}

int ShippedLevels(const std::string& assetsDir) {
    std::error_code ec;
    // Both the count and the next index to probe, so with the third file missing the result is 2
    // whatever follows.
    int n = 0;
    while (fs::is_regular_file(fs::path(assetsDir) / (ResourcesData::LevelPath(n) + ".json"), ec)) ++n;
    return n;
}
