// pinfall check-levels over broken fixture levels, each with the one fault it was made for, and
// over the shipped levels, which must all pass.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "run_pinfall.h"

namespace fs = std::filesystem;

namespace {

class CheckLevels : public ::testing::Test {
protected:
    void SetUp() override {
        scratch =
            fs::temp_directory_path() / ("pinfall_check_" + std::to_string(getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(scratch);
    }
    void TearDown() override { fs::remove_all(scratch); }
    pinfall_run::Result Run(const std::vector<std::string>& args) { return pinfall_run::Run(scratch, args); }
    fs::path scratch;
};

const fs::path kBad = fs::path(PINFALL_FIXTURES_DIR) / "BadLevels";

TEST_F(CheckLevels, EachBrokenLevelGivesItsOneLine) {
    struct Case {
        const char* file;
        const char* line;  // the whole line after "FILE: "
    };
    const Case cases[] = {
        {"Lv_901.json", "(root): not valid JSON at line 2, column 1: unexpected end of input; expected ']'"},
        {"Lv_902.json", "Lv_902: components: expected a LevelData component on the root object"},
        {"Lv_903.json",
         "Lv_903: LevelData.condition: expected 0 to 5 (Princess, Enemy, Chest, Coin, Hero, Other), got 9"},
        {"Lv_904.json", "Lv_904: LevelData.direction: expected 0 (none), 1 (left) or 2 (right), got 5"},
        {"Lv_905.json",
         "Lv_905: LevelData.activeRequired: expected at most 0 (the operations marked activeRequired in the "
         "level), got 2: the hero would never set off"},
        {"Lv_906.json", "Lv_906: children: expected a camera: an object tagged MainCamera with a Camera"},
        {"Lv_907.json", "Lv_907/Second Camera: tag: expected one object tagged MainCamera, found another"},
        {"Lv_908.json", "Lv_009: name: expected \"Lv_908\", the file's own name"},
        {"Level7.json",
         "(file name): expected Lv_ and the level's number in at least three digits (Lv_001.json), got "
         "\"Level7.json\""},
        {"Lv_0915.json",
         "(file name): expected Lv_ and the level's number in at least three digits (Lv_001.json), got "
         "\"Lv_0915.json\""},
        {"Lv_909.json", "children[1].components[0].type: unknown component 'NoSuchPin'"},
        {"Lv_910.json", "Lv_910: LevelData.condition: expected a Chest in the level for its goal"},
        {"Lv_911.json",
         "Lv_911: LevelData.target: expected at least 1 enemy to kill on an enemy level, got 0"},
        {"Lv_912.json", "Lv_912/Main Camera: components: expected a Camera on the object tagged MainCamera"},
        {"Lv_913.json", "components[0].condition: expected an integer, got a string"},
        {"Lv_914.json", "Lv_914/Inner: components: expected LevelData on the root only"},
        // Numbers the physics cannot take, once passed here and aborted the game on the solver's
        // assertions.
        {"Lv_916.json", "children[1].position[0]: expected a number from -10000 to 10000, got 1e+39"},
        {"Lv_917.json", "children[1].components[1].radius: expected a number from 0 to 500, got 1e+30"},
        // A key or a name from the file cannot start a line of its own, nor end one early.
        {"Lv_918.json", "children[1].x\\nLv_918.json: (root): looks fine: unknown field"},
        {"Lv_919.json", "Lv_919\\0 and more: name: expected \"Lv_919\", the file's own name"},
        {"Lv_920.json", "(root): lists and objects nested deeper than 256 at line 1, column 484"},
        {"Lv_921.json",
         "Lv_921/Pile/Rock_0: position: moving bodies placed inside each other: over 512 pairs overlap by "
         "half or "
         "more (at most 8 may), this one with 199 around (0, 2); the solver would take seconds to push them "
         "apart"},
    };
    size_t expectedLines = 0;
    std::vector<std::string> lines;
    for (const Case& c : cases) {
        const std::string file = (kBad / c.file).string();
        pinfall_run::Result r = Run({"check-levels", file});
        EXPECT_EQ(r.exitCode, 1) << c.file << "\n" << r.err;
        EXPECT_EQ(pinfall_run::Lines(r.out), 1u) << c.file << "\n" << r.out;
        EXPECT_EQ(r.out, file + ": " + c.line + "\n") << c.file;
        EXPECT_EQ(pinfall_run::Lines(r.err), 1u) << r.err;  // the count, nothing from the loader
        ++expectedLines;
        lines.push_back(file + ": " + c.line + "\n");
    }
    // The folder at once: the same lines in file name order, every file reported, still status 1.
    pinfall_run::Result all = Run({"check-levels", kBad.string()});
    EXPECT_EQ(all.exitCode, 1);
    EXPECT_EQ(pinfall_run::Lines(all.out), expectedLines) << all.out;
    std::sort(lines.begin(), lines.end());
    std::string joined;
    for (const std::string& l : lines) joined += l;
    EXPECT_EQ(all.out, joined);
    EXPECT_NE(all.err.find(std::to_string(expectedLines) + " level files, " + std::to_string(expectedLines) +
                           " faults"),
              std::string::npos)
        << all.err;
}

TEST_F(CheckLevels, ShippedLevelsAllPass) {
    pinfall_run::Result r = Run({"check-levels"});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(", 0 faults"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(" 0 level files"), std::string::npos) << "no levels were found: " << r.err;
}

// The complete example in docs/levels.md is a level that passes, so the page cannot drift.
TEST_F(CheckLevels, TheDocumentedExampleLevelPasses) {
    const std::string page =
        pinfall_run::ReadAll(fs::path(PINFALL_FIXTURES_DIR) / ".." / ".." / "docs" / "levels.md");
    const size_t section = page.find("## A small complete level");
    ASSERT_NE(section, std::string::npos);
    const size_t begin = page.find("```json\n", section) + 8, end = page.find("```", begin);
    ASSERT_LT(begin, end);
    fs::create_directories(scratch);
    const fs::path file = scratch / "Lv_001.json";
    std::ofstream(file) << page.substr(begin, end - begin);
    pinfall_run::Result r = Run({"check-levels", file.string()});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "");
}

// What is not a file is named for what it is, at once: a pipe is never opened to wait for a
// writer, the zero device never read until memory runs out.
TEST_F(CheckLevels, WhatIsNotAFileIsOneLineSayingWhatItIs) {
    fs::create_directories(scratch / "Levels" / "Lv_002.json");
    ASSERT_EQ(mkfifo((scratch / "Levels" / "Lv_003.json").c_str(), 0600), 0);
    struct Case {
        std::string target, line;
    };
    const Case cases[] = {
        {"/dev/zero", "/dev/zero: (file): is a device, not a file\n"},
        {(scratch / "Levels" / "Lv_003.json").string(),
         (scratch / "Levels" / "Lv_003.json").string() + ": (file): is a named pipe, not a file\n"},
        // In a folder, anything named like a level is checked rather than passed over.
        {(scratch / "Levels").string(),
         (scratch / "Levels" / "Lv_002.json").string() + ": (file): is a folder, not a file\n" +
             (scratch / "Levels" / "Lv_003.json").string() + ": (file): is a named pipe, not a file\n"},
    };
    for (const Case& c : cases) {
        const auto started = std::chrono::steady_clock::now();
        pinfall_run::Result r = Run({"check-levels", c.target});
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20)) << c.target;
        EXPECT_EQ(r.exitCode, 1) << c.target << "\n" << r.err;
        EXPECT_EQ(r.out, c.line);
    }
}

TEST_F(CheckLevels, CommandLineMistakesExitTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"check-levels", "a.json", "b.json"},
        {"check-levels", "--fix"},
        {"check-levels", (scratch / "nowhere").string()},
    };
    for (const auto& args : cases) {
        pinfall_run::Result r = Run(args);
        EXPECT_EQ(r.exitCode, 2) << args.back();
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(pinfall_run::Lines(r.err), 1u) << r.err;
    }
}

}  // namespace
