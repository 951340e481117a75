#pragma once
// What is wrong with an asset file, kept apart so a tool can sort or reword faults without
// picking a log line to pieces.
#include <string>
#include <vector>

namespace engine {

struct AssetFault {
    std::string file;      // "Prefabs/Test/Pin.json", or the name a caller gave its text
    std::string jsonPath;  // "components[0].speed", "(root)"; empty when the file as a whole is at fault
    std::string what;

    // "file: jsonPath: what", or "file: what": the text the asset log has always given.
    std::string Line() const { return file + (jsonPath.empty() ? "" : ": " + jsonPath) + ": " + what; }
    bool operator==(const AssetFault&) const = default;
};

using AssetFaults = std::vector<AssetFault>;

}  // namespace engine
