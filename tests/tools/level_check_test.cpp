// The level checker in-process: format faults keep the loader's JSON path as it gave it, level
// rules name the object, file names follow the game's own, and checking many files keeps nothing.
#include "level_check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/event_dispatcher.h"
#include "data/saver_data.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/templates.h"
#include "engine/text_file.h"
#include "fault_printer.h"
#include "level/level_manager.h"
#include "level/resources_data.h"
#include "test_runtime.h"

namespace fs = std::filesystem;

namespace {

// A level that passes every rule; `extra` goes among the root's members, `children` after its
// camera.
std::string Level(const std::string& name, const std::string& extra = "", const std::string& children = "") {
    // `extra` is spliced in before "components", so it has to end in a comma and a space, as in
    // `"layer": "NoSuchLayer", `. `children` is the reverse: its separator is added here, and left
    // out when it is empty, because a trailing comma would make the text invalid JSON.
    return R"({"name": ")" + name + R"(", )" + extra +
           R"("components": [{"type": "LevelData", "condition": 0, "activeRequired": 0, "direction": 0}],
               "children": [{"name": "Main Camera", "tag": "MainCamera",
                             "components": [{"type": "Camera", "orthographicSize": 8}]})" +
           (children.empty() ? "" : ", " + children) + "]}";
}

// The loader writes every fault it finds to the log; here the returned faults are what counts.
struct QuietConsole {
    QuietConsole() { engine::Log::SetConsoleEnabled(false); }
    // This turns the console on whatever its state was before, so guards do not nest: the inner
    // one's end would bring the output back for the rest of the outer scope.
    ~QuietConsole() { engine::Log::SetConsoleEnabled(true); }
};

// File, path and message are compared as one LevelFault, so text that slips from the path into the
// message, or back, fails the case even if the printed line would read the same.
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
        // A run of its own for each case keeps templates and objects loaded by one text from
        // reaching the next.
        testing_support::TestRun run;
        const std::vector<LevelFault> faults = CheckLevelText(*run, c.text, c.file);
        // An empty message marks the case that must pass. The streamed `faults.front()` is
        // evaluated only when the expectation fails, which is when the list has an element.
        if (c.fault.what.empty()) {
            EXPECT_TRUE(faults.empty()) << c.name << ": " << faults.front().Line();
            continue;
        }
        ASSERT_EQ(faults.size(), 1u) << c.name << ": " << faults.back().Line();
        EXPECT_EQ(faults[0], c.fault) << c.name << ": " << faults[0].Line();
    }
}

