#pragma once
// What is wrong with an asset file, kept apart so a tool can sort or reword faults without
// picking a log line to pieces.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AssetFault {
    std::string file;      // "Prefabs/Test/Pin.json", or the name a caller gave its text
    std::string jsonPath;  // "components[0].speed", "(root)"; empty when the file as a whole is at fault
    std::string what;

    // "file: jsonPath: what", or "file: what": the text the asset log has always given. Always one
    // line: a control character that slipped into any part is shown escaped.
    std::string Line() const;
    bool operator==(const AssetFault&) const = default;
};

using AssetFaults = std::vector<AssetFault>;

// Text taken from a file (a name, a key, a path) as a message shows it: backslashes, control
// characters and bytes that are not UTF-8 escaped (\\, \n, \0, \x1b …), and cut after maxChars
// characters with "…". A name can then never forge a line of its own or hide the rest of one.
std::string Printable(std::string_view text, size_t maxChars = 80);
// The same, between double quotes.
std::string Quoted(std::string_view text, size_t maxChars = 80);
// Only control characters escaped, nothing cut: for a whole line made of parts already shown.
std::string EscapeControls(std::string_view text);

}  // namespace engine
