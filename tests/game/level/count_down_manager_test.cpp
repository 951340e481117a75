// Hearts and immunity on the countdown manager: the catch-up with wall-clock time at start-up,
// regeneration while the game runs, immunity, and the lives constants.
#include "level/count_down_manager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/event_dispatcher.h"
#include "core/morvo_logs.h"
#include "data/saver_data.h"
#include "engine/runtime.h"
#include "level/constants.h"
#include "test_runtime.h"

namespace {

struct Profile {
    Profile(int hearts, int64_t remainHeart, int64_t sinceLastTick, int pet = -1, std::string scenary = {},
            int64_t immune = 0)
        : hearts(hearts),
          remainHeart(remainHeart),
          sinceLastTick(sinceLastTick),
          pet(pet),
          scenary(std::move(scenary)),
          immune(immune) {}
    int hearts;
    int64_t remainHeart;    // R: seconds that were left at the last tick
    int64_t sinceLastTick;  // now − UpdateHeartTime
    int pet;                // the current pet, −1 for none
    std::string scenary;
    int64_t immune;
};

struct CountDownManagerTest : ::testing::Test {
    testing_support::TestRun run;
    int64_t now = 0;

    CountDownManagerTest() {
        Reset();
        SaverData::LoadAll();
        now = run.clock.UnixSeconds();
    }
    ~CountDownManagerTest() override { Reset(); }
    static void Reset() {
        if (Morvo::EventDispatcher::Exists()) Morvo::EventDispatcher::Instance()->Dispose();
        // Until a manager wakes in this run, heart changes start nothing.
        SaverData::OnHeartChanged() = nullptr;
    }

