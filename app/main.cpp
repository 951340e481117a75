// pinfall: the game in a window, and subcommands for scripted play and checks.
#include <CLI/App.hpp>
#include <CLI/Config.hpp>
#include <CLI/Formatter.hpp>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "command_line.h"
#include "commands.h"
#include "option_checks.h"
#include "paths.h"
#include "window_mode.h"

namespace {

// Shown by --help, so it has to keep step with the variables the program reads and the codes it
// returns.
constexpr const char* kFooter =
    "Environment:\n"
    "  PINFALL_FONT       the TrueType font for text (default: DejaVu Sans)\n"
    "  PINFALL_APP_ID     replaces the application identifier\n"
    "  PINFALL_ANALYTICS  1 appends analytics reports to analytics.jsonl in the data folder\n"
    "  SDL_VIDEODRIVER, SDL_RENDER_DRIVER, SDL_AUDIODRIVER  choose SDL's drivers\n"
    "\n"
    "Exit status: 0 success, 1 failure, 2 a mistake on the command line.";

}  // namespace

// Declares the program's options and a parser for each registered command, parses once, then runs
// the chosen command or, with none, the window. The exit code is whatever that run returns.
int main(int argc, char** argv) {
    AppContext app;
    app.version = PINFALL_VERSION;
    const char* idOverride = std::getenv("PINFALL_APP_ID");
    // A variable that is set but empty counts as not set.
    app.appId = idOverride && *idOverride ? idOverride : PINFALL_APP_ID;

    CLI::App root("Pinfall Knight, a physics puzzle game. Without a command it opens the game window.",
                  app.program);
    // CLI11 copies the formatter, footer and help flag into a subcommand when it is added, so they
    // are set before the loop over the commands.
    root.formatter(HelpFormatter());
    root.footer(kFooter);
    root.set_help_flag("-h,--help", "show this help and exit")->disable_flag_override();
    root.set_version_flag("--version", "pinfall " + app.version + " (" + app.appId + ")",
                          "show the version and exit")
        ->disable_flag_override();
    // At most one command; none at all means the window.
    root.require_subcommand(0, 1);

    // The parser writes into these through references, so they must outlive the call to parse.
    std::string data, assets;
    WindowRun window;
    root.add_option("--data-dir", data,
                    "where progress and settings are saved\n"
                    "(default: $XDG_DATA_HOME/pinfall or ~/.local/share/pinfall)")
        ->option_text("DIR")
        ->check(option_checks::NonEmpty());
    root.add_option("--assets", assets,
                    "the game's data files (default: the installed ones,\n"
                    "else the source tree's)")
        ->option_text("DIR")
        ->check(option_checks::Folder("assets folder"));
    // The option pointers are kept to ask later whether each was given, which the values alone
    // don't tell.
    CLI::Option* screenshot =
        root.add_option("--screenshot", window.screenshot,
                        "save the window's picture after the last frame\n(.png or .bmp)")
            ->option_text("FILE")
            ->check(option_checks::NonEmpty());
    CLI::Option* frames =
        root.add_option("--frames", window.frames, "render N frames at a steady 60 Hz, then exit")
            ->option_text("N")
            ->check(option_checks::WholeNumber(1, 10'000'000));
    CLI::Option* debug = root.add_flag("--debug", window.debug,
                                       "open the test menu in the window, and let R, N and P\n"
                                       "replay the level, go to the next and the previous one")
                             ->disable_flag_override();

    // Pairs each parser with its run, since which command was chosen is known only after parsing.
    std::vector<std::pair<CLI::App*, CommandRun>> commands;
    for (const Command& c : Commands()) {
        CLI::App* sub = root.add_subcommand(c.name, c.help);
        sub->group("Commands");
        // This setting is not copied along with the help flag, so it is made again for each
        // command; a value such as --help=x is then a mistake.
        sub->get_help_ptr()->disable_flag_override();
        commands.emplace_back(sub, c.define(*sub));
    }

    std::vector<std::string> args = ArgumentsForParser(argc, argv);
    std::reverse(args.begin(), args.end());  // the parser takes them last first
    // The help and version exceptions derive from ParseError, so their handlers must stand before
    // the general one or both requests would end as usage errors.
    try {
        root.parse(args);
    } catch (const CLI::CallForHelp&) {
        // The help of the command being read when --help came, else the program's.
        std::fputs(root.help().c_str(), stdout);
        return 0;
    } catch (const CLI::CallForVersion& e) {
        std::printf("%s\n", e.what());
        return 0;
    } catch (const CLI::ParseError& e) {
        // The parser checks values before it looks for --help; a player asking for help after a
        // wrong value still gets the help, as from the usual tools.
        if (AsksForHelp(argc, argv)) {
            std::fputs(root.help().c_str(), stdout);
            return 0;
        }
        const Mistake mistake = Explain(root, e);
        return UsageError(app, mistake.command, mistake.message);
    }

    // Defaults are looked up only when the option was not given; NonEmpty and Folder refuse an
    // empty value, so empty here means absent.
    app.dataDir = data.empty() ? DefaultDataDir() : data;
    app.assetsDir = assets.empty() ? DefaultAssetsDir() : assets;

    for (auto& [sub, run] : commands) {
        if (!sub->parsed()) continue;
        // The root parser accepts these before a command, so "pinfall --frames 10 check-levels"
        // parses and is turned down here with status 2.
        if (screenshot->count() || frames->count() || debug->count())
            return UsageError(
                app, "",
                std::string("--screenshot, --frames and --debug are for the window, not for '") +
                    sub->get_name() + "'");
        return run(app);
    }
    // A picture needs frames to show; two seconds lets the opening moves settle.
    if (!window.screenshot.empty() && window.frames == 0) window.frames = 120;
    return RunWindow(app, window);
}
