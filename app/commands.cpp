/*
 * Gathers the commands that static objects register into one list, which main reads to build its
 * parsers, and holds what the commands share: the usage error line, the starting session options
 * and the making of the data folder.
 */
#include "commands.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {
// A function-local list, so registrations from other files' static objects never run before it exists.
std::vector<Command>& Registry() {
    static std::vector<Command> commands;
    return commands;
}
}  // namespace

CommandRegistration::CommandRegistration(Command command) {
    Registry().push_back(command);
}

std::vector<Command> Commands() {
    std::vector<Command> out = Registry();
    // Static objects in different files are built in no fixed order, so the copy is sorted to keep
    // the help steady.
    std::sort(out.begin(), out.end(),
              [](const Command& a, const Command& b) { return std::string_view(a.name) < b.name; });
    return out;
}

// Points into the registry's own vector, so the result holds only until another command registers.
const Command* FindCommand(std::string_view name) {
    for (const Command& c : Registry())
        if (name == c.name) return &c;
    return nullptr;
}

int UsageError(const AppContext& app, std::string_view command, const std::string& message) {
    const std::string where = command.empty() ? std::string() : std::string(command) + ": ";
    const std::string help = command.empty() ? app.program : app.program + " " + std::string(command);
    std::fprintf(stderr, "%s: %s%s (see %s --help)\n", app.program.c_str(), where.c_str(), message.c_str(),
                 help.c_str());
    return 2;
}

SessionOptions AppContext::RunOptions() const {
    SessionOptions o;
    o.assetsRoot = assetsDir;
    o.appId = appId;
    return o;
}

bool AppContext::EnsureDataDir() const {
    if (dataDir.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    // The second test catches a path that exists as something else; ec is then clear, hence the
    // fallback text.
    if (ec || !std::filesystem::is_directory(dataDir, ec)) {
        std::fprintf(stderr, "%s: cannot create the data folder %s: %s\n", program.c_str(), dataDir.c_str(),
                     ec ? ec.message().c_str() : "not a folder");
        return false;
    }
    return true;
}
