#pragma once
// The executable's subcommands. A command lives in its own file and registers itself:
//
//     int RunPlay(const AppContext& app, const std::vector<std::string>& args);
//     static const CommandRegistration registerPlay{{"play", "play a level headless or in a window",
//     RunPlay}};
//
// `pinfall NAME ARGS…` then calls it with the arguments after NAME; it returns the exit code
// (0 success, 1 failure, 2 a usage mistake).
#include <string>
#include <string_view>
#include <vector>

struct AppContext {
    std::string program = "pinfall";  // for messages
    std::string version;              // "0.1.0"
    std::string appId;                // "org.pinfall.knight"
    std::string assetsDir;            // holds Prefabs/, Levels/, HardData/
    std::string dataDir;              // where preferences are saved; made by EnsureDataDir
    // Creates the data folder; false (with a message on stderr) when it cannot.
    bool EnsureDataDir() const;
};

using CommandFn = int (*)(const AppContext& app, const std::vector<std::string>& args);

struct Command {
    const char* name;
    const char* help;  // one line for `pinfall --help`
    CommandFn run;
};

struct CommandRegistration {
    explicit CommandRegistration(Command command);
};

// Registered commands, sorted by name.
std::vector<Command> Commands();
const Command* FindCommand(std::string_view name);
// Names set aside for commands still being written; they answer "not available yet".
const std::vector<Command>& ReservedCommands();
