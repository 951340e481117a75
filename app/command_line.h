#pragma once
// What the parsers of `pinfall` and its commands share: the help's layout and the one line a
// mistake becomes.
#include <memory>
#include <string>
#include <vector>

namespace CLI {
class App;
class Formatter;
class ParseError;
}  // namespace CLI

// Usage first, then what the command is for, its arguments, options and commands, then the
// footer; "COMMAND" where the library says "SUBCOMMAND".
std::shared_ptr<CLI::Formatter> HelpFormatter();

struct Mistake {
    std::string command;  // the command whose options were wrong; empty for the program's own
    std::string message;  // "unknown option '--loud'"
};
// Names the mistake in the player's terms: which option or argument, and what was wrong with it.
Mistake Explain(const CLI::App& root, const CLI::ParseError& error);

// -h or --help among the arguments, before any "--".
bool AsksForHelp(int argc, char** argv);

// The arguments as the parser should see them: "--name=" becomes "--name" and an empty value,
// since the parser would otherwise take the argument after it as the value. Nothing after "--"
// is touched.
std::vector<std::string> ArgumentsForParser(int argc, char** argv);
