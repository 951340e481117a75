#pragma once
// Holds back what libraries under SDL write to stderr while it lives. Probing for a sound card
// or a display, ALSA and Wayland print screenfuls of their own errors; the backend says the one
// thing that matters itself.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace engine::sdl {

class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved = dup(STDERR_FILENO);
        int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved >= 0) {
            dup2(saved, STDERR_FILENO);
            close(saved);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved = -1;
};

}  // namespace engine::sdl
