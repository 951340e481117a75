// Hearts and immunity as the player meets them: the heart rows and their countdown lines, the
// out-of-lives offers from the home screen, and the two popups that give a heart or immunity.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/prefs.h"
#include "engine/transform.h"
#include "level/constants.h"
#include "level/count_down_manager.h"
#include "level/life_remain_infor.h"
#include "level/normal_life_shower.h"
#include "level_flow_fixture.h"
#include "ui/bonus_life_popup.h"
#include "ui/home_panel.h"
#include "ui/immune_life_popup.h"

namespace {

struct Lives : LevelFlowFixture {
    CountDownManager* countdowns = CountDownManager::Instance();
    engine::GameObject* rows = nullptr;

    void PlaceRows() {
        rows = run->InstantiateTemplate("Prefabs/LevelFlow/HeartRows");
        ASSERT_NE(rows, nullptr);
    }
    template <class T>
    T* Part(const char* name) const {
        engine::Transform* t = rows->GetTransform().Find(name);
        return t ? t->Owner().GetComponent<T>() : nullptr;
    }
    bool Active(const char* path) const { return rows->GetTransform().Find(path)->Owner().ActiveSelf(); }
    // Real seconds pass on the wall clock and in the frame loop alike.
    void Wait(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            run.clock.Advance(1);
            run.Step(1.0f);
        }
    }
    HomePanel* Home() { return UIManagerSystem::Instance()->Show<HomePanel>(); }
};

TEST_F(Lives, TheHeartRowCountsDownToTheNextHeartInHoursMinutesAndSeconds) {
    PlaceRows();
    LifeRemainInfor* row = Part<LifeRemainInfor>("Row");
    LifeRemainInfor* quiet = Part<LifeRemainInfor>("Quiet");

    Play(0, false);  // a loss starts a full period; the play itself took a second of it
    row->UpdateUI();
    EXPECT_EQ(row->LiveCount(), 2);
    EXPECT_EQ(row->Slots().FullCount(), 2);
    EXPECT_EQ(row->Slots().VisibleCount(), 3);
    EXPECT_EQ(row->Slots().hearts[2].picture, "heart_empty");
    EXPECT_EQ(countdowns->TimeRemainCountHeart(), 899);
    EXPECT_EQ(row->TimeRemainText(), "+1 in: 00:14:59");
    EXPECT_EQ(quiet->TimeRemainText(), "");

    // The heart comes back: the row redraws itself full and drops the line.
    countdowns->Countdown(CountDownKey::Normal_Heart)->StartCountDown(2, 1, true);
    Wait(2);
    EXPECT_EQ(SaverData::Heart(), 3);
    EXPECT_EQ(row->LiveCount(), 3);
    EXPECT_EQ(row->TimeRemainText(), "");

    // A row switched off hears nothing.
    rows->GetTransform().Find("Row")->Owner().SetActive(false);
    SaverData::SetHeart(1);
    Wait(1);
    EXPECT_EQ(row->TimeRemainText(), "");
}

TEST_F(Lives, TheSmallerGroupStartsWithTwoHeartsAndTwoSlots) {
    SaverData::SetScenary("Scenary_1");
    SaverData::SavePlayerInfo();
    run->GetPrefs().DeleteKey(SaverData::KeyPlayer);  // a fresh profile in that group
    SaverData::LoadPlayerInfo();
    EXPECT_EQ(SaverData::Heart(), 2);
    PlaceRows();
    LifeRemainInfor* row = Part<LifeRemainInfor>("Row");
    row->UpdateUI();
    EXPECT_EQ(row->Slots().VisibleCount(), 2);
    EXPECT_EQ(row->Slots().FullCount(), 2);
}

