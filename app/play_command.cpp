// pinfall play: one level, either headless with a tap script (the outcome, the events and a hash
// of every body's final state as one JSON object on stdout) or in the window under the mouse.
//
//     pinfall play --headless --level N [--script FILE] [--seconds S] [--seed K]
//     pinfall play --level N [--script FILE] [--seed K] [--screenshot FILE --frames N]
//
// Exit status: 0 played, 1 the window or the screenshot failed, 2 a bad command line, script or level.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "commands.h"
#include "engine/asset_fault.h"
#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "engine/sdl_backend.h"
#include "game_components.h"
#include "level_player.h"
#include "window_mode.h"

namespace {

constexpr float kMaxSeconds = 3600;

struct PlayArgs {
    bool headless = false;
    int level = 0;
    std::string script;
    float seconds = 20;
    uint64_t seed = 1;
    std::string screenshot;
    long frames = 0;
};

int Fail(const std::string& message) {
    // Names from files arrive escaped already; this keeps anything else to one line too.
    std::fprintf(stderr, "pinfall: play: %s\n", engine::EscapeControls(message).c_str());
    return 2;
}

bool ParseWhole(const std::string& text, long min, long max, long& out) {
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0 || v < min || v > max) return false;
    out = v;
    return true;
}

// "" when the arguments make sense, else the one line saying why not.
std::string ParseArgs(const std::vector<std::string>& args, PlayArgs& out) {
    bool haveLevel = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        bool inlineValue = false;
        if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        if (name == "--headless") {
            if (inlineValue) return "--headless takes no value";
            out.headless = true;
            continue;
        }
        if (name != "--level" && name != "--script" && name != "--seconds" && name != "--seed" &&
            name != "--screenshot" && name != "--frames")
            return "unknown option '" + name + "'";
        if (!inlineValue) {
            if (i + 1 >= args.size()) return name + " needs a value";
            value = args[++i];
        }
        if (value.empty()) return name + " needs a value";
        long n = 0;
        if (name == "--level") {
            if (!ParseWhole(value, 1, 1'000'000, n))
                return "--level needs a level number from 1, got '" + value + "'";
            out.level = int(n);
            haveLevel = true;
        } else if (name == "--script") {
            out.script = value;
        } else if (name == "--seconds") {
            errno = 0;
            char* end = nullptr;
            double s = std::strtod(value.c_str(), &end);
            if (*end != '\0' || errno != 0 || !std::isfinite(s) || s <= 0 || s > kMaxSeconds)
                return "--seconds needs game seconds above 0 (at most 3600), got '" + value + "'";
            out.seconds = float(s);
        } else if (name == "--seed") {
            errno = 0;
            char* end = nullptr;
            unsigned long long s = std::strtoull(value.c_str(), &end, 10);
            if (*end != '\0' || errno != 0 || value[0] == '-')
                return "--seed needs a whole number, got '" + value + "'";
            out.seed = s;
        } else if (name == "--screenshot") {
            out.screenshot = value;
        } else if (!ParseWhole(value, 1, 10'000'000, out.frames)) {
            return "--frames needs a whole number above 0, got '" + value + "'";
        }
    }
    if (!haveLevel) return "--level N is needed (the level's number, from 1)";
    if (out.headless && (!out.screenshot.empty() || out.frames > 0))
        return "--screenshot and --frames are for the window, not --headless";
    return {};
}

// Reads and checks the script; "" when fine.
std::string LoadScript(const std::string& path, std::vector<PlayStep>& steps) {
    if (path.empty()) return {};
    std::string error;
    if (!ReadPlayScript(path, steps, &error)) return error;
    return {};
}

engine::RuntimeOptions Options(const AppContext& app, const PlayArgs& a, engine::Clock* clock) {
    engine::RuntimeOptions o;
    o.assetsRoot = app.assetsDir;
    o.appId = app.appId;
    o.seed = a.seed;
    // Preferences stay in memory: a played level never touches the player's own profile.
    o.clock = clock;
    return o;
}

