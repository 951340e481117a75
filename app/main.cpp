// pinfall: the game in a window, and subcommands for scripted play and checks.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "commands.h"
#include "paths.h"
#include "window_mode.h"

namespace {

void PrintUsage(std::FILE* out) {
    std::fprintf(out,
                 "Usage: pinfall [OPTIONS] [COMMAND [ARGS...]]\n"
                 "\n"
                 "Pinfall Knight, a physics puzzle game. Without a command it opens the game window.\n"
                 "\n"
                 "Options:\n"
                 "  -h, --help             show this help and exit\n"
                 "      --version          show the version and exit\n"
                 "      --data-dir DIR     where progress and settings are saved\n"
                 "                         (default: $XDG_DATA_HOME/pinfall or ~/.local/share/pinfall)\n"
                 "      --assets DIR       the game's data files (default: the installed ones, else the\n"
                 "                         source tree's)\n"
                 "      --screenshot FILE  save the window's picture after the last frame (.png or .bmp)\n"
                 "      --frames N         render N frames at a steady 60 Hz, then exit\n"
                 "\n"
                 "Commands:\n");
    std::vector<Command> listed = Commands();
    for (const Command& r : ReservedCommands())
        if (!FindCommand(r.name)) listed.push_back(r);
    for (const Command& c : listed)
        std::fprintf(out, "  %-20s %s%s\n", c.name, c.help, c.run ? "" : " (not available yet)");
    std::fprintf(out,
                 "\n"
                 "Environment:\n"
                 "  PINFALL_FONT       the TrueType font for text (default: DejaVu Sans)\n"
                 "  PINFALL_APP_ID     replaces the application identifier\n"
                 "  PINFALL_ANALYTICS  1 appends analytics reports to analytics.jsonl in the data folder\n"
                 "  SDL_VIDEODRIVER, SDL_RENDER_DRIVER, SDL_AUDIODRIVER  choose SDL's drivers\n"
                 "\n"
                 "Exit status: 0 success, 1 failure, 2 a mistake on the command line.\n");
}

int UsageError(const std::string& message) {
    std::fprintf(stderr, "pinfall: %s (see pinfall --help)\n", message.c_str());
    return 2;
}

bool ParseFrames(const std::string& text, long& out) {
    char* end = nullptr;
    long n = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || n <= 0 || n > 10'000'000) return false;
    out = n;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    AppContext app;
    app.version = PINFALL_VERSION;
    const char* idOverride = std::getenv("PINFALL_APP_ID");
    app.appId = idOverride && *idOverride ? idOverride : PINFALL_APP_ID;

    WindowRun window;
    bool windowOnlyOption = false;
    std::string assets, data;
    int i = 1;
    for (; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--") {
            ++i;
            break;
        }
        if (arg.size() < 2 || arg[0] != '-') break;  // the command
        std::string name = arg, value;
        bool inlineValue = false;
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            inlineValue = true;
        }
        if (name == "-h" || name == "--help" || name == "--version") {
            if (inlineValue) return UsageError("option '" + name + "' takes no value");
            if (name == "--version")
                std::printf("pinfall %s (%s)\n", app.version.c_str(), app.appId.c_str());
            else
                PrintUsage(stdout);
            return 0;
        }
        if (name != "--data-dir" && name != "--assets" && name != "--screenshot" && name != "--frames")
            return UsageError("unknown option '" + name + "'");
        if (!inlineValue) {
            if (i + 1 >= argc) return UsageError("option '" + name + "' needs a value");
            value = argv[++i];
        }
        if (value.empty()) return UsageError("option '" + name + "' needs a value");
        if (name == "--data-dir") {
            data = value;
        } else if (name == "--assets") {
            assets = value;
        } else if (name == "--screenshot") {
            window.screenshot = value;
            windowOnlyOption = true;
        } else {
            if (!ParseFrames(value, window.frames))
                return UsageError("--frames needs a whole number above 0");
            windowOnlyOption = true;
        }
    }

    app.dataDir = data.empty() ? DefaultDataDir() : data;
    app.assetsDir = assets.empty() ? DefaultAssetsDir() : assets;
    if (std::error_code ec; !assets.empty() && !std::filesystem::is_directory(assets, ec))
        return UsageError("no assets folder at '" + assets + "'");

    if (i < argc) {
        std::string name = argv[i];
        if (windowOnlyOption)
            return UsageError("--screenshot and --frames are for the window, not for '" + name + "'");
        std::vector<std::string> args(argv + i + 1, argv + argc);
        if (const Command* c = FindCommand(name)) return c->run(app, args);
        for (const Command& r : ReservedCommands())
            if (name == r.name) {
                std::fprintf(stderr, "pinfall: '%s' is not available yet\n", name.c_str());
                return 2;
            }
        return UsageError("unknown command '" + name + "'");
    }
    // A picture needs frames to show; two seconds lets the opening moves settle.
    if (!window.screenshot.empty() && window.frames == 0) window.frames = 120;
    return RunWindow(app, window);
}
