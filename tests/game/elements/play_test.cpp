// Levels with elements played headlessly as `pinfall play --headless` plays them: they pass the
// level checker, and the same script gives the same record, particles and all.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/event_dispatcher.h"
#include "level_check.h"
#include "level_player.h"
#include "test_runtime.h"

namespace fs = std::filesystem;

namespace elements_test {
namespace {

// The game's assets with the fixture levels in place of the shipped ones.
struct ElementAssets {
    fs::path root;
    ElementAssets() {
        root = fs::temp_directory_path() / ("pinfall-elements-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        for (const fs::directory_entry& e : fs::directory_iterator(PINFALL_ASSETS_DIR))
            if (e.path().filename() != "Levels")
                fs::copy(e.path(), root / e.path().filename(), fs::copy_options::recursive);
        fs::copy(fs::path(PINFALL_FIXTURES_DIR) / "Elements" / "Levels", root / "Levels",
                 fs::copy_options::recursive);
    }
    ~ElementAssets() { fs::remove_all(root); }
};

PlayResult Play(const ElementAssets& assets, int level, const std::string& script, float seconds) {
    if (Morvo::EventDispatcher::Exists()) Morvo::EventDispatcher::Instance()->Dispose();
    testing_support::TestRun run(assets.root.string(), 1, {}, true);
    LevelPlayer player(*run);
    std::string error;
    EXPECT_TRUE(player.Load(level, &error)) << error;
    std::vector<PlayStep> steps;
    EXPECT_TRUE(ParsePlayScript(script, steps, &error)) << error;
    EXPECT_TRUE(player.SetScript(steps, &error)) << error;
    PlayResult result = player.Play(seconds);
    if (Morvo::EventDispatcher::Exists()) Morvo::EventDispatcher::Instance()->Dispose();
    return result;
}

TEST(ElementLevels, PassTheCheckerAndPlayTheSameEveryTime) {
    ElementAssets assets;
    {
        testing_support::TestRun run(assets.root.string());
        for (const char* file : {"Lv_001.json", "Lv_002.json"}) {
            const std::vector<LevelFault> faults =
                CheckLevelFile(*run, (assets.root / "Levels" / file).string());
            EXPECT_TRUE(faults.empty()) << file << ": " << faults.front().Line();
        }
    }
    const std::string tap = R"([{"at": 0.4, "tap": "Pin_1"}])";
    const PlayResult a = Play(assets, 1, tap, 4), b = Play(assets, 1, tap, 4);
    EXPECT_EQ(a.ToJson(), b.ToJson());
    ASSERT_FALSE(a.events.empty());
    EXPECT_EQ(a.events.front().event, "ActiveObject");
    // The particles are part of the state: a moment more of pouring changes the hash.
    const PlayResult c = Play(assets, 1, tap, 4.02f);
    EXPECT_NE(a.stateHash, c.stateHash);
    const PlayResult gas = Play(assets, 2, "[]", 3), again = Play(assets, 2, "[]", 3);
    EXPECT_EQ(gas.ToJson(), again.ToJson());
}

}  // namespace
}  // namespace elements_test
