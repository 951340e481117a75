// pinfall check-levels [FILE|DIR]: every level file read as a template (never placed) and held to
// the level rules; one line per fault on stdout, a count on stderr.
//
// Exit status: 0 no faults, 1 faults found, 2 a mistake on the command line.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "commands.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "game_components.h"
#include "level_check.h"

namespace fs = std::filesystem;

namespace {

int Usage(const std::string& message) {
    std::fprintf(stderr, "pinfall: check-levels: %s (usage: pinfall check-levels [FILE|DIR])\n",
                 message.c_str());
    return 2;
}

int RunCheckLevels(const AppContext& app, const std::vector<std::string>& args) {
    std::string target;
    for (const std::string& a : args) {
        if (a.size() > 1 && a[0] == '-') return Usage("unknown option '" + a + "'");
        if (!target.empty()) return Usage("one file or folder at a time");
        target = a;
    }
    const bool defaultFolder = target.empty();
    if (defaultFolder) target = (fs::path(app.assetsDir) / "Levels").string();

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
        return Usage("no file or folder '" + target + "'");
    }

    engine::RuntimeOptions options;
    options.assetsRoot = app.assetsDir;
    options.appId = app.appId;
    engine::Runtime runtime(options);
    RegisterGameComponents(runtime.Registry());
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

const CommandRegistration registerCheckLevels{
    {"check-levels", "check level files (default: every shipped level) and list each fault", RunCheckLevels}};

}  // namespace
