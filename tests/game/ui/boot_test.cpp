// The game scene's start-up on a first launch and on later ones: the saved records, today's
// launch count, the daily win count, the gift list built from what the player owns, and the
// registry sized to the levels that ship. A launch is a new run over the same data folder; a
// scene reload within a run boots again without reading the profile back.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/event_dispatcher.h"
#include "core/morvo_logs.h"
#include "data/saver_data.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "level/count_down_manager.h"
#include "level/level_gifts.h"
#include "level/resources_data.h"
#include "test_runtime.h"
#include "ui/bootstrap.h"

namespace {

struct TempDir {
    std::string path = (std::filesystem::temp_directory_path() / "pinfall-boot-XXXXXX").string();
    TempDir() {
        if (!mkdtemp(path.data())) path.clear();
    }
    ~TempDir() {
        if (!path.empty()) std::filesystem::remove_all(path);
    }
};

struct BootTest : ::testing::Test {
    TempDir dir;
    int64_t now = 1'767'225'600;
    std::unique_ptr<testing_support::TestRun> run;
    engine::LogCapture logs;

    ~BootTest() override {
        run.reset();
        Reset();
    }
    static void Reset() {
        if (LevelGifts::Exists()) LevelGifts::Instance()->Dispose();
        if (Morvo::EventDispatcher::Exists()) Morvo::EventDispatcher::Instance()->Dispose();
        SaverData::OnHeartChanged() = nullptr;
        Morvo::Logs::Settings() = {};
    }

    // The game started again, `seconds` after the last launch: the last run saves as it does
    // at shutdown, a new one boots over the same folder.
    void Launch(int64_t seconds = 0) {
        if (run) SaverData::SaveOnShutdown();
        run.reset();
        Reset();
        now += seconds;
        run = std::make_unique<testing_support::TestRun>(PINFALL_ASSETS_DIR, 1, dir.path);
        run->clock.Set(now);
        Boot();
    }
    // The boot of the game scene, as a scene load places it.
    void Boot() { (*run)->CreateObject("Bootstrap")->AddComponent<Bootstrap>(); }
    static std::vector<std::string> WorkingIds() {
        std::vector<std::string> ids;
        for (const auto& g : LevelGifts::Instance()->Gifts()->Data()) ids.push_back(g.action->GetID());
        return ids;
    }
    static bool Skipped(const std::string& id) {
        const auto& skip = SaverData::GiftSkipID();
        return std::find(skip.begin(), skip.end(), id) != skip.end();
    }
};

TEST_F(BootTest, AFirstLaunchLoadsFreshRecordsAndCountsOneLaunchToday) {
    ASSERT_FALSE(dir.path.empty());
    Launch();
    EXPECT_TRUE(Morvo::Logs::Settings().LogEnable);
    EXPECT_EQ(Bootstrap::RequestedFrameRate(), 60);
    EXPECT_NE((*run)->FindObjectOfType<ResourcesData>(), nullptr);
    EXPECT_NE((*run)->FindObjectOfType<CountDownManager>(), nullptr);

    EXPECT_EQ(SaverData::Heart(), 3);
    EXPECT_EQ(SaverData::IQ(), 50);
    EXPECT_TRUE(SaverData::Music());
    EXPECT_EQ(SaverData::TimePlayPerDay(), 1);
    EXPECT_EQ(SaverData::LastDayPlayGame(), SaverData::TodayFileTime());
    // Hero 0 skin 0 comes with every profile and goes on the skip list; the gifts are all there.
    EXPECT_TRUE(Skipped("h00"));
    EXPECT_EQ(LevelGifts::Instance()->NumberGift(),
              static_cast<int>(LevelGifts::Instance()->Gifts()->data.size()));
}

TEST_F(BootTest, TheRegistryNamesExactlyTheLevelsThatShip) {
    Launch();
    int shipped = 0;
    while (std::filesystem::exists(std::string(PINFALL_ASSETS_DIR) + "/" + ResourcesData::LevelPath(shipped) +
                                   ".json"))
        ++shipped;
    ASSERT_GT(shipped, 0);
    EXPECT_EQ(ResourcesData::Instance()->MaxLevel(), shipped);
}

TEST_F(BootTest, LaunchesAreCountedPerDayAndTheDailyWinsResetOnADayWithoutThePrompt) {
    Launch();
    SaverData::SetNumberTimePlayOnDay(2);
    SaverData::SetLastTimeShowPopupRate(SaverData::TodayDayOfMonth());
    Launch(3600);
    EXPECT_EQ(SaverData::TimePlayPerDay(), 2);
    EXPECT_EQ(SaverData::NumberTimePlayOnDay(), 2) << "the prompt was shown today";

    Launch(24 * 3600);
    EXPECT_EQ(SaverData::TimePlayPerDay(), 1);
    EXPECT_EQ(SaverData::LastDayPlayGame(), SaverData::TodayFileTime());
    EXPECT_EQ(SaverData::NumberTimePlayOnDay(), 0);
}

TEST_F(BootTest, ASceneReloadBootsAgainWithoutReadingBackTheProfileOrCountingALaunch) {
    Launch();
    // Progress made since the last save lives only in memory.
    SaverData::SetLevelUnlocked(4);
    SaverData::SetCoin(120);
    Boot();
    EXPECT_EQ(SaverData::LevelUnlocked(), 4);
    EXPECT_EQ(SaverData::Coin(), 120);
    EXPECT_EQ(SaverData::TimePlayPerDay(), 1);
}

TEST_F(BootTest, TheGiftListLeavesOutOwnedSkinsAndSavedSkipsAtTheNextLaunch) {
    Launch();
    const std::vector<std::string> all = WorkingIds();
    ASSERT_GE(all.size(), 3u);
    // A skin bought in the shop and a gift handed out but not claimed.
    auto* hero = dynamic_cast<GiftActionHero*>(LevelGifts::Instance()->Gifts()->data[0].action.get());
    ASSERT_NE(hero, nullptr);
    SaverData::BuyHeroSkin(hero->IndexHero(), hero->IndexSkin());
    SaverData::AddNewIDRewardSkip(all[2]);

    Launch();
    std::vector<std::string> expected = all;
    std::erase(expected, all[0]);
    std::erase(expected, all[2]);
    EXPECT_EQ(WorkingIds(), expected);
}

TEST_F(BootTest, UpdateListGiftListsReachedGiftsNeitherOwnedNorListed) {
    Launch();
    const auto& data = LevelGifts::Instance()->Gifts()->Data();
    ASSERT_GE(data.size(), 4u);
    // Gifts 0 to 3 reached; gift 1 listed already, gift 0 claimed.
    SaverData::SetIndexGift(4);
    SaverData::SetGiftHaveNotGot({1});
    if (auto* h = dynamic_cast<GiftActionHero*>(data[0].action.get()))
        SaverData::GetHero(h->IndexHero())->BuySkin(h->IndexSkin());
    Bootstrap::UpdateListGift();
    std::vector<int> expected = {1};
    for (int i : {0, 2, 3})
        if (!data[static_cast<size_t>(i)].action->IsGot()) expected.push_back(i);
    ASSERT_GT(expected.size(), 1u) << "the shipped list should have an unclaimed gift among the first four";
    EXPECT_EQ(SaverData::GiftHaveNotGot(), expected);
    EXPECT_EQ(std::count(expected.begin(), expected.end(), 0), 0) << "gift 0 was claimed";
    Bootstrap::UpdateListGift();
    EXPECT_EQ(SaverData::GiftHaveNotGot(), expected) << "nothing listed twice";
}

}  // namespace
