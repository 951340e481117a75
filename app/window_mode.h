#pragma once
// Plain `pinfall`: the game in a window, from the logo through the home screen into the levels.
#include <functional>
#include <memory>
#include <string>

#include "commands.h"

namespace engine {
class Backend;
class Runtime;
}  // namespace engine

struct WindowRun {
    bool debug = false;               // the test menu, and keys that move between levels
    std::string screenshot;           // saved after the last frame when set
    long frames = 0;                  // 0: until the window is closed
    double seconds = 0;               // game seconds after which the window closes; 0: no such limit
    std::function<bool()> keepGoing;  // asked before each frame; false ends the run (a quit key)
};

int RunWindow(const AppContext& app, const WindowRun& run);

// Opens the game window; without a display prints the one line saying so and returns nullptr.
std::unique_ptr<engine::Backend> OpenWindow(const AppContext& app);
// Plays frames until the window closes, or exactly `run.frames` steady 60 Hz frames, or until
// `run.seconds` of game time have been stepped, whichever comes first, feeding the
// pointer to the runtime and calling `frame` with each frame's time; then saves the screenshot
// when one is asked for and quits the runtime. Returns the exit code.
int RunFrames(const AppContext& app, engine::Backend& backend, engine::Runtime& runtime, const WindowRun& run,
              const std::function<void(float)>& frame);
