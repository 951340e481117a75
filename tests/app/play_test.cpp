// pinfall play: the command itself on the shipped levels (repeatable output, a pin tapped by
// name, one-line errors) and in the window.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/json_value.h"
#include "run_pinfall.h"

namespace fs = std::filesystem;

namespace {

// Each test starts the play command through PlayCommand::Run and judges it from outside, by exit
// code, stdout and stderr. Headless runs are expected to print one JSON record, which is compared
// as text or parsed with engine::JsonValue. Window runs are judged by the picture they save or by
// the real time they take. Scripts and pictures live in a folder that SetUp makes for the test, so
// Write and Fifo work only after it. The fixture levels named here serve only the error cases that
// pass --assets; the other runs leave the assets folder at its default.
const fs::path kPlayAssets = fs::path(PINFALL_FIXTURES_DIR) / "PlayLevels";

// The folder name joins the process id and the test name, so test processes running side by side
// do not delete each other's files.
class PlayCommand : public ::testing::Test {
protected:
    void SetUp() override {
        scratch =
            fs::temp_directory_path() / ("pinfall_play_" + std::to_string(getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process id may have left; an old pipe, for
        // one, would make mkfifo fail.
        fs::remove_all(scratch);
        fs::create_directories(scratch);
    }
    // GoogleTest calls this even when an ASSERT has ended the test body early, so a failed test
    // leaves no folder behind.
    void TearDown() override { fs::remove_all(scratch); }
    // Sets no video driver itself: a test that needs a window has to pass SDL_VIDEODRIVER in env.
    pinfall_run::Result Run(const std::vector<std::string>& args,
                            const std::map<std::string, std::string>& env = {}, int terminateAfterMs = -1) {
        return pinfall_run::Run(scratch, args, env, terminateAfterMs);
    }
    // The shipped levels, counted as the game counts them: Lv_001.json on, up to the first gap.
    static int ShippedLevels() {
        int n = 0;
        char name[32];
        // The comma operator writes the name of level n + 1 first and lets only the exists check
        // decide. With Lv_001, Lv_002 and Lv_004 present the loop stops at Lv_003 and the count is
        // 2; with no first level it is 0.
        while (std::snprintf(name, sizeof name, "Lv_%03d.json", n + 1),
               fs::exists(fs::path(PINFALL_ASSETS_DIR) / "Levels" / name))
            ++n;
        return n;
    }
    // Nothing ever opens the pipe for writing, so a program that simply opened it to read would
    // block instead of reporting an error.
    std::string Fifo(const std::string& name) {
        const fs::path p = scratch / name;
        EXPECT_EQ(mkfifo(p.c_str(), 0600), 0);
        return p.string();
    }
    std::string Write(const std::string& name, const std::string& text) {
        const fs::path p = scratch / name;
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the path is handed to a run.
        std::ofstream(p) << text;
        return p.string();
    }
    fs::path scratch;
};

TEST_F(PlayCommand, TheSameCommandGivesTheSameOutputEveryRun) {
    // All three steps fall within the 4 seconds played, so both kinds of input take part in the
    // comparison.
    const std::string script = Write("taps.json", R"([{"at": 0.3, "tap": [0, 0]}, {"at": 1.0, "tap": [1, -2]},
                                                      {"at": 1.5, "swipe": [[-3, 2], [3, 2]]}])");
    const std::vector<std::string> args = {"play", "--headless", "--level", "1",      "--script",
                                           script, "--seconds",  "4",       "--seed", "7"};
    pinfall_run::Result first = Run(args), second = Run(args);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(pinfall_run::Lines(first.out), 1u) << first.out;
    EXPECT_EQ(first.out, second.out);
    // rfind with position 0 can match only at the start, which makes this a "starts with" check.
    EXPECT_EQ(first.out.rfind("{\"level\":1,", 0), 0u) << first.out;
}

TEST_F(PlayCommand, TappingAPinByNameSendsActiveObject) {
    const std::string script = Write("pin.json", R"([{"at": 0.5, "tap": "Pin_1"}])");
    pinfall_run::Result r = Run({"play", "--headless", "--level", "1", "--script", script, "--seconds", "2"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::optional<engine::JsonValue> doc = engine::JsonValue::Parse(r.out);
    ASSERT_TRUE(doc && doc->IsObject()) << r.out;
    const engine::JsonValue* events = doc->Find("events");
    ASSERT_TRUE(events && events->IsList()) << r.out;
    int pulls = 0;
    for (const engine::JsonValue& e : events->Elements()) {
        if (e.Find("event")->String() != "ActiveObject") continue;
        ++pulls;
        // Looks for the name within the text, so an object given by a longer path also matches.
        EXPECT_NE(e.Find("object")->String().find("Pin_1"), std::string::npos) << r.out;
        EXPECT_TRUE(e.Find("active")->Bool());
        // The tap is due at 0.5 s: the event may not come before it and must follow in less than
        // 0.1 s.
        EXPECT_GE(e.Find("time")->Number(), 0.5) << r.out;
        EXPECT_LT(e.Find("time")->Number(), 0.6) << r.out;
    }
    // Without this count a record with no ActiveObject event would pass, since the checks in the
    // loop would never run. It also catches a tap that pulls twice.
    EXPECT_EQ(pulls, 1) << r.out;
}

TEST_F(PlayCommand, BadScriptsLevelsAndOptionsExitTwoWithOneLine) {
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const std::string assets = kPlayAssets.string();
    // Built from the counted levels, so shipping more does not break the cases. The fixed number
    // 600 below still needs fewer than 600 levels.
    const std::string pastTheEnd = " is not shipped: levels 1 to " + std::to_string(ShippedLevels()) + " are";
    // Write and Fifo run while this array is built, so every script exists before the first run,
    // and each needs its own file name. The flood is 2 << 20 = 2,097,152 spaces, well over 1 MB.
    // In the deep script the 257th bracket is the first past the limit of 256, hence column 257.
    // The 30-digit level fits no 64-bit integer, yet the message must repeat it digit for digit.
    const Case cases[] = {
        {{"play", "--headless", "--level", "1", "--script", Write("bad.json", "[{\"at\": \"soon\"}]")},
         "bad.json: step 1: \"at\" must be a number"},
        {{"play", "--headless", "--level", "1", "--script",
          Write("ghost.json", "[{\"at\": 1, \"tap\": \"Ghost\"}]")},
         "no object named \"Ghost\""},
        {{"play", "--headless", "--level", "1", "--script", (scratch / "missing.json").string()},
         "missing.json does not exist"},
        // A script is read as any data file is: never a pipe, a device, a folder or a flood.
        {{"play", "--headless", "--level", "1", "--script", Fifo("taps.json")},
         "taps.json is a named pipe, not a file"},
        {{"play", "--headless", "--level", "1", "--script", "/dev/zero"},
         "/dev/zero is a device, not a file"},
        {{"play", "--headless", "--level", "1", "--script", scratch.string()}, "is a folder, not a file"},
        {{"play", "--headless", "--level", "1", "--script",
          Write("flood.json", "[" + std::string(2 << 20, ' ') + "]")},
         "flood.json is larger than 1 MB"},
        {{"play", "--headless", "--level", "1", "--script",
          Write("deep.json", std::string(100'000, '[') + std::string(100'000, ']'))},
         "deep.json: the script is lists and objects nested deeper than 256 at line 1, column 257"},
        {{"play", "--headless", "--level", "1", "--script",
          Write("far.json", R"([{"at": 1, "tap": [1e300, 1e300]}])")},
         "far.json: step 1: \"tap\": the point [1e+300, 1e+300] is out of range"},
        {{"--assets", assets, "play", "--headless", "--level", "1"}, "unknown component 'TapProbe'"},
        {{"--assets", assets, "play", "--headless", "--level", "2"}, "level 2 is faulty"},
        {{"--assets", assets, "play", "--headless", "--level", "3"},
         "level 3 is not shipped: levels 1 to 2 are"},
        {{"play", "--headless", "--level", "0"}, "--level: expected a level number from 1, got '0'"},
        {{"play", "--headless", "--level", "-1"}, "--level: expected a level number from 1, got '-1'"},
        // Every number past the end gets the same answer, however large.
        {{"play", "--headless", "--level", std::to_string(ShippedLevels() + 1)},
         "level " + std::to_string(ShippedLevels() + 1) + pastTheEnd},
        {{"play", "--headless", "--level", "600"}, "level 600" + pastTheEnd},
        {{"play", "--headless", "--level", "1000000"}, "level 1000000" + pastTheEnd},
        {{"play", "--headless", "--level", "1000001"}, "level 1000001" + pastTheEnd},
        {{"play", "--headless", "--level", "123456789012345678901234567890"},
         "level 123456789012345678901234567890" + pastTheEnd},
        {{"play", "--headless"}, "--level is required"},
        {{"play", "--headless", "--level", "1", "--seconds", "-2"}, "--seconds"},
        {{"play", "--headless", "--level", "1", "--seconds", "3601"}, "--seconds"},
        {{"play", "--headless", "--level", "1", "--seed", "x"}, "--seed"},
        {{"play", "--headless", "--level", "1", "--frames", "5"}, "not --headless"},
        {{"play", "--level", "1", "--loud"}, "unknown option '--loud'"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& a : c.args) shown += a + " ";
        pinfall_run::Result r = Run(c.args);
        EXPECT_EQ(r.exitCode, 2) << shown << "\n" << r.err;
        EXPECT_EQ(r.out, "") << shown;
        EXPECT_EQ(pinfall_run::Lines(r.err), 1u) << shown << "\n" << r.err;
        EXPECT_EQ(r.err.rfind("pinfall: play: ", 0), 0u) << shown << "\n" << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << shown << "\n" << r.err;
    }
}

// The time played is the step count times the step, with no float left-overs in the record.
TEST_F(PlayCommand, TheSecondsPlayedAreReportedExactly) {
    // The first entry fixes the element type as a pair of text and double; the text goes on the
    // command line and the double is the expected answer.
    for (const auto& [given, played] : {std::pair{"60", 60.0}, {"7.3", 7.3}, {"0.1", 0.1}, {"0.02", 0.02}}) {
        pinfall_run::Result r = Run({"play", "--headless", "--level", "1", "--seconds", given});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        std::optional<engine::JsonValue> doc = engine::JsonValue::Parse(r.out);
        ASSERT_TRUE(doc && doc->Find("seconds")) << r.out;
        // Compares doubles exactly on purpose: the printed number must parse back to the same
        // value as the literal, so 7.299999 for 7.3 fails.
        EXPECT_EQ(doc->Find("seconds")->Number(), played) << r.out;
    }
}

// The window under SDL's dummy driver: the level is drawn and the picture saved.
TEST_F(PlayCommand, InTheWindowTheLevelIsDrawnAndAPictureSaved) {
    const fs::path picture = scratch / "level.bmp";
    pinfall_run::Result r = Run({"play", "--level", "1", "--screenshot", picture.string(), "--frames", "5"},
                                {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_RENDER_DRIVER", "software"}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Has to stop the test here, because file_size throws when the file is missing.
    ASSERT_TRUE(fs::exists(picture)) << r.err;
    // 540 x 960 is 518,400, one byte a pixel, while a 24-bit picture of that size takes 1,555,200
    // bytes and a header. This rules out an empty or cut-off file but does not look at what is
    // drawn.
    EXPECT_GT(fs::file_size(picture), 540u * 960u);
}

// Game seconds pass at the pace of real ones in the window, so half a second of play closes it
// soon after; a window that ignored --seconds would stay until it is told to close at 10 s.
// The dummy driver gives the window on a machine without a display.
TEST_F(PlayCommand, InTheWindowSecondsCloseIt) {
    // A steady clock, so a change of the system time during the run cannot distort the
    // measurement.
    const auto started = std::chrono::steady_clock::now();
    pinfall_run::Result r =
        Run({"play", "--level", "1", "--seconds", "0.5"}, {{"SDL_VIDEODRIVER", "dummy"}}, 10'000);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_GE(seconds, 0.45);
    // The bound leaves room for a slow start yet stays below the 10 s limit. A game that had to be
    // told to close can still exit with 0, so the time is what tells the two endings apart.
    EXPECT_LT(seconds, 8.0);
}

}  // namespace
