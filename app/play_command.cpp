// pinfall play: one level, either headless with a tap script (the outcome, the events and a hash
// of every body's final state as one JSON object on stdout) or in the window under the mouse.
//
//     pinfall play --headless --level N [--script FILE] [--seconds S] [--seed K]
//     pinfall play --level N [--script FILE] [--seconds S] [--seed K] [--screenshot FILE --frames N]
//
// Exit status: 0 played, 1 the window or the screenshot failed, 2 a bad command line, script or level.
#include <CLI/App.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commands.h"
#include "engine/asset_fault.h"
#include "engine/clock.h"
#include "engine/drawable.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "engine/sdl_backend.h"
#include "level_player.h"
#include "option_checks.h"
#include "paths.h"
#include "window_mode.h"

namespace fs = std::filesystem;

namespace {

constexpr double kMaxSeconds = 3600;
constexpr double kHeadlessSeconds = 20;
constexpr const char* kName = "play";

struct PlayArgs {
    bool headless = false;
    std::string level;  // digits, 1 or more; may be too long for any number type
    std::string script;
    double seconds = 0;  // 0: not given
    uint64_t seed = 1;
    std::string screenshot;
    long frames = 0;
};

int Fail(const std::string& message) {
    // Names from files arrive escaped already; this keeps anything else to one line too.
    std::fprintf(stderr, "pinfall: play: %s\n", engine::EscapeControls(message).c_str());
    return 2;
}

// The level's number once it is known to be shipped; else the line saying which are.
std::optional<int> ShippedLevel(const AppContext& app, const std::string& text, std::string& error) {
    const int shipped = ShippedLevels(app.assetsDir);
    const std::optional<uint64_t> n = ParseWhole(text);
    if (n && *n <= uint64_t(shipped)) return int(*n);
    const std::string number = n ? std::to_string(*n) : text;
    if (shipped == 0)
        error = "level " + number + " is not shipped: there are no levels in " +
                (fs::path(app.assetsDir) / "Levels").string();
    else if (shipped == 1)
        error = "level " + number + " is not shipped: only level 1 is";
    else
        error = "level " + number + " is not shipped: levels 1 to " + std::to_string(shipped) + " are";
    return std::nullopt;
}

// Reads and checks the script; "" when fine.
std::string LoadScript(const std::string& path, std::vector<PlayStep>& steps) {
    if (path.empty()) return {};
    std::string error;
    if (!ReadPlayScript(path, steps, &error)) return error;
    return {};
}

// A booted game with its managers in place. Preferences stay in memory: a played level never
// touches the player's own profile.
SessionOptions Options(const AppContext& app, const PlayArgs& a, engine::Clock* clock) {
    SessionOptions o = app.RunOptions();
    o.seed = a.seed;
    o.clock = clock;
    o.boot = true;
    return o;
}

// Boots the game quietly: what matters to this command is whether the level can be played, and
// that is the one line it prints.
std::unique_ptr<Session> Boot(const SessionOptions& options) {
    engine::Log::SetConsoleEnabled(false);
    auto session = std::make_unique<Session>(options);
    engine::Log::SetConsoleEnabled(true);
    return session;
}

// Places the level and the script; "" when both are fine. The loader's own log lines are held
// back so that a bad level is the one line the caller prints.
std::string Prepare(LevelPlayer& player, int level, std::vector<PlayStep> steps) {
    engine::Log::SetConsoleEnabled(false);
    std::string error;
    bool ok = player.Load(level, &error) && player.SetScript(std::move(steps), &error);
    engine::Log::SetConsoleEnabled(true);
    return ok ? std::string{} : error;
}

int PlayHeadless(const AppContext& app, const PlayArgs& a, int level, std::vector<PlayStep> steps) {
    // The game's progress lines are for its own console; a scripted play shows only what is wrong.
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    engine::ManualClock clock;
    std::unique_ptr<Session> session = Boot(Options(app, a, &clock));
    if (!session->Booted()) return Fail("the game scene did not load from " + app.assetsDir);
    engine::Runtime& runtime = session->Runtime();
    LevelPlayer player(runtime);
    if (std::string error = Prepare(player, level, std::move(steps)); !error.empty()) return Fail(error);
    PlayResult result = player.Play(float(a.seconds > 0 ? a.seconds : kHeadlessSeconds));
    std::printf("%s\n", result.ToJson().c_str());
    std::fflush(stdout);
    engine::Log::SetConsoleEnabled(false);
    runtime.Quit();
    return 0;
}

int PlayInWindow(const AppContext& app, const PlayArgs& a, int level, std::vector<PlayStep> steps) {
    auto backend = OpenWindow(app);
    if (!backend) return 1;
    engine::ManualClock clock;
    SessionOptions options = Options(app, a, &clock);
    options.backend = backend.get();
    std::unique_ptr<Session> session = Boot(options);
    if (!session->Booted()) return Fail("the game scene did not load from " + app.assetsDir);
    engine::Runtime& runtime = session->Runtime();
    LevelPlayer player(runtime);
    if (std::string error = Prepare(player, level, std::move(steps)); !error.empty()) return Fail(error);

    WindowRun run;
    run.screenshot = a.screenshot;
    run.seconds = a.seconds;
    // A picture needs frames to show unless the game seconds end the run; two seconds lets the
    // opening moves settle.
    run.frames = a.frames > 0 ? a.frames : (a.screenshot.empty() || a.seconds > 0 ? 0 : 120);
    return RunFrames(app, *backend, runtime, run, [&](float dt) { player.Frame(dt); });
}

int RunPlay(const AppContext& app, const PlayArgs& a) {
    if (a.headless && (!a.screenshot.empty() || a.frames > 0))
        return UsageError(app, kName, "--screenshot and --frames are for the window, not --headless");
    std::string notShipped;
    const std::optional<int> level = ShippedLevel(app, a.level, notShipped);
    if (!level) return Fail(notShipped);
    std::vector<PlayStep> steps;
    if (std::string error = LoadScript(a.script, steps); !error.empty()) return Fail(error);
    return a.headless ? PlayHeadless(app, a, *level, std::move(steps))
                      : PlayInWindow(app, a, *level, std::move(steps));
}

CommandRun DefinePlay(CLI::App& command) {
    namespace check = option_checks;
    auto a = std::make_shared<PlayArgs>();
    command.add_option("--level", a->level, "the level to play, from 1")
        ->option_text("N")
        ->required()
        ->check(check::WholeNumber(1, check::kNoLimit, "a level number"));
    command.add_flag("--headless", a->headless, "play without a window and print the outcome as JSON")
        ->disable_flag_override();
    command.add_option("--script", a->script, "the taps to play, a JSON file (below)")
        ->option_text("FILE")
        ->check(check::NonEmpty());
    command
        .add_option("--seconds", a->seconds,
                    "game seconds to play, at most 3600 (headless: 20 unless\n"
                    "given; in the window: until it is closed)")
        ->option_text("S")
        ->check(check::Seconds(kMaxSeconds));
    command.add_option("--seed", a->seed, "the seed of every random draw (default: 1)")
        ->option_text("K")
        ->check(check::WholeNumber(0, UINT64_MAX));
    command.add_option("--screenshot", a->screenshot, "in the window: save its picture after the last frame")
        ->option_text("FILE")
        ->check(check::NonEmpty());
    command.add_option("--frames", a->frames, "in the window: render N frames at a steady 60 Hz, then exit")
        ->option_text("N")
        ->check(check::WholeNumber(1, 10'000'000));
    command.footer(
        "Headless, the level is played at the fixed step with the script's taps, and the outcome, the\n"
        "events and a hash of every body's final state are printed as one JSON object; the same\n"
        "command prints the same line on every run. In the window the mouse plays.\n"
        "\n"
        "A play script is a JSON list of steps, each at a game time in seconds:\n"
        "  [{\"at\": 0.5, \"tap\": \"Pin_1\"}, {\"at\": 1.0, \"tap\": [0, 2]},\n"
        "   {\"at\": 2.0, \"swipe\": [[-1, 3], [1, 3]]}]\n"
        "A tap names an object of the level or a world point; a swipe goes from one point to another.\n"
        "\n"
        "Exit status: 0 played, 1 the window or the screenshot failed, 2 a bad command line, script or\n"
        "level.");
    return [a](const AppContext& app) { return RunPlay(app, *a); };
}

const CommandRegistration registerPlay{
    {kName, "play a level, headless with a tap script or in the window", DefinePlay}};

}  // namespace
