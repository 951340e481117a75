// Inputs the fuzz harnesses (fuzz/) are run on, replayed through the very same code: each of these
// once crashed, hung or reached an assertion, or stands for a kind of input that did. Whatever a
// harness finds goes into tests/fixtures/Fuzz/ once it is fixed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/event_dispatcher.h"
#include "engine/log.h"
#include "fuzz_targets.h"
#include "test_runtime.h"

namespace fs = std::filesystem;

namespace {

const fs::path kFuzz = fs::path(PINFALL_FIXTURES_DIR) / "Fuzz";

// Every file of a folder by name: a harness's fixtures (kFuzz / harness) or the shipped levels.
std::map<std::string, std::string> Files(const fs::path& dir) {
    std::map<std::string, std::string> inputs;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        inputs[entry.path().filename().string()] = text.str();
    }
    return inputs;
}

std::map<std::string, std::string> Inputs(const char* harness) {
    return Files(kFuzz / harness);
}

struct Replay : ::testing::Test {
    Replay() {
        if (Morvo::EventDispatcher::Exists()) Morvo::EventDispatcher::Instance()->Dispose();
        engine::Log::SetConsoleEnabled(false);
    }
    ~Replay() override {
        engine::Log::SetConsoleEnabled(true);
        if (Morvo::EventDispatcher::Exists()) Morvo::EventDispatcher::Instance()->Dispose();
    }
    testing_support::TestRun run;
};

TEST_F(Replay, LevelTextsAreRefusedOrPlacedAndStepped) {
    // Placed: a polygon with a corner on the line through its neighbours, which sent Box2D's hull
    // search past eight corners (found by the level harness, and as it found it); and levels of
    // pools a thousand particles strong or packed tighter than their size, which outran the
    // harness's ten seconds under the fuzzer's instrumentation while clearing their contacts one
    // erase at a time (now a fraction of a second each, unsanitized).
    const std::map<std::string, bool> placed = {
        {"collinear_corner.json", true},   {"collinear_corner_found.json", true},
        {"deep_children.json", false},     {"far_body.json", false},
        {"far_pebble.json", false},        {"huge_disc.json", false},
        {"huge_scale.json", false},        {"negative_drag.json", false},
        {"scales_multiplied.json", false}, {"crowded_fill_1.json", true},
        {"crowded_fill_2.json", true},     {"crowded_fill_3.json", true},
        {"crowded_fill_4.json", true}};
    const auto inputs = Inputs("level");
    for (const auto& [name, text] : inputs) {
        ASSERT_TRUE(placed.count(name)) << name << ": say whether it is placed";
        EXPECT_EQ(ExerciseLevelText(*run, text), placed.at(name)) << name;
    }
}

TEST_F(Replay, TheLevelHarnessStepsEveryShippedLevelWholeAndCutsOnlyCrowdedPours) {
    const auto levels = Files(fs::path(PINFALL_ASSETS_DIR) / "Levels");
    EXPECT_GE(levels.size(), 40u);
    for (const auto& [name, text] : levels) {
        bool crowded = true;
        EXPECT_TRUE(ExerciseLevelText(*run, text, 2, kHarnessMaxParticles, &crowded)) << name;
        EXPECT_FALSE(crowded) << name;
    }
    const auto fixtures = Inputs("level");
    for (int k = 1; k <= 4; ++k) {
        const std::string name = "crowded_fill_" + std::to_string(k) + ".json";
        bool crowded = false;
        EXPECT_TRUE(ExerciseLevelText(*run, fixtures.at(name), 6, kHarnessMaxParticles, &crowded));
        EXPECT_TRUE(crowded) << name;
    }
}

TEST_F(Replay, ScriptsAreRefusedOrPlayed) {
    const std::map<std::string, bool> played = {
        {"deep.json", false}, {"far_tap.json", false}, {"edge_taps.json", true}};
    const auto inputs = Inputs("script");
    for (const auto& [name, text] : inputs) {
        ASSERT_TRUE(played.count(name)) << name << ": say whether it is played";
        EXPECT_EQ(ExerciseScriptText(*run, text), played.at(name)) << name;
    }
}

TEST_F(Replay, ProfileBytesLeaveARunThatGoesOn) {
    const fs::path scratch = fs::temp_directory_path() / ("pinfall_fuzz_replay_" + std::to_string(getpid()));
    const auto inputs = Inputs("prefs");
    ASSERT_FALSE(inputs.empty());
    for (const auto& [name, bytes] : inputs) {
        ExerciseProfileBytes(*run, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), scratch);
        run.Step(0.1f);
    }
    fs::remove_all(scratch);
}

}  // namespace
