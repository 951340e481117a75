#pragma once
// Plain `pinfall`: the game in a window.
#include <string>

#include "commands.h"

struct WindowRun {
    std::string screenshot;  // saved after the last frame when set
    long frames = 0;         // 0: until the window is closed
};

int RunWindow(const AppContext& app, const WindowRun& run);