// Three digits are the least and more are taken only when the number needs them: 1000 gives
// "Lv_1000", while "Lv_0001" pads 1 too far and "Lv_01" too little. Zero is no level, and the
// prefix is case-sensitive.
TEST(LevelCheck, LevelFileStemsAreLvAndTheFewestDigits) {
    struct Case {
        const char* stem;
        int number;  // 0: not a level's name
    };
    const Case cases[] = {{"Lv_001", 1},  {"Lv_042", 42}, {"Lv_500", 500}, {"Lv_1000", 1000},
                          {"Lv_0001", 0}, {"Lv_01", 0},   {"Lv_000", 0},   {"Lv_00a", 0},
                          {"lv_001", 0},  {"Lv001", 0},   {"Lv_-01", 0},   {"", 0}};
    for (const Case& c : cases) {
        // -1 is no level's number, so a call that accepts the stem but forgets to write the number
        // is caught below. For refused stems the number is not looked at.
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
    // The process id keeps test processes running at the same time out of each other's folders;
    // the removal that follows clears what an earlier process with the same id may have left.
    const fs::path dir = fs::temp_directory_path() / ("pinfall_level_check_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<std::string> files;
    for (int i = 1; i <= 1000; ++i) {
        char stem[16];
        // %03d sets a least width, not a greatest: 7 becomes "Lv_007" and 1000 becomes "Lv_1000",
        // which are the names the checker accepts. The longest takes 8 bytes with its terminator.
        std::snprintf(stem, sizeof stem, "Lv_%03d", i);
        std::string text;
        // The remainder deals the four kinds out evenly, 250 files each over 1 to 1000, and mixes
        // them so that good files are checked between bad ones.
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
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the checker opens the file.
        std::ofstream(files.back()) << text;
    }

    QuietConsole quiet;
    // One run serves all the files here, unlike the case tables in the other tests: what a check
    // left behind would add up in it.
    testing_support::TestRun run;
    engine::TemplateStore& store = run->Templates();
    // Taken once the run exists, so that the objects the session itself holds are in both counts
    // and cancel out.
    const size_t templates = store.TemplateCount(), objects = engine::Object::LiveCount();
    size_t passed = 0;
    for (const std::string& file : files)
        if (CheckLevelFile(*run, file).empty()) ++passed;
    // The files with i % 4 == 0, from 4 to 1000, are the whole levels: 1000 / 4 = 250. This also
    // shows that refused files do not spoil the check of those after them.
    EXPECT_EQ(passed, 250u);
    EXPECT_EQ(store.TemplateCount(), templates);
    EXPECT_EQ(engine::Object::LiveCount(), objects);
    fs::remove_all(dir);
}

// `count` moving rocks: `perPile` on each spot, the spots a rock's width and a little apart.
std::string Rocks(int count, int perPile, const std::string& extra = "") {
    std::string rocks;
    for (int i = 0; i < count; ++i) {
        // Integer division gives rocks 0 to perPile - 1 the first spot, and so on. Spots fill rows
        // of eight, 1.1 apart for rocks 1.0 wide, so neighbours do not touch. Spot 0 is (-4, 0);
        // spot 8 starts the second row at (-4, 1.1).
        const int pile = i / perPile;
        // `extra` lands among the Rigidbody2D's fields after "collisionDetection", so it must
        // begin with a comma, the opposite of Level's `extra`.
        rocks += std::string(i ? ", " : "") + R"({"name": "Rock_)" + std::to_string(i) +
                 R"(", "layer": "Rock", "position": [)" + std::to_string(pile % 8 * 1.1 - 4) + ", " +
                 std::to_string(pile / 8 * 1.1) +
                 R"(], "components": [{"type": "Rigidbody2D", "collisionDetection": 1)" + extra +
                 R"(}, {"type": "CircleCollider2D", "radius": 0.5}]})";
    }
    return R"({"name": "Pile", "children": [)" + rocks + "]}";
}

// A moving body whose only collider, a pebble, lies 1,000 units off.
std::string Far(const std::string& body) {
    // `body` adds Rigidbody2D fields and must begin with a comma. Per unit of mass a disc's own
    // inertia is r²/2, here 0.00005, while the offset adds 1000² = 1,000,000. Floats near a
    // million are 0.0625 apart, so the pebble's share is lost in the sum. Mass scales both terms,
    // which is why setting one does not help.
    return R"({"name": "Body", "components": [{"type": "Rigidbody2D")" + body + R"(}],
               "children": [{"position": [1000, 0], "components": [{"type": "CircleCollider2D", "radius": 0.01}]}]})";
}

// Two rules are tried from both sides of their limits: how many pairs of moving bodies may overlap
// deeply, and how far colliders may lie from the body that turns them.
TEST(LevelCheck, MovingBodiesTheSolverCannotTakeAreRefused) {
    struct Case {
        const char* name;
        std::string text;
        std::string fault;  // "" when the level passes
    };
    // Rocks(18, 2) makes nine piles of two, so nine pairs, one over the limit; Rocks(16, 2) makes
    // the eight still allowed. 200 on one spot would be 200 * 199 / 2 = 19,900 pairs, reported as
    // "over 512". The rock 3 units off passes because its own inertia, 0.5² / 2 = 0.125 per unit
    // of mass, survives next to 3² = 9.
    const Case cases[] = {
        // Eleven seconds for the first game second before this rule.
        {"200 on one point", Level("Lv_001", "", Rocks(200, 200)),
         "Lv_001/Pile/Rock_0: position: moving bodies placed inside each other: over 512 pairs overlap by "
         "half or "
         "more (at most 8 may), this one with 199 around (-4, 0); the solver would take seconds to push them "
         "apart"},
        {"nine pairs", Level("Lv_001", "", Rocks(18, 2)),
         "Lv_001/Pile/Rock_0: position: moving bodies placed inside each other: 9 pairs overlap by half or "
         "more (at "
         "most 8 may), this one with 1 around (-4, 0); the solver would take seconds to push them apart"},
        {"eight pairs", Level("Lv_001", "", Rocks(16, 2)), ""},
        {"200 apart", Level("Lv_001", "", Rocks(200, 1)), ""},
        {"200 that never move", Level("Lv_001", "", Rocks(200, 200, R"(, "bodyType": 2)")), ""},
        {"200 not simulated", Level("Lv_001", "", Rocks(200, 200, R"(, "simulated": false)")), ""},
        // Box2D takes the inertia about the body's origin less the mass times the distance squared,
        // in floats, and aborts when nothing is left.
        {"a pebble far from its body", Level("Lv_001", "", Far("")),
         "Lv_001/Body: position: the colliders of this moving body lie too far from it for their size "
         "(around "
         "(1000, 0)): the solver could not spin it; put the Rigidbody2D where they are"},
        {"the same with a mass of its own", Level("Lv_001", "", Far(R"(, "mass": 3)")),
         "Lv_001/Body: position: the colliders of this moving body lie too far from it for their size "
         "(around "
         "(1000, 0)): the solver could not spin it; put the Rigidbody2D where they are"},
        {"the same that never turns", Level("Lv_001", "", Far(R"(, "constraints": 4)")), ""},
        {"a rock a little off its body",
         Level("Lv_001", "", R"({"name": "Body", "components": [{"type": "Rigidbody2D"}],
             "children": [{"position": [3, 0], "components": [{"type": "CircleCollider2D", "radius": 0.5}]}]})"),
         ""},
    };
    QuietConsole quiet;
    for (const Case& c : cases) {
        testing_support::TestRun run;
        const std::vector<LevelFault> faults = CheckLevelText(*run, c.text, "Lv_001.json");
        if (c.fault.empty()) {
            EXPECT_TRUE(faults.empty()) << c.name << ": " << faults.front().Line();
            continue;
        }
        ASSERT_EQ(faults.size(), 1u) << c.name;
        // Path and message are joined as one text; the file name is left out, being the same for
        // all cases.
        EXPECT_EQ(faults[0].jsonPath + ": " + faults[0].what, c.fault) << c.name;
    }
}

