// The shipped levels as puzzles: each one's winning and losing tap scripts, played through the
// real pinfall binary, end the way the level is meant to, byte for byte the same on every run;
// and left alone, nothing in a level falls, slides or sets off on its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../app/run_pinfall.h"
#include "core/event_dispatcher.h"
#include "engine/game_object.h"
#include "engine/json_value.h"
#include "engine/rigidbody2d.h"
#include "level_player.h"
#include "test_runtime.h"

namespace fs = std::filesystem;

namespace {

const fs::path kScripts = fs::path(PINFALL_FIXTURES_DIR).parent_path() / "levels";

// The levels that ship with a winning and a losing script.
constexpr int kFirstScripted = 1;
constexpr int kLastScripted = 40;

std::string LevelName(int level) {
    char name[16];
    std::snprintf(name, sizeof name, "Lv_%03d", level);
    return name;
}

std::vector<int> ScriptedLevels() {
    std::vector<int> levels;
    for (int n = kFirstScripted; n <= kLastScripted; ++n) levels.push_back(n);
    return levels;
}

std::string ShowLevel(const testing::TestParamInfo<int>& info) {
    return LevelName(info.param);
}

class LevelScripts : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        scratch = fs::temp_directory_path() /
                  ("pinfall_levels_" + std::to_string(getpid()) + "_" + LevelName(GetParam()));
        fs::remove_all(scratch);
        fs::create_directories(scratch);
    }
    void TearDown() override { fs::remove_all(scratch); }

    // Plays the script twice and checks the outcome; returns the record for further checks.
    engine::JsonValue PlaysTo(const std::string& kind, const std::string& outcome) {
        const fs::path script = kScripts / (LevelName(GetParam()) + "." + kind + ".json");
        EXPECT_TRUE(fs::exists(script)) << script;
        const std::vector<std::string> args = {
            "play", "--headless", "--level", std::to_string(GetParam()), "--script", script.string()};
        const pinfall_run::Result first = pinfall_run::Run(scratch, args);
        const pinfall_run::Result second = pinfall_run::Run(scratch, args);
        EXPECT_EQ(first.exitCode, 0) << first.err;
        EXPECT_EQ(first.out, second.out) << "two runs of " << script.filename() << " differ";
        std::optional<engine::JsonValue> doc = engine::JsonValue::Parse(first.out);
        if (!doc || !doc->IsObject() || !doc->Find("outcome")) {
            ADD_FAILURE() << "no record from " << script.filename() << ":\n" << first.out << first.err;
            return engine::JsonValue();
        }
        EXPECT_EQ(doc->Find("outcome")->String(), outcome) << script.filename() << "\n" << first.out;
        return *doc;
    }
    fs::path scratch;
};

// The losing script is the wrong move a player is likely to make; the level must punish it
// with a real loss (a death), not leave the hero stuck.
TEST_P(LevelScripts, TheWinningScriptWinsAndTheLosingOneLoses) {
    const engine::JsonValue won = PlaysTo("win", "win");
    const engine::JsonValue lost = PlaysTo("lose", "lose");
    // A loss is reported by the death that caused it.
    bool death = false;
    if (const engine::JsonValue* events = lost.Find("events"))
        for (const engine::JsonValue& e : events->Elements())
            if (e.Find("interactive") && e.Find("interactive")->String() == "Destroy" &&
                e.Find("type")->String() != "Enemy")
                death = true;
    EXPECT_TRUE(death) << "the losing script of " << LevelName(GetParam()) << " loses without a death";
    (void)won;
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelScripts, testing::ValuesIn(ScriptedLevels()), ShowLevel);

// Left alone: what a level holds up rests where it was placed (nothing starts in the air and
// drops), and nobody sets off before the player has done anything.
class LevelAtRest : public testing::TestWithParam<int> {};

TEST_P(LevelAtRest, NothingFallsOrSetsOffUntouched) {
    if (Morvo::EventDispatcher::Exists()) Morvo::EventDispatcher::Instance()->Dispose();
    {
        testing_support::TestRun run;
        LevelPlayer player(*run);
        std::string error;
        ASSERT_TRUE(player.Load(GetParam(), &error)) << error;
        const float step = run->GetTime().fixedDeltaTime;
        // The first step places the bodies where the level manager put the level.
        player.Frame(step);
        std::map<std::string, engine::Vec2> start;
        auto bodies = [&](auto&& visit) {
            engine::ForEachDescendant(*player.LevelRoot(), [&](engine::GameObject& g) {
                if (!g.ActiveInHierarchy()) return;
                if (auto* rb = g.GetComponent<engine::Rigidbody2D>();
                    rb && rb->BodyType() == engine::RigidbodyType2D::Dynamic)
                    visit(engine::ObjectPath(g), rb->Position());
            });
        };
        bodies([&](const std::string& path, engine::Vec2 at) { start[path] = at; });
        ASSERT_FALSE(start.empty());
        player.Play(1);
        bodies([&](const std::string& path, engine::Vec2 at) {
            // Arrows and the like are made during play; only what the level placed is held.
            auto placed = start.find(path);
            if (placed == start.end()) return;
            const engine::Vec2 from = placed->second;
            EXPECT_LT(engine::Vec2::Distance(from, at), 0.03f)
                << path << " moved from " << from.x << ", " << from.y << " to " << at.x << ", " << at.y;
        });
        const PlayResult alone = player.Play(19);
        EXPECT_EQ(alone.outcome, "none") << alone.ToJson();
        // The hero waits for the player: nothing he wants is in his sight before then.
        bodies([&](const std::string& path, engine::Vec2 at) {
            if (path.size() < 5 || path.compare(path.size() - 5, 5, "/Hero") != 0) return;
            if (auto placed = start.find(path); placed != start.end()) {
                EXPECT_LT(engine::Vec2::Distance(placed->second, at), 0.03f) << path << " set off on his own";
            }
        });
    }
    if (Morvo::EventDispatcher::Exists()) Morvo::EventDispatcher::Instance()->Dispose();
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelAtRest, testing::ValuesIn(ScriptedLevels()), ShowLevel);

}  // namespace
