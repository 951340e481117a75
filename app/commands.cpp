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
    std::sort(out.begin(), out.end(),
              [](const Command& a, const Command& b) { return std::string_view(a.name) < b.name; });
    return out;
}

const Command* FindCommand(std::string_view name) {
    for (const Command& c : Registry())
        if (name == c.name) return &c;
    return nullptr;
}

const std::vector<Command>& ReservedCommands() {
    static const std::vector<Command> reserved = {};
    return reserved;
}

bool AppContext::EnsureDataDir() const {
    if (dataDir.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec || !std::filesystem::is_directory(dataDir, ec)) {
        std::fprintf(stderr, "%s: cannot create the data folder %s: %s\n", program.c_str(), dataDir.c_str(),
                     ec ? ec.message().c_str() : "not a folder");
        return false;
    }
    return true;
}
