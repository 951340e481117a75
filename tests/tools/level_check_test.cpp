// The level checker in-process: format faults keep the loader's JSON path as it gave it, level
// rules name the object, file names follow the game's own, and checking many files keeps nothing.
#include "level_check.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/templates.h"
#include "test_runtime.h"

namespace fs = std::filesystem;

namespace {

// A level that passes every rule; `extra` goes among the root's members.
std::string Level(const std::string& name, const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", )" + extra +
           R"("components": [{"type": "LevelData", "condition": 0, "activeRequired": 0, "direction": 0}],
               "children": [{"name": "Main Camera", "tag": "MainCamera",
                             "components": [{"type": "Camera", "orthographicSize": 8}]}]})";
}

// The loader writes every fault it finds to the log; here the returned faults are what counts.
struct QuietConsole {
    QuietConsole() { engine::Log::SetConsoleEnabled(false); }
    ~QuietConsole() { engine::Log::SetConsoleEnabled(true); }
};

TEST(LevelCheck, FaultsCarryTheirPathWhole) {
    struct Case {
        const char* name;
        std::string file, text;
        LevelFault fault;  // the first one
    };
    const Case cases[] = {
        {"a passing level", "Lv_001.json", Level("Lv_001"), {}},
        // A key with ": " in it once split the path from the message in the wrong place.
        {"an odd unknown key",
         "Lv_001.json",
         Level("Lv_001", R"("we: ird": 1, )"),
         {"Lv_001.json", "we: ird", "unknown field"}},
        {"text that is not JSON",
         "Lv_001.json",
         "{",
         {"Lv_001.json", "(root)",
          "not valid JSON at line 1, column 2: unexpected end of input; expected string literal"}},
        {"a template that is not there",
         "Lv_001.json",
         Level("Lv_001", R"("template": "Nope/Gone", )"),
         {"Lv_001.json", "template", "cannot load template 'Nope/Gone' (Nope/Gone.json: missing file)"}},
        {"a rule broken below the root",
         "Levels/Lv_002.json",
         R"({"name": "Lv_002", "components": [{"type": "LevelData"}],
             "children": [{"name": "Main Camera", "tag": "MainCamera"}]})",
         {"Levels/Lv_002.json", "Lv_002/Main Camera: components",
          "expected a Camera on the object tagged MainCamera"}},
        {"a file named otherwise",
         "levels/first.json",
         Level("first"),
         {"levels/first.json", "(file name)",
          "expected Lv_ and the level's number in at least three digits (Lv_001.json), got \"first.json\""}},
    };
    QuietConsole quiet;
    for (const Case& c : cases) {
        testing_support::TestRun run;
        const std::vector<LevelFault> faults = CheckLevelText(*run, c.text, c.file);
        if (c.fault.what.empty()) {
            EXPECT_TRUE(faults.empty()) << c.name << ": " << faults.front().Line();
            continue;
        }
        ASSERT_EQ(faults.size(), 1u) << c.name << ": " << faults.back().Line();
        EXPECT_EQ(faults[0], c.fault) << c.name << ": " << faults[0].Line();
    }
}

TEST(LevelCheck, LevelFileStemsAreLvAndTheFewestDigits) {
    struct Case {
        const char* stem;
        int number;  // 0: not a level's name
    };
    const Case cases[] = {{"Lv_001", 1},  {"Lv_042", 42}, {"Lv_500", 500}, {"Lv_1000", 1000},
                          {"Lv_0001", 0}, {"Lv_01", 0},   {"Lv_000", 0},   {"Lv_00a", 0},
                          {"lv_001", 0},  {"Lv001", 0},   {"Lv_-01", 0},   {"", 0}};
    for (const Case& c : cases) {
        int number = -1;
        EXPECT_EQ(IsLevelFileStem(c.stem, &number), c.number > 0) << c.stem;
        if (c.number > 0) {
            EXPECT_EQ(number, c.number) << c.stem;
        }
    }
}

// A long run over many files, good and bad, ends holding what it held before it began: neither
// templates nor the objects a half-built one made.
TEST(LevelCheck, AThousandFilesLeaveNothingBehind) {
    const fs::path dir = fs::temp_directory_path() / ("pinfall_level_check_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<std::string> files;
    for (int i = 1; i <= 1000; ++i) {
        char stem[16];
        std::snprintf(stem, sizeof stem, "Lv_%03d", i);
        std::string text;
        switch (i % 4) {
            case 0:
                text = Level(stem);
                break;
            case 1:  // built half-way, then refused
                text = Level(stem, R"("layer": "NoSuchLayer", )");
                break;
            case 2:  // built whole, but no level
                text = R"({"name": ")" + std::string(stem) + R"("})";
                break;
            default:
                text = "{\"name\": ";
                break;
        }
        files.push_back((dir / (std::string(stem) + ".json")).string());
        std::ofstream(files.back()) << text;
    }

    QuietConsole quiet;
    testing_support::TestRun run;
    engine::TemplateStore& store = run->Templates();
    const size_t templates = store.TemplateCount(), objects = engine::Object::LiveCount();
    size_t passed = 0;
    for (const std::string& file : files)
        if (CheckLevelFile(*run, file).empty()) ++passed;
    EXPECT_EQ(passed, 250u);
    EXPECT_EQ(store.TemplateCount(), templates);
    EXPECT_EQ(engine::Object::LiveCount(), objects);
    fs::remove_all(dir);
}

}  // namespace
