#pragma once
// Reading a data file whole, with limits, so that no path a player or a modder hands the game can
// stall or swamp it: a named pipe never blocks, a device is never read, and nothing larger than
// the caller allows is taken in.
#include <cstddef>
#include <optional>
#include <string>

namespace engine {

// The most a level or template file may hold; the shipped ones are a few kilobytes.
inline constexpr size_t kMaxTemplateBytes = size_t(4) << 20;
// A tap script is a handful of steps.
inline constexpr size_t kMaxScriptBytes = size_t(1) << 20;

struct FileReadError {
    enum class Kind {
        Missing,     // nothing at that path
        NotAFile,    // a folder, a pipe, a device, a socket
        TooLarge,    // more than the caller allows
        Unreadable,  // there, but the system would not give it (permissions, I/O)
    };
    Kind kind = Kind::Missing;
    std::string what;  // "is a folder, not a file", "is larger than 4 MB" …: follows the file's name
};

// The whole text of a regular file of at most maxBytes; nullopt with the reason otherwise.
std::optional<std::string> ReadTextFile(const std::string& path, size_t maxBytes,
                                        FileReadError* error = nullptr);

// "4 MB", "512 KB", "100 bytes": a limit as a message gives it.
std::string DescribeBytes(size_t bytes);

}  // namespace engine
