/*
 * Takes an exclusive flock by trying again with growing pauses until it succeeds, fails or runs
 * out of time. The descriptor is stored only on success, and closing it in the destructor releases
 * the lock.
 */
#include "folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace engine {

FolderLock::~FolderLock() {
    if (fd >= 0) ::close(fd);
}

bool FolderLock::Acquire(const std::string& lockPath, double timeoutSeconds, std::string& error) {
    if (fd >= 0) return true;
    // O_CLOEXEC keeps programs started by this process from inheriting the descriptor, which would
    // hold the lock after it is closed here.
    int f = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    if (f < 0) {
        error = std::string("cannot open ") + lockPath + ": " + std::strerror(errno);
        return false;
    }
    // Polled rather than blocking, so a holder that hangs (stopped in a debugger, a dead disk)
    // costs one failed save instead of a frozen game.
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double>(timeoutSeconds);
    auto pause = std::chrono::microseconds(200);
    for (;;) {
        if (::flock(f, LOCK_EX | LOCK_NB) == 0) {
            fd = f;
            return true;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            error = std::string("cannot lock ") + lockPath + ": " + std::strerror(errno);
            break;
        }
        // Checked after an attempt, so a timeout of 0 still tries once.
        if (Clock::now() >= deadline) {
            error = "another run kept " + lockPath + " locked";
            break;
        }
        std::this_thread::sleep_for(pause);
        // Pauses go 200, 400, 800 microseconds and so on, up to 20 milliseconds.
        pause = std::min(pause * 2, std::chrono::microseconds(20'000));
    }
    ::close(f);
    return false;
}

}  // namespace engine