TEST_F(Lives, WhileImmuneLossesAreFreeAndTheRowShowsTheClock) {
    SaverData::SetHeart(1);
    SaverData::SetTimeImmune(120);
    countdowns->HeartImmuneCountDown(true);
    PlaceRows();
    NormalLifeShower* shower = Part<NormalLifeShower>("Shower");
    EXPECT_TRUE(Active("Shower/Immune"));
    EXPECT_FALSE(Active("Shower/Normal"));

    Play(0, false);
    EXPECT_EQ(shower->TextCountDown(), "01:59");
    EXPECT_EQ(SaverData::Heart(), 3);  // full while immune
    Wait(60);
    EXPECT_EQ(shower->TextCountDown(), "00:59");

    Wait(59);
    EXPECT_EQ(SaverData::TimeImmune(), 0);
    // The stored count was never touched by the loss.
    EXPECT_EQ(SaverData::Heart(), 1);
    Wait(1);
    EXPECT_EQ(shower->TextCountDown(), "");
    EXPECT_FALSE(Active("Shower/Immune"));
    EXPECT_TRUE(Active("Shower/Normal"));
    EXPECT_EQ(shower->Slots().FullCount(), 1);
}

TEST_F(Lives, WithNoHeartsPlayOffersAHeartInsteadOfALevel) {
    SaverData::SetHeart(1);
    Play(0, false);
    ASSERT_EQ(SaverData::Heart(), 0);
    // Home from the result screen.
    levels->Clear();
    UIManagerSystem::Instance()->HideAll();
    const int64_t countdown = countdowns->TimeRemainCountHeart();

    Home()->StartGame();
    EXPECT_EQ(levels->LevelGo(), nullptr);
    auto* popup = Open<BonusLifePopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Header(), "OUT OF LIFE");

    popup->WatchAds();
    run.Step(0.4f);
    EXPECT_EQ(SaverData::Heart(), 0);
    run.Step(0.2f);
    EXPECT_EQ(SaverData::Heart(), 1);
    EXPECT_EQ(popup->Header(), "Message");
    EXPECT_EQ(popup->Message(), "You receive a heart, let's play now");
    EXPECT_TRUE(popup->GetTransform().Find("Thanks")->Owner().ActiveSelf());
    EXPECT_FALSE(popup->GetTransform().Find("Content")->Owner().ActiveSelf());
    // The heart countdown that was running goes on; no second one starts.
    EXPECT_EQ(countdowns->TimeRemainCountHeart(), countdown);

    // With a heart, play starts the frontier level.
    popup->Close();
    Home()->StartGame();
    ASSERT_NE(levels->LevelGo(), nullptr);
    EXPECT_EQ(levels->CurrentLevel(), SaverData::LevelUnlocked());
}

TEST_F(Lives, TheFirstPlayOfAFreshProfilePutsItInTheFirstGroup) {
    ASSERT_EQ(SaverData::Scenary(), "");
    Home()->StartGame();
    EXPECT_EQ(SaverData::Scenary(), "Scenary_0");
    EXPECT_NE(levels->LevelGo(), nullptr);
}

TEST_F(Lives, ImmunityIsOfferedInsteadInItsGroupAndLastsLongerThanTheGiftsSpell) {
    struct Case {
        const char* name;
        bool outOfHearts;  // from the play button in "Scenary_2", else the immunity gift
        int64_t seconds;
    };
    for (const Case& c : {Case{"out of hearts", true, 600}, Case{"the gift", false, 300}}) {
        SCOPED_TRACE(c.name);
        SaverData::SetTimeImmune(0);
        SaverData::SetGiftHaveNotGot({3, 0, 5, 0});
        if (c.outOfHearts) {
            SaverData::SetScenary("Scenary_2");
            SaverData::SetHeart(0);
            Home()->StartGame();
            EXPECT_EQ(Open<BonusLifePopup>(), nullptr);
        } else {
            UIManagerSystem::Instance()->ShowImmune(false);
        }
        auto* popup = Open<ImmuneLifePopup>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->IsFollowIndia, c.outOfHearts);
        EXPECT_EQ(levels->LevelGo(), nullptr);

        popup->OnButtonDongYClick();
        run.Step(0.6f);
        EXPECT_EQ(SaverData::TimeImmune(), c.seconds);
        EXPECT_EQ(countdowns->TimeImmune(), c.seconds);
        EXPECT_EQ(SaverData::GiftHaveNotGot(), (std::vector<int>{3, 5, 0}));
        EXPECT_EQ(Open<ImmuneLifePopup>(), nullptr);
        EXPECT_EQ(SaverData::Heart(), Constants::MaxLives());
        UIManagerSystem::Instance()->HideAll();
    }
}

}  // namespace
