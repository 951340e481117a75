// pinfall check-levels [FILE|DIR]: every level file read as a template (never placed) and held to
// the level rules; one line per fault on stdout, a count on stderr.
//
// Exit status: 0 no faults, 1 faults found, 2 a mistake on the command line.
#include <CLI/App.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "commands.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "level_check.h"
#include "option_checks.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kName = "check-levels";

int RunCheckLevels(const AppContext& app, std::string target) {
    if (target.empty()) target = (fs::path(app.assetsDir) / "Levels").string();

    std::error_code ec;
    std::vector<std::string> files;
    if (fs::is_directory(target, ec)) {
        // Anything named like a level is checked, so a folder or a pipe among them is named
        // rather than passed over.
        for (const auto& entry : fs::directory_iterator(target, ec))
            if (entry.path().extension() == ".json") files.push_back(entry.path().string());
        std::sort(files.begin(), files.end());
    } else if (fs::exists(target, ec)) {
        files.push_back(target);
    } else {
        return UsageError(app, kName, "no file or folder '" + target + "'");
    }

    Session session(app.RunOptions());
    engine::Runtime& runtime = session.Runtime();
    // The template loader logs each fault too; here the report below is the whole story.
    engine::Log::SetConsoleEnabled(false);

    size_t faults = 0;
    for (const std::string& file : files)
        for (const LevelFault& f : CheckLevelFile(runtime, file)) {
            std::printf("%s\n", f.Line().c_str());
            ++faults;
        }
    std::fflush(stdout);
    std::fprintf(stderr, "pinfall: check-levels: %zu level file%s, %zu fault%s\n", files.size(),
                 files.size() == 1 ? "" : "s", faults, faults == 1 ? "" : "s");
    return faults ? 1 : 0;
}

CommandRun DefineCheckLevels(CLI::App& command) {
    auto target = std::make_shared<std::string>();
    command
        .add_option("FILE|DIR", *target, "a level file, or a folder of them (default: the shipped levels)")
        ->type_name("")
        ->check(option_checks::NonEmpty());
    command.footer(
        "One line per fault on stdout, each naming its file, and a count on stderr.\n"
        "\n"
        "Exit status: 0 no faults, 1 faults found, 2 a mistake on the command line.");
    return [target](const AppContext& app) { return RunCheckLevels(app, *target); };
}

const CommandRegistration registerCheckLevels{
    {kName, "check level files (default: every shipped level) and list each fault", DefineCheckLevels}};

}  // namespace
