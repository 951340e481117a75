#include "window_mode.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/runtime.h"
#include "engine/sdl_backend.h"
#include "engine/templates.h"
#include "quick_play.h"
#include "session.h"

namespace {
constexpr double kFrameSeconds = 1.0 / 60;
// A longer stall (a dragged window, a debugger) is taken as one slow frame, not a jump in time.
constexpr double kMaxFrameSeconds = 0.1;
constexpr int kLogoSceneIndex = 0;
constexpr const char* kTestMenu = "Prefabs/UI/TestMenu/TestMenu";
}  // namespace

std::unique_ptr<engine::Backend> OpenWindow(const AppContext& app) {
    std::string error;
    auto backend = engine::MakeSdlBackend(engine::WindowOptions{}, &error);
    if (!backend)
        std::fprintf(
            stderr,
            "%s: no display found (set DISPLAY or run under xvfb-run); headless play: %s play --headless "
            "--level N\n",
            app.program.c_str(), app.program.c_str());
    return backend;
}

int RunFrames(const AppContext& app, engine::Backend& backend, engine::Runtime& runtime, const WindowRun& run,
              const std::function<void(float)>& frame) {
    // A run with a frame count is for pictures and tests: fixed frame times make it repeatable.
    const bool scripted = run.frames > 0;
    // Counted in fixed steps, as headless play counts them, so S seconds are the same steps in both.
    const engine::Time& time = runtime.GetTime();
    const long steps = run.seconds > 0 ? std::lround(run.seconds / time.fixedDeltaTime) : 0;
    auto stepsDone = [&] { return steps > 0 && std::lround(time.fixedTime / time.fixedDeltaTime) >= steps; };
    double last = backend.Seconds();
    engine::InputEvents events;
    for (long f = 0; (!scripted || f < run.frames) && !stepsDone() && (!run.keepGoing || run.keepGoing());
         ++f) {
        events.Clear();
        if (!backend.PollEvents(events)) break;
        runtime.GetInput().Push(events);
        double now = backend.Seconds();
        double dt = scripted ? kFrameSeconds : std::clamp(now - last, 0.0, kMaxFrameSeconds);
        last = now;
        frame(float(dt));
        if (!scripted) backend.Sleep(kFrameSeconds - (backend.Seconds() - now));
    }

    int code = 0;
    if (!run.screenshot.empty()) {
        if (backend.Screenshot(run.screenshot)) {
            engine::Log::Info("[App] screenshot saved to " + run.screenshot);
        } else {
            std::fprintf(stderr, "%s: cannot save the screenshot to %s\n", app.program.c_str(),
                         run.screenshot.c_str());
            code = 1;
        }
    }
    runtime.Quit();
    return code;
}

int RunWindow(const AppContext& app, const WindowRun& run) {
    auto backend = OpenWindow(app);
    if (!backend) return 1;

    SessionOptions options = app.RunOptions();
    // Progress is kept in memory when the data folder cannot be made, rather than not playing.
    if (app.EnsureDataDir()) options.dataDir = app.dataDir;
    options.seed = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    options.backend = backend.get();
    Session session(options);
    engine::Runtime& runtime = session.Runtime();
    // The logo first; it hands over to the game scene, which boots and opens the home screen.
    if (!runtime.LoadSceneNow(kLogoSceneIndex) || !runtime.Templates().Exists(Session::GameScene)) {
        std::fprintf(stderr, "%s: the game's data did not load from %s\n", app.program.c_str(),
                     app.assetsDir.c_str());
        return 1;
    }

    bool quitAsked = false;
    engine::GameObject* keys = runtime.CreateObject("QuickPlay");
    runtime.DontDestroyOnLoad(keys);
    keys->AddComponent<QuickPlay>([&quitAsked] { quitAsked = true; }, run.debug);
    if (run.debug) {
        if (engine::GameObject* menu = runtime.InstantiateTemplate(kTestMenu))
            runtime.DontDestroyOnLoad(menu);
    }

    WindowRun played = run;
    played.keepGoing = [&quitAsked] { return !quitAsked; };
    int code = RunFrames(app, *backend, runtime, played, [&](float dt) { runtime.Frame(dt); });
    // The shutdown save ran as the run quit; a profile left unsaved is a failure the player hears of.
    if (!options.dataDir.empty() && runtime.GetPrefs().Dirty()) {
        std::fprintf(stderr, "%s: cannot save the profile in %s\n", app.program.c_str(), app.dataDir.c_str());
        code = 1;
    }
    return code;
}
