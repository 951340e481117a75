// The profile across the game's life: going to the background and back, and a restart hours
// later over the same preference file, with hearts spent before and refilled by the wall clock.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/prefs.h"
#include "level/count_down_manager.h"
#include "level_flow_fixture.h"

namespace {

// One launch of the game over a data folder; the test body is the caller's.
struct Session : LevelFlowFixture {
    explicit Session(std::string dataDir, int64_t now) : LevelFlowFixture(std::move(dataDir)) {
        run.clock.Set(now);
        countdowns = CountDownManager::Instance();
    }
    void TestBody() override {}
    // Real seconds pass on the wall clock and in the frame loop alike.
    void Wait(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            run.clock.Advance(1);
            run.Step(1.0f);
        }
    }
    CountDownManager* countdowns = nullptr;
};

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        path = std::filesystem::temp_directory_path() /
               ("pinfall_session_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

constexpr int64_t kStart = 1'767'225'600;  // a midnight

TEST(Session, HeartsSpentBeforeARestartComeBackByTheWallClock) {
    struct Case {
        const char* name;
        int64_t away;
        int hearts;
    };
    for (const Case& c : {Case{"a quarter of an hour", 1000, 2}, Case{"hours", 3 * 3600, 3}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        int64_t quitAt = 0;
        int64_t remainAtQuit = 0;
        {
            Session first(dir.path.string(), kStart);
            first.Play(0, false);
            first.Play(0, false);
            first.Wait(10);
            ASSERT_EQ(SaverData::Heart(), 1);
            ASSERT_EQ(SaverData::IQ(), 47);
            remainAtQuit = SaverData::TimeRemainHeart();
            ASSERT_GT(remainAtQuit, 800);
            quitAt = first.run.clock.UnixSeconds();
            first.run->Quit();
        }
        Session second(dir.path.string(), quitAt + c.away);
        EXPECT_EQ(SaverData::Heart(), c.hearts);
        EXPECT_EQ(SaverData::IQ(), 47);
        EXPECT_EQ(SaverData::NumberTimePlay(), 2);
        if (c.hearts < 3) {
            // One heart came while away; the next is due a period after the one that came.
            EXPECT_EQ(second.countdowns->TimeRemainCountHeart(), remainAtQuit + 900 - (c.away - 1));
        } else {
            EXPECT_FALSE(second.countdowns->Countdown(CountDownKey::Normal_Heart)->StreamIsLive());
        }
    }
}

TEST(Session, BackgroundSavesAndTheReturnReadsBackAndCatchesUp) {
    TempDir dir;
    Session s(dir.path.string(), kStart);
    s.Play(0, false);  // a heart spent, its countdown running
    SaverData::SetCoin(77);
    s.levels->ShowRateMe();  // today's prompt: no more daily wins counted today
    ASSERT_EQ(SaverData::NumberTimePlayOnDay(), INT_MIN);

    s.run->SetPaused(true);
    {
        engine::Prefs onDisk(dir.path.string() + "/prefs.json");
        onDisk.Load();
        EXPECT_NE(onDisk.GetString(SaverData::KeyPlayer).find("77"), std::string::npos);
    }
    // What changed in memory after the save is what the store had.
    SaverData::SetCoin(5);
    s.run.clock.Advance(1000);
    s.run->SetPaused(false);
    EXPECT_EQ(SaverData::Coin(), 77);
    EXPECT_EQ(SaverData::Heart(), 3);
    // Same day: the prompt's mark on the daily wins stays.
    EXPECT_EQ(SaverData::NumberTimePlayOnDay(), INT_MIN);

    // A day later the daily wins count from nothing again.
    s.run->SetPaused(true);
    s.run.clock.Advance(24 * 3600);
    s.run->SetPaused(false);
    EXPECT_EQ(SaverData::NumberTimePlayOnDay(), 0);
}

TEST(Session, ImmunityLeftAtTheBackgroundResumesWhereItStopped) {
    TempDir dir;
    Session s(dir.path.string(), kStart);
    SaverData::SetTimeImmune(100);
    s.countdowns->HeartImmuneCountDown(true);
    s.Wait(10);
    s.run->SetPaused(true);
    s.run.clock.Advance(5000);
    s.run->SetPaused(false);
    EXPECT_EQ(s.countdowns->TimeImmune(), 90);
}

}  // namespace