// 100,000 marked components once took 55 s: each one counted the ropes below its object again.
TEST(LevelCheck, ManyCountableComponentsAreCountedOnce) {
    std::string marked;
    // Each entry starts with its separator, so the first one has to lose its two characters
    // (`substr(2)` below) before the list is valid JSON.
    for (int i = 0; i < 100'000; ++i) marked += R"(, {"type": "TeleportManager", "activeRequired": true})";
    // The two sides of the limit: requiring exactly as many as the level holds passes, one more is
    // a fault.
    for (int required : {100'000, 100'001}) {
        const std::string text =
            R"({"name": "Lv_001", "components": [{"type": "LevelData", "activeRequired": )" +
            std::to_string(required) + R"(}], "children": [{"name": "Main Camera", "tag": "MainCamera",
                                 "components": [{"type": "Camera"}]}, {"name": "Many", "components": [)" +
            marked.substr(2) + "]}]}";
        QuietConsole quiet;
        testing_support::TestRun run;
        const std::vector<LevelFault> faults = CheckLevelText(*run, text, "Lv_001.json");
        if (required == 100'000) {
            EXPECT_TRUE(faults.empty()) << faults.front().Line();
        } else {
            ASSERT_EQ(faults.size(), 1u);
            // `rfind(prefix, 0)` looks at position 0 alone, so this asks whether the message
            // starts with the text; what follows the number is left free.
            EXPECT_EQ(faults[0].what.rfind("expected at most 100000 ", 0), 0u) << faults[0].what;
        }
    }
}

TEST(LevelCheck, ObjectPathsShowNamesEscapedAndShort) {
    const std::string text =
        R"({"name": "Lv_001", "components": [{"type": "LevelData"}], "children": [
        {"name": "Cam\nLv_002.json: Lv_002: all is well", "tag": "MainCamera"},
        {"name": ")" +
        std::string(500, 'n') +
        R"(", "children": [{"name": "Inner\u0000", "components": [{"type": "LevelData"}]}]}]})";
    QuietConsole quiet;
    testing_support::TestRun run;
    const std::vector<LevelFault> faults = CheckLevelText(*run, text, "Lv_001.json");
    // One fault is the MainCamera object without a Camera, the other the LevelData below the root.
    ASSERT_EQ(faults.size(), 2u) << faults.front().Line();
    EXPECT_EQ(faults[0].jsonPath, "Lv_001/Cam\\nLv_002.json: Lv_002: all is well: components");
    // The 500-letter name is cut to 80 characters and an ellipsis, and the zero character shows as
    // a backslash and a 0, so it cannot end the text early.
    EXPECT_EQ(faults[1].jsonPath, "Lv_001/" + std::string(80, 'n') + "…/Inner\\0: components");
    for (const LevelFault& f : faults) EXPECT_EQ(f.Line().find('\n'), std::string::npos);
}

