// The game's folders are floors: a file includes only its own floor and those below it, so
// the core never learns of the game above it and the screens can change without the level flow.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kFloors = {"core",  "data",       "services", "objects", "elements",
                                          "level", "characters", "story",    "ui"};

TEST(Floors, EveryIncludeRunsDownOrAcross) {
    std::map<std::string, size_t> rank;
    for (size_t i = 0; i < kFloors.size(); ++i) rank[kFloors[i]] = i;
    const fs::path game = fs::path(PINFALL_ASSETS_DIR).parent_path() / "game";
    const std::regex include(R"(^\s*#\s*include\s+"([a-z_]+)/)");
    std::vector<std::string> upward;
    for (const auto& entry : fs::recursive_directory_iterator(game)) {
        if (!entry.is_regular_file()) continue;
        const fs::path rel = fs::relative(entry.path(), game);
        const std::string floor = rel.begin()->string();
        if (!rank.count(floor)) continue;
        std::ifstream in(entry.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            auto target = rank.find(m[1].str());
            if (target != rank.end() && target->second > rank[floor])
                upward.push_back(rel.string() + ":" + std::to_string(n) + ": " + line);
        }
    }
    std::string list;
    for (const std::string& u : upward) list += u + "\n";
    EXPECT_TRUE(upward.empty()) << "includes that run up a floor:\n" << list;
}

}  // namespace
