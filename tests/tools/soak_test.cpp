// A long session: every shipped level that has its scripts is placed, played by its winning and
// its losing script, and cleared, ten times over in one run. What the run holds afterwards — its
// objects, its templates, its memory — must be what it held after the first round.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/pool_manager.h"
#include "engine/clock.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/templates.h"
#include "fixture_scene.h"
#include "level/level_manager.h"
#include "level_player.h"
#include "session.h"

namespace fs = std::filesystem;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // the sanitizer's quarantine holds freed memory on purpose
#else
constexpr bool kSanitized = false;
#endif

constexpr int kRounds = 10;

// Resident memory of this process, in kilobytes.
// Bytes the allocator has handed out and not had back: unlike resident memory it does not hide a
// slow pile-up behind pages already mapped.
size_t HeapInUse() {
    return mallinfo2().uordblks;
}

// Objects waiting in the pools (copies and their children), which a round may leave more or fewer of.
size_t PooledObjects() {
    PoolManager* pool = PoolManager::Instance();
    if (!pool) return 0;
    size_t n = 0;
    engine::ForEachDescendant(pool->GetGameObject(), [&](engine::GameObject&) { ++n; });
    return n - 1;
}

long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

struct Scripted {
    int level;
    std::vector<PlayStep> steps;
};

std::vector<Scripted> ShippedScripts() {
    const fs::path folder = fs::path(PINFALL_FIXTURES_DIR).parent_path() / "levels";
    std::vector<Scripted> out;
    for (int level = 1; level <= 500; ++level) {
        char name[16];
        std::snprintf(name, sizeof name, "Lv_%03d", level);
        if (!fs::exists(fs::path(PINFALL_ASSETS_DIR) / "Levels" / (std::string(name) + ".json"))) break;
        for (const char* kind : {"win", "lose"}) {
            const fs::path file = folder / (std::string(name) + "." + kind + ".json");
            if (!fs::exists(file)) continue;
            Scripted s{level, {}};
            std::string error;
            EXPECT_TRUE(ParsePlayScript(testing_support::ReadFixture(file.string()), s.steps, &error))
                << file << ": " << error;
            out.push_back(std::move(s));
        }
    }
    return out;
}

TEST(Soak, TenRoundsOfEveryScriptedLevelLeaveTheRunAsTheFirstRoundDid) {
    const std::vector<Scripted> scripts = ShippedScripts();
    if (scripts.empty()) GTEST_SKIP() << "no level ships with its scripts yet";

    engine::ManualClock clock;
    SessionOptions o;
    o.assetsRoot = PINFALL_ASSETS_DIR;
    o.clock = &clock;
    o.boot = true;
    engine::Log::SetConsoleEnabled(false);
    Session session(o);
    engine::Log::SetConsoleEnabled(true);
    ASSERT_TRUE(session.Booted());
    engine::Runtime& run = session.Runtime();

    struct Mark {
        size_t placed, pooled, live, templates, heap;
        long kb;
    };
    std::vector<Mark> marks;
    for (int round = 0; round < kRounds; ++round) {
        for (const Scripted& s : scripts) {
            // Every play from the same seed, as `pinfall play` starts: the rounds then repeat, and
            // the pools — filled to the most a level has out at once — have no reason to grow.
            run.Rng().Seed(1);
            LevelPlayer player(run);
            std::string error;
            ASSERT_TRUE(player.Load(s.level, &error)) << error;
            ASSERT_TRUE(player.SetScript(s.steps, &error)) << error;
            player.Play(30);
            LevelManager::Instance()->Clear();
            run.RunFor(0.1f);
        }
        const size_t pooled = PooledObjects();
        marks.push_back({run.ObjectCount() - pooled, pooled, engine::Object::LiveCount(),
                         run.Templates().TemplateCount(), HeapInUse(), ResidentKb()});
    }
    for (size_t i = 0; i < marks.size(); ++i)
        std::printf(
            "round %zu: %zu objects placed, %zu waiting in pools, %zu live ids, %zu templates, %zu kB "
            "of heap, %ld kB resident\n",
            i + 1, marks[i].placed, marks[i].pooled, marks[i].live, marks[i].templates, marks[i].heap / 1024,
            marks[i].kb);
    const Mark& first = marks.front();
    const Mark& last = marks.back();
    EXPECT_EQ(last.placed, first.placed);
    // Pools keep what they were given back, up to the most one play had out at once; which play
    // that is may shift from one round to the next, so they may grow a little, never without end.
    EXPECT_LE(last.pooled, 2 * first.pooled + 64);
    EXPECT_LE(last.templates, first.templates);
    if (!kSanitized) {
        EXPECT_LT(last.kb - first.kb, 4 * 1024) << "resident memory grew round after round";
        // A round plays some eighty levels: a few bytes kept per play would show here.
        EXPECT_LT(double(last.heap) - double(first.heap), 256.0 * 1024) << "the heap grew round after round";
    }
}

}  // namespace
