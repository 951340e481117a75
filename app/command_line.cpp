#include "command_line.h"

#include <CLI/App.hpp>
#include <CLI/Formatter.hpp>
#include <sstream>
#include <string_view>

namespace {

class Formatter final : public CLI::Formatter {
public:
    Formatter() {
        label("SUBCOMMAND", "COMMAND");
        label("SUBCOMMANDS", "COMMANDS");
        label("Positionals", "Arguments");
        column_width(26);
    }
    std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const override {
        if (mode == CLI::AppFormatMode::Sub) return make_expanded(app);
        std::stringstream out;
        out << make_usage(app, name) << "\n" << make_description(app);
        out << make_positionals(app) << make_groups(app, mode) << make_subcommands(app, mode);
        const std::string footer = make_footer(app);
        if (!footer.empty()) out << "\n" << footer;
        return out.str();
    }
};

// The app whose option the mistake is about. An option missing its value was the last thing
// read, so it is the command's when the command has it; otherwise the option's own record
// tells: "--frames 0" before "play" is the program's, and "--data-dir" may be either.
const CLI::App* Owner(const CLI::App& root, const std::string& name, bool lastRead) {
    for (const CLI::App* sub : root.get_subcommands())
        if (const CLI::Option* option = sub->get_option_no_throw(name))
            if (lastRead || option->count() > 0 || option->get_required()) return sub;
    return &root;
}

std::string CommandOf(const CLI::App& root, const CLI::App* app) {
    return app == &root ? std::string() : app->get_name();
}

// CLI11 starts most messages with the option's name, with its dashes or, for a flag given a
// value, without.
std::string LeadingName(const std::string& what) {
    std::string name = what.substr(0, what.find_first_of(": "));
    if (!name.empty() && name[0] != '-') name = (name.size() == 1 ? "-" : "--") + name;
    return name;
}

}  // namespace

std::shared_ptr<CLI::Formatter> HelpFormatter() {
    return std::make_shared<Formatter>();
}

Mistake Explain(const CLI::App& root, const CLI::ParseError& error) {
    const std::string what = error.what();
    if (dynamic_cast<const CLI::ExtrasError*>(&error)) {
        // Left over: the first argument nobody took, in the command being read when it came.
        const CLI::App* app = &root;
        for (const CLI::App* sub : root.get_subcommands())
            if (!sub->remaining().empty()) app = sub;
        const std::vector<std::string> left = app->remaining();
        const std::string first = left.empty() ? std::string() : left.front();
        if (!first.empty() && first[0] == '-' && first.size() > 1)
            return {CommandOf(root, app), "unknown option '" + first + "'"};
        if (app == &root) return {"", "unknown command '" + first + "'"};
        return {CommandOf(root, app), "unexpected argument '" + first + "'"};
    }
    const std::string name = LeadingName(what);
    const bool mismatch = dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr;
    const std::string command = CommandOf(root, Owner(root, name, mismatch));
    if (mismatch) {
        if (what.find("flag override") != std::string::npos)
            return {command, "option '" + name + "' takes no value"};
        return {command, "option '" + name + "' needs a value"};
    }
    // Validation and "is required" messages are already in our words, after the option's name.
    return {command, what};
}

bool AsksForHelp(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") return false;
        if (arg == "-h" || arg == "--help") return true;
    }
    return false;
}

std::vector<std::string> ArgumentsForParser(int argc, char** argv) {
    std::vector<std::string> out;
    bool rest = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--") rest = true;
        if (!rest && arg.size() > 3 && arg.rfind("--", 0) == 0 && arg.back() == '=' &&
            arg.find('=') == arg.size() - 1) {
            out.push_back(arg.substr(0, arg.size() - 1));
            out.emplace_back();
            continue;
        }
        out.push_back(std::move(arg));
    }
    return out;
}