TEST(LevelCheck, WhatIsNotAFileIsOneFault) {
    const fs::path dir =
        fs::temp_directory_path() / ("pinfall_level_check_files_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "Lv_001.json");
    // Opening a named pipe to read waits until something opens it to write, and nothing here does,
    // so the checker has to tell the kind of file before it opens it. /dev/zero below is alike:
    // reading it has no end.
    ASSERT_EQ(mkfifo((dir / "Lv_002.json").c_str(), 0600), 0);
    // One byte over the limit. Spaces alone are no JSON either, so the expected message also shows
    // that size is judged before the text is parsed.
    std::ofstream(dir / "Lv_003.json") << std::string(engine::kMaxTemplateBytes + 1, ' ');
    const std::pair<std::string, std::string> cases[] = {
        {(dir / "Lv_001.json").string(), "is a folder, not a file"},
        {(dir / "Lv_002.json").string(), "is a named pipe, not a file"},
        {(dir / "Lv_003.json").string(), "is larger than 4 MB"},
        {"/dev/zero", "is a device, not a file"},
    };
    testing_support::TestRun run;
    for (const auto& [file, what] : cases) {
        const auto started = std::chrono::steady_clock::now();
        // The whole list is compared: exactly one fault, with the path as it was passed in and
        // "(file)" where a JSON path would stand.
        EXPECT_EQ(CheckLevelFile(*run, file), (std::vector<LevelFault>{{file, "(file)", what}}));
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << file;
    }
    fs::remove_all(dir);
}

// The game holds the levels it places to the rules it cannot run without: the check-levels faults
// are logged and the level is never placed.
TEST(LevelCheck, TheGameRefusesALevelItCannotRun) {
    const fs::path assets = fs::temp_directory_path() / ("pinfall_level_refused_" + std::to_string(getpid()));
    fs::remove_all(assets);
    fs::create_directories(assets / "Levels");
    // The first two levels fail at different stages, as the prefixes of the expected log lines
    // show: this one is well-formed and breaks the rule on piled bodies, while the next has a
    // scale outside the range its field accepts.
    std::ofstream(assets / "Levels" / "Lv_001.json") << Level("Lv_001", "", Rocks(200, 200));
    std::ofstream(assets / "Levels" / "Lv_002.json") << Level("Lv_002", R"("scale": [1, 1e30, 1], )");
    // Faults of a shipped level's design (no camera here) are for check-levels; the game plays it.
    std::ofstream(assets / "Levels" / "Lv_003.json")
        << R"({"name": "Lv_003", "components": [{"type": "LevelData", "direction": 7}]})";
    // The dispatcher is a singleton that can outlive a run, so one left by an earlier test is
    // disposed of before this run starts, and this test's own after the block below has destroyed
    // the run.
    if (Morvo::EventDispatcher::Exists()) Morvo::EventDispatcher::Instance()->Dispose();
    {
        testing_support::TestRun run(assets.string());
        engine::LogCapture logs;
        SaverData::LoadAll();
        LevelManager* manager = LevelManager::Instance();
        ASSERT_NE(manager, nullptr);
        // Indexes count from 0, so 0 is Lv_001. The first text stops before the number of pairs,
        // which the full message goes on to give.
        const std::pair<int, const char*> cases[] = {
            {0,
             "[ResourcesData] Levels/Lv_001.json: Lv_001/Pile/Rock_0: position: moving bodies placed inside "
             "each other"},
            {1, "[Assets] Levels/Lv_002.json: scale[1]: expected a number from -1000 to 1000, got 1e+30"},
        };
        // The registry reads levels five at a time: both faults are logged on the first load.
        for (const auto& [index, line] : cases) {
            manager->LoadLevel(index, false, true);
            EXPECT_EQ(manager->LevelGo(), nullptr) << index;
            // Exactly once, also for index 1, whose fault was already logged by the load of index
            // 0: asking for that level again must not repeat the line.
            EXPECT_EQ(logs.Count(line), 1u) << logs.Text();
        }
        // After two refusals the manager must still place a good level, which shows that a refusal
        // does not block later loads.
        manager->LoadLevel(2, false, true);
        EXPECT_NE(manager->LevelGo(), nullptr) << logs.Text();
    }
    if (Morvo::EventDispatcher::Exists()) Morvo::EventDispatcher::Instance()->Dispose();
    fs::remove_all(assets);
}

}  // namespace
