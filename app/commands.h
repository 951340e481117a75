#pragma once
// The executable's subcommands. A command lives in its own file and registers itself:
//
//     CommandRun DefinePlay(CLI::App& command);  // declares its options, returns what runs
//     const CommandRegistration registerPlay{{"play", "play a level headless or in a window",
//     DefinePlay}};
//
// `pinfall NAME OPTIONS…` reads the options with NAME's own parser (so `pinfall NAME --help`
// lists them) and then calls the run; it returns the exit code (0 success, 1 failure, 2 a usage
// mistake).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "session.h"

namespace CLI {
class App;
}

struct AppContext {
    std::string program = "pinfall";  // for messages
    std::string version;              // "0.1.0"
    std::string appId;                // "org.pinfall.knight"
    std::string assetsDir;            // holds Prefabs/, Levels/, HardData/
    std::string dataDir;              // where preferences are saved; made by EnsureDataDir
    // Creates the data folder; false (with a message on stderr) when it cannot.
    bool EnsureDataDir() const;
    // What every run of this program starts from: its assets and identifier, the profile kept
    // in memory (a command that saves sets the data folder itself).
    SessionOptions RunOptions() const;
};

// What a command does once its options are read; returns the exit code.
using CommandRun = std::function<int(const AppContext& app)>;

struct Command {
    const char* name;
    const char* help;  // one line for `pinfall --help`
    // Declares the command's options, its help text and its checks on `command`; the run it
    // returns reads the values the parser stored.
    CommandRun (*define)(CLI::App& command);
};

struct CommandRegistration {
    explicit CommandRegistration(Command command);
};

// Registered commands, sorted by name.
std::vector<Command> Commands();
const Command* FindCommand(std::string_view name);

// A mistake on the command line: one line on stderr, "pinfall: play: MESSAGE (see pinfall play
// --help)", or without the command's name for the program's own options. Returns 2.
int UsageError(const AppContext& app, std::string_view command, const std::string& message);