    // Writes the saved values the way a previous run left them, without waking the manager.
    void Store(const Profile& p) {
        SaverData::SetScenary(p.scenary);
        if (p.pet >= 0) {
            SaverData::BuyPetSkin(p.pet, 0);
            SaverData::SetCurrentPetSkin(p.pet, 0);
        }
        SaverData::SetHeart(p.hearts);
        SaverData::SetTimeRemainHeart(p.remainHeart);
        SaverData::SetUpdateHeartTime(now - p.sinceLastTick);
        SaverData::SetTimeImmune(p.immune);
    }
    CountDownManager* Launch(const Profile& p) {
        Store(p);
        return CountDownManager::Instance();
    }
    static CountdownTimerUtility& Heart(CountDownManager* m) {
        return *m->Countdown(CountDownKey::Normal_Heart);
    }
};

TEST_F(CountDownManagerTest, CatchUpAtLaunchCreditsTheHeartsThatCameDueWhileClosed) {
    struct Case {
        const char* name;
        Profile profile;
        int hearts;
        int64_t countdown;     // what the heart countdown was started with (0: not started)
        bool stamped = false;  // the last tick's time became now
    };
    const Case cases[] = {
        // d = 999: d − R = 899 < P, one heart, the next due in 100 + 900 − 999.
        {"one heart", {1, 100, 1000}, 2, 1},
        // d = 1,999: k = 2, three hearts, capped at the maximum; nothing left to count.
        {"capped", {1, 100, 2000}, 3, -1},
        // d = 49: the heart is not due yet.
        {"not due", {1, 100, 50}, 1, 51},
        // d exactly R: that heart has just come, a whole period starts.
        {"just due", {1, 100, 101}, 2, 900},
        // A tick a second ago (d = 0) leaves everything to the next heart change.
        {"too soon", {1, 100, 1}, 1, 0},
        {"from empty", {0, 900, 1801}, 2, 900},
        // Pet 1 shortens the period to 720 s: d − R = 899 gives k = 1.
        {"pet 1", {0, 100, 1000, 1}, 2, 541},
        // Pet 4: 765 s.
        {"pet 4", {0, 100, 1000, 4}, 2, 631},
        // Group "Scenary_1" caps the hearts at two.
        {"two hearts at most", {1, 100, 1000, -1, "Scenary_1"}, 2, -1},
        // Full hearts: only the time is stored, however long the game was closed.
        {"full", {3, 100, 5000}, 3, 0, true},
        // Immunity reads as full hearts, whatever is stored.
        {"immune", {0, 100, 5000, -1, "", 300}, 3, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestRun fresh;
        now = fresh.clock.UnixSeconds();
        Reset();
        SaverData::LoadAll();
        CountDownManager* manager = Launch(c.profile);
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(SaverData::Heart(), c.hearts);
        EXPECT_EQ(manager->TimeRemainCountHeart(), c.countdown);
        EXPECT_EQ(Heart(manager).StillCountDown(), c.countdown != 0);
        if (c.stamped) {
            EXPECT_EQ(SaverData::UpdateHeartTime(), now);
        }
        EXPECT_EQ(SaverData::TimeRemainHeart(), c.profile.remainHeart);  // only ticks store it
    }
}

TEST_F(CountDownManagerTest, CatchUpOnReturnRestartsARunningCountdownOnlyWhenForced) {
    for (bool force : {false, true}) {
        SCOPED_TRACE(force ? "forced" : "not forced");
        testing_support::TestRun fresh;
        now = fresh.clock.UnixSeconds();
        Reset();
        SaverData::LoadAll();
        // d = 80 of R = 200: the countdown runs at 120 s.
        CountDownManager* manager = Launch({1, 200, 81});
        ASSERT_EQ(manager->TimeRemainCountHeart(), 120);

        // Fifty seconds in the background, no ticks: d = 130, 70 s left.
        fresh.clock.Advance(50);
        manager->HeartCountDown(force);
        EXPECT_EQ(manager->TimeRemainCountHeart(), force ? 70 : 120);
        EXPECT_EQ(SaverData::Heart(), 1);
    }
}

TEST_F(CountDownManagerTest, TicksStoreTheRemainderAndTheLastHeartStopsTheRegeneration) {
    // d = 999 of R = 100: the one heart missing came while closed.
    CountDownManager* manager = Launch({2, 100, 1000});
    EXPECT_EQ(SaverData::Heart(), 3);
    EXPECT_EQ(manager->TimeRemainCountHeart(), -1);

    // Losing a heart starts one full period.
    SaverData::SetHeart(2);
    EXPECT_EQ(manager->TimeRemainCountHeart(), 900);
    EXPECT_EQ(SaverData::UpdateHeartTime(), now);
    run.clock.Advance(3);
    run.Step(3);
    EXPECT_EQ(manager->TimeRemainCountHeart(), 897);
    EXPECT_EQ(SaverData::TimeRemainHeart(), 897);
    EXPECT_EQ(SaverData::UpdateHeartTime(), now + 3);

    // A second loss while it runs does not restart it.
    SaverData::SetHeart(1);
    EXPECT_EQ(manager->TimeRemainCountHeart(), 897);
}

TEST_F(CountDownManagerTest, EachPeriodThatRunsOutAddsOneHeart) {
    CountDownManager* manager = Launch({1, 100, 1000});  // 2 hearts, the next in 1 s
    ASSERT_EQ(manager->TimeRemainCountHeart(), 1);

    run.Step(1);
    EXPECT_EQ(SaverData::Heart(), 3);
    // Full: the count goes on below zero and the stamp says so until the next tick.
    EXPECT_EQ(SaverData::UpdateHeartTime(), -1);
    run.Step(1);
    EXPECT_EQ(manager->TimeRemainCountHeart(), -1);
    EXPECT_EQ(SaverData::TimeRemainHeart(), -1);
    EXPECT_EQ(SaverData::UpdateHeartTime(), now);
    run.Step(5);
    EXPECT_EQ(SaverData::Heart(), 3);

    // Still below the cap after a heart: the next period starts at once.
    SaverData::SetHeart(0);
    Heart(manager).StartCountDown(2, 1, true);
    run.Step(2);
    EXPECT_EQ(SaverData::Heart(), 1);
    EXPECT_EQ(manager->TimeRemainCountHeart(), 900);
}

TEST_F(CountDownManagerTest, DisabledManagerNeitherStoresTicksNorAddsHearts) {
    CountDownManager* manager = Launch({1, 100, 50});  // 51 s to the next heart
    manager->SetEnabled(false);
    run.Step(3);
    EXPECT_EQ(manager->TimeRemainCountHeart(), 48);
    EXPECT_EQ(SaverData::TimeRemainHeart(), 100);

    Heart(manager).StartCountDown(1, 1, true);
    run.Step(1);
    EXPECT_EQ(SaverData::Heart(), 1);

    // Enabled again it attaches once: one heart per period, not two.
    manager->SetEnabled(true);
    manager->SetEnabled(false);
    manager->SetEnabled(true);
    Heart(manager).StartCountDown(1, 1, true);
    run.Step(1);
    EXPECT_EQ(SaverData::Heart(), 2);
    EXPECT_EQ(SaverData::TimeRemainHeart(), 0);
}

TEST_F(CountDownManagerTest, ImmunityRunsDownOnlyWhileTheGameRuns) {
    CountDownManager* manager = Launch({1, 100, 50, -1, "", 3});
    EXPECT_EQ(manager->TimeImmune(), 3);
    EXPECT_EQ(SaverData::Heart(), 3);

    run.Step(2);
    EXPECT_EQ(SaverData::TimeImmune(), 1);
    // Time away does not count against immunity.
    run.clock.Advance(600);
    manager->HeartImmuneCountDown(true);
    EXPECT_EQ(manager->TimeImmune(), 1);

    run.Step(1);
    EXPECT_EQ(SaverData::TimeImmune(), 0);
    EXPECT_EQ(SaverData::Heart(), 1);

    // A new spell restarts the countdown only when forced while it runs.
    SaverData::SetTimeImmune(300);
    manager->HeartImmuneCountDown(false);
    EXPECT_EQ(manager->TimeImmune(), 300);
    SaverData::SetTimeImmune(600);
    manager->HeartImmuneCountDown(false);
    EXPECT_EQ(manager->TimeImmune(), 300);
    manager->HeartImmuneCountDown(true);
    EXPECT_EQ(manager->TimeImmune(), 600);
}

TEST_F(CountDownManagerTest, WithoutImmunityNoImmuneCountdownStarts) {
    CountDownManager* manager = Launch({3, 0, 0});
    EXPECT_FALSE(manager->Countdown(CountDownKey::Count_Down_Immune)->StillCountDown());
    EXPECT_EQ(manager->TimeImmune(), 0);
}

TEST(LivesConstantsTest, HeartPeriodAndCapFollowPetAndGroup) {
    testing_support::TestRun run;
    SaverData::OnHeartChanged() = nullptr;
    SaverData::LoadAll();
    EXPECT_EQ(Constants::MaxLives(), 3);
    EXPECT_EQ(Constants::TimePerHeartAfterEffect(), 900);
    SaverData::SetScenary("Scenary_1");
    EXPECT_EQ(Constants::MaxLives(), 2);
    SaverData::SetScenary("Scenary_2");
    EXPECT_EQ(Constants::MaxLives(), 3);

    struct Case {
        int pet;
        int period;
        float coinBonus;
    };
    for (Case c : {Case{0, 900, 1.3f}, Case{1, 720, 1.0f}, Case{2, 900, 1.2f}, Case{3, 900, 1.0f},
                   Case{4, 765, 1.25f}}) {
        SaverData::BuyPetSkin(c.pet, 0);
        SaverData::SetCurrentPetSkin(c.pet, 0);
        ASSERT_EQ(SaverData::CurrentPetSelect(), c.pet);
        EXPECT_EQ(Constants::TimePerHeartAfterEffect(), c.period) << c.pet;
        EXPECT_FLOAT_EQ(Constants::CoinBonus(), c.coinBonus) << c.pet;
    }
}

}  // namespace
