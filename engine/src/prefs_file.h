#pragma once
// The preference file on disk: read only when it is a regular file of sane size, replaced only
// by a complete new file, and moved out of the way (never deleted) when it cannot be used.
#include <cstddef>
#include <string>

namespace engine {

class PrefsFile {
public:
    enum class Status { Missing, Unreadable, TooBig, Ok };
    struct Read {
        Status status = Status::Missing;
        std::string text;    // Ok
        std::string reason;  // Unreadable, TooBig
    };

    // Never opens anything but a regular file, and never blocks: a named pipe or a device in the
    // file's place is Unreadable, as is a file the run may not read.
    static Read ReadFile(const std::string& path, size_t limit);

    // Writes text under a name no other writer uses, flushes it to disk, then renames it over
    // path: a kill at any moment leaves either the old file or the new one.
    static bool Replace(const std::string& path, const std::string& text, std::string& error);
    // Makes `copy` hold what `path` holds now (its bytes are `text`), replacing any older copy.
    static bool KeepCopy(const std::string& path, const std::string& copy, const std::string& text,
                         std::string& error);
    // Renames path to a new "<path>.corrupt-<time>[-n]" and returns that name; empty on failure.
    static std::string MoveAside(const std::string& path, std::string& error);
    // Temporary files of writers that were killed mid-save. Only call while holding the folder's
    // lock, when no live writer can own one.
    static void RemoveStaleTemporaries(const std::string& path);
    static bool EnsureFolder(const std::string& path, std::string& error);
};

}  // namespace engine