// Places the level and the script; "" when both are fine. The loader's own log lines are held
// back so that a bad level is the one line the caller prints.
std::string Prepare(LevelPlayer& player, const PlayArgs& a, std::vector<PlayStep> steps) {
    engine::Log::SetConsoleEnabled(false);
    std::string error;
    bool ok = player.Load(a.level, &error) && player.SetScript(std::move(steps), &error);
    engine::Log::SetConsoleEnabled(true);
    return ok ? std::string{} : error;
}

int PlayHeadless(const AppContext& app, const PlayArgs& a, std::vector<PlayStep> steps) {
    engine::ManualClock clock;
    engine::Runtime runtime(Options(app, a, &clock));
    RegisterGameComponents(runtime.Registry());
    LevelPlayer player(runtime);
    if (std::string error = Prepare(player, a, std::move(steps)); !error.empty()) return Fail(error);
    PlayResult result = player.Play(a.seconds);
    std::printf("%s\n", result.ToJson().c_str());
    std::fflush(stdout);
    engine::Log::SetConsoleEnabled(false);
    runtime.Quit();
    return 0;
}

// Where the characters will stand once they exist: a faint figure and a label, drawn over the
// level so a picture shows the whole puzzle.
class SpotMarker final : public engine::Component, public engine::Drawable {
    ENGINE_COMPONENT(SpotMarker)
public:
    SpotMarker(std::string label, engine::Color color) : label(std::move(label)), color(color) {}
    bool Draws() const override { return true; }
    int SortingOrder() const override { return 50; }
    void Draw(engine::Renderer& r) override {
        engine::Vec2 feet = GetTransform().Position().XY();
        engine::Color body{color.r, color.g, color.b, 0.55f};
        r.FillRect(feet + engine::Vec2{0, 0.55f}, {0.7f, 1.1f}, 0, body);
        r.FillCircle(feet + engine::Vec2{0, 1.4f}, 0.3f, body);
        r.Text(label, feet + engine::Vec2{0, 2.05f}, 0.38f, engine::Color::White());
    }

private:
    std::string label;
    engine::Color color;
};

void MarkSpots(engine::GameObject& root) {
    engine::ForEachDescendant(root, [](engine::GameObject& g) {
        const std::string& n = g.Name();
        if (n.rfind("HeroSpot", 0) == 0)
            g.AddComponent<SpotMarker>("Hero", engine::Color::Rgb(70, 130, 230));
        else if (n.rfind("PrincessSpot", 0) == 0)
            g.AddComponent<SpotMarker>("Princess", engine::Color::Rgb(236, 120, 190));
        else if (n.rfind("GoblinSpot", 0) == 0)
            g.AddComponent<SpotMarker>("Goblin", engine::Color::Rgb(90, 170, 70));
    });
}

int PlayInWindow(const AppContext& app, const PlayArgs& a, std::vector<PlayStep> steps) {
    auto backend = OpenWindow(app);
    if (!backend) return 1;
    engine::ManualClock clock;
    engine::RuntimeOptions options = Options(app, a, &clock);
    options.backend = backend.get();
    engine::Runtime runtime(options);
    RegisterGameComponents(runtime.Registry());
    LevelPlayer player(runtime);
    if (std::string error = Prepare(player, a, std::move(steps)); !error.empty()) return Fail(error);
    if (engine::GameObject* root = player.LevelRoot()) MarkSpots(*root);

    WindowRun run;
    run.screenshot = a.screenshot;
    run.frames = a.frames > 0 ? a.frames : (a.screenshot.empty() ? 0 : 120);
    return RunFrames(app, *backend, runtime, run, [&](float dt) { player.Frame(dt); });
}

int RunPlay(const AppContext& app, const std::vector<std::string>& args) {
    PlayArgs a;
    if (std::string error = ParseArgs(args, a); !error.empty()) return Fail(error);
    std::vector<PlayStep> steps;
    if (std::string error = LoadScript(a.script, steps); !error.empty()) return Fail(error);
    return a.headless ? PlayHeadless(app, a, std::move(steps)) : PlayInWindow(app, a, std::move(steps));
}

const CommandRegistration registerPlay{
    {"play", "play a level, headless with a tap script or in the window", RunPlay}};

}  // namespace
