#pragma once
// An exclusive lock on a lock file, held for as long as the object lives. Two runs (or two
// stores in one run) saving into the same folder take turns instead of writing over each other.
// The kernel drops the lock when its holder dies, so a killed run never leaves the folder locked.
#include <string>

namespace engine {

class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Waits at most timeoutSeconds for a holder to finish. False (and the reason) when the lock
    // file cannot be opened or the wait ran out.
    bool Acquire(const std::string& lockPath, double timeoutSeconds, std::string& error);
    bool Held() const { return fd >= 0; }

private:
    int fd = -1;
};

}  // namespace engine
