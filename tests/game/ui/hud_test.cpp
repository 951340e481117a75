// The HUD over a level: the level line and the group's markers, the hearts, the skip button on
// the last level, what replay, home and skip do, and the coin counter's counting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/event_key.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "event_recorder.h"
#include "level/ingame_process.h"
#include "screens_fixture.h"
#include "ui/currency_infor.h"
#include "ui/group_marker_look.h"
#include "ui/home_panel.h"
#include "ui/ingame_panel.h"

namespace {

using screens_testing::ScreensRun;

// Levels are started directly through the level manager and not through home's play button, so the
// checks made at home, such as the one for hearts, do not apply.
struct HudTest : ::testing::Test {
    ScreensRun run;

    // The HUD is taken from the interface after each load and a short step. Tests that start
    // another level use the pointer returned by that call.
    IngamePanel* Play(int level) {
        ScreensRun::Levels().LoadLevel(level, false, true);
        run.Step(0.1f);
        IngamePanel* hud = ScreensRun::Panel<IngamePanel>();
        EXPECT_TRUE(ScreensRun::Open(hud));
        return hud;
    }
    // A null object counts as off. ActiveInHierarchy is used so that an object under a hidden
    // parent is off too, even when its own flag is set.
    static bool On(engine::GameObject* g) { return g && g->ActiveInHierarchy(); }
    engine::GameObject& Root(IngamePanel* hud) { return hud->GetGameObject(); }
};

// Levels come in groups of five, and a level's place in its group is its index modulo 5. Index 7
// belongs to levels 5 to 9 at place 2, so markers 0 and 1 are done, 2 is current, and 3 and 4 are
// neither.
TEST_F(HudTest, LevelIndexSevenShowsEightWithTwoMarkersDoneAndTheThirdCurrent) {
    IngamePanel* hud = Play(7);
    EXPECT_EQ(run.Get<engine::ui::Text>(Root(hud), "TopBar/LevelText")->Shown(), "Level 8");
    const auto group = ResourcesData::Instance()->GetProcess(7);
    for (int i = 0; i < 5; ++i) {
        const std::string marker = "TopBar/Markers/Marker_" + std::to_string(i);
        SCOPED_TRACE(marker);
        EXPECT_EQ(On(run.Element(Root(hud), marker + "/Done")), i < 2);
        EXPECT_EQ(On(run.Element(Root(hud), marker + "/Current")), i == 2);
        // Each marker shows its own level's goal.
        ASSERT_NE(group[size_t(i)], nullptr);
        // The marker holds the goal key itself, and the icon is the sprite that GoalIcon gives for
        // that key.
        EXPECT_EQ(run.Get<IngameProcess>(Root(hud), marker)->Img(), group[size_t(i)]->TargetSpr());
        EXPECT_EQ(run.Get<engine::ui::Image>(Root(hud), marker + "/Icon")->sprite,
                  GroupMarkerLook::GoalIcon(group[size_t(i)]->TargetSpr()));
    }
    // The next group starts over: level index 10 is the first of its five.
    hud = Play(10);
    EXPECT_FALSE(On(run.Element(Root(hud), "TopBar/Markers/Marker_0/Done")));
    EXPECT_TRUE(On(run.Element(Root(hud), "TopBar/Markers/Marker_0/Current")));
}

// GoalIcon answers a key it does not know with the GoalOther sprite. A level that brings a new
// kind of goal therefore fails here until GoalIcon is given an icon for it.
TEST_F(HudTest, EveryGoalKeyTheLevelsUseHasItsOwnIcon) {
    for (int i = 0; i < ResourcesData::Instance()->MaxLevel(); ++i) {
        LevelData* level = ResourcesData::Instance()->GetLevel(i);
        ASSERT_NE(level, nullptr);
        EXPECT_NE(GroupMarkerLook::GoalIcon(level->TargetSpr()), "Sprites/UI/Screens/GoalOther")
            << "level " << i + 1 << " names the goal '" << level->TargetSpr() << "'";
    }
}

// The bar has three hearts and changes their sprites instead of hiding them. With one saved heart,
// one is full and two are empty. A count of 0 is included because a level can be loaded without
// hearts here.
TEST_F(HudTest, TheHeartsShowTheSavedCount) {
    for (int hearts = 0; hearts <= 3; ++hearts) {
        SaverData::SetHeart(hearts);
        IngamePanel* hud = Play(0);
        int full = 0, empty = 0;
        for (const auto& heart : hud->BottomPanel()->Hearts()) {
            // Each comparison adds 1 when it holds and 0 when it does not.
            full += heart->sprite == "Sprites/UI/Screens/Heart";
            empty += heart->sprite == "Sprites/UI/Screens/HeartEmpty";
        }
        EXPECT_EQ(full, hearts);
        EXPECT_EQ(empty, 3 - hearts);
    }
}

TEST_F(HudTest, TheSkipButtonIsGoneOnTheLastLevel) {
    // Level indexes start at 0, so the last one is one less than the number of levels. The level
    // before it is checked as well, to show that the button is normally there.
    const int last = ResourcesData::Instance()->MaxLevel() - 1;
    IngamePanel* hud = Play(last - 1);
    EXPECT_TRUE(On(&hud->BottomPanel()->BtnSkip()->GetGameObject()));
    hud = Play(last);
    EXPECT_FALSE(On(&hud->BottomPanel()->BtnSkip()->GetGameObject()));
}

// The press alone changes nothing; the next level is loaded once SkipRewardDelay has passed.
TEST_F(HudTest, SkipGoesToTheNextLevelHalfASecondLater) {
    IngamePanel* hud = Play(4);
    run.logs.Clear();
    run.Tap(Root(hud), "BottomBar/Skip");
    EXPECT_EQ(ScreensRun::Levels().CurrentLevel(), 4);
    run.Step(IngameBottomPanel::SkipRewardDelay);
    EXPECT_EQ(ScreensRun::Levels().CurrentLevel(), 5);
    EXPECT_TRUE(ScreensRun::Open(ScreensRun::Panel<IngamePanel>()));
}

// No step follows the press, so everything checked here has to happen within the press itself. The
// interface must not be left locked, as it is while an advert break is awaited.
TEST_F(HudTest, HomeLeavesAtOnceWithoutAnAdvertBreak) {
    testing_support::EventRecorder<EventKey::TurnOff> turnOff;
    IngamePanel* hud = Play(5);  // from level index 3 on, leaving a result passes the break check
    run.Tap(Root(hud), "TopBar/Home");
    EXPECT_EQ(ScreensRun::Levels().LevelGo(), nullptr);
    EXPECT_EQ(turnOff.size(), 1u);
    EXPECT_FALSE(UIManagerSystem::IsLock());
    EXPECT_EQ(ScreensRun::Ui().ActivingPanels(), (std::vector<Panel*>{ScreensRun::Panel<HomePanel>()}));
}

TEST_F(HudTest, ReplayPlacesTheLevelAgainAndEverySecondReplayWaitsForABreak) {
    // The recorder is made before the level is loaded, so the first start is counted too. The
    // counts then go from 1 to 2 at the first replay and to 3 only after the second one's break.
    testing_support::EventRecorder<EventKey::StartNewLevel> starts;
    IngamePanel* hud = Play(2);
    ASSERT_EQ(starts.size(), 1u);
    run.Tap(Root(hud), "TopBar/Replay");
    EXPECT_EQ(starts.size(), 2u) << "the first replay comes at once";
    run.Tap(Root(hud), "TopBar/Replay");
    EXPECT_EQ(starts.size(), 2u) << "the second waits for the advert break";
    // While the break is pending the interface is locked, and the level starts again only when the
    // lock is released.
    EXPECT_TRUE(UIManagerSystem::IsLock());
    run.Step(0.2f);
    EXPECT_EQ(starts.size(), 3u);
    EXPECT_FALSE(UIManagerSystem::IsLock());
    EXPECT_EQ(ScreensRun::Levels().CurrentLevel(), 2);
}

// Once HasFinish is true the result screen takes over, so none of the three buttons may act. One
// start in all rules out replay and skip, and a level still in place rules out home.
TEST_F(HudTest, ItsButtonsLeaveALevelThatHasEndedToTheResult) {
    testing_support::EventRecorder<EventKey::StartNewLevel> starts;
    IngamePanel* hud = Play(3);
    // The goal fails: the result screen is on its way.
    Morvo::EventDispatcher::Instance()->Dispatch(
        EventKey::EffectToObject{Condition::Princess, Interactive::Destroy});
    ASSERT_TRUE(ScreensRun::Levels().HasFinish());
    for (const char* button : {"TopBar/Replay", "TopBar/Home", "BottomBar/Skip"}) run.Tap(Root(hud), button);
    // Waits longer than the half second that skip takes, so a delayed skip would show up as a
    // second start.
    run.Step(0.6f);
    EXPECT_EQ(starts.size(), 1u);
    EXPECT_NE(ScreensRun::Levels().LevelGo(), nullptr);
}

// ---- the coin counter ----------------------------------------------------------------------

struct CoinCounter : HudTest {
    CurrencyInfor* counter = nullptr;
    engine::ui::Text* value = nullptr;
    CoinCounter() {
        engine::GameObject& home = ScreensRun::Panel<HomePanel>()->GetGameObject();
        counter = run.Get<CurrencyInfor>(home, "Coins");
        value = run.Get<engine::ui::Text>(home, "Coins/Value");
    }
    // Reads the number written on screen, which lags behind CurrentValue() while the counter is
    // counting.
    int Shown() const { return std::stoi(value->GetText()); }
};

// CurrentValue() and ChangedValue() take the new total at once, and only the text catches up. From
// 100 to 165 it is somewhere between after 0.24 s and has arrived after 0.54 s. A change of a
// single coin skips the counting.
TEST_F(CoinCounter, ALargeChangeCountsOverHalfASecondAndOneCoinShowsAtOnce) {
    SaverData::SetCoin(100);
    run.Step(CurrencyInfor::CountSeconds + 0.05f);
    ASSERT_EQ(Shown(), 100);

    SaverData::AddCoin(65);
    EXPECT_EQ(counter->ChangedValue(), 65);
    EXPECT_EQ(counter->CurrentValue(), 165);
    EXPECT_EQ(Shown(), 100) << "counting starts from the old total";
    run.Step(0.24f);
    EXPECT_GT(Shown(), 100);
    EXPECT_LT(Shown(), 165);
    run.Step(0.3f);
    EXPECT_EQ(Shown(), 165);

    SaverData::AddCoin(-1);
    EXPECT_EQ(Shown(), 164) << "one coin is written at once";
    // A loss counts down in the same way, from 164 to 64, so the text is checked from both sides
    // partway through.
    SaverData::AddCoin(-100);
    run.Step(0.1f);
    EXPECT_LT(Shown(), 164);
    EXPECT_GT(Shown(), 64);
    run.Step(0.5f);
    EXPECT_EQ(Shown(), 64);
}

// The hidden counter stays assigned but does not rewrite its text when the coins change. When
// shown again it counts from zero to the current total, so the change made while it was hidden is
// not lost.
TEST_F(CoinCounter, AHiddenCounterIgnoresChangesAndCountsUpToTheTotalWhenShown) {
    ScreensRun::Ui().HideAll();
    SaverData::SetCoin(500);
    EXPECT_NE(value->GetText(), "500");
    EXPECT_TRUE(counter->HasAssign());
    ScreensRun::Ui().Show<HomePanel>({}, ShowType::DissmissCurrent);
    run.Step(0.1f);
    EXPECT_LT(Shown(), 500) << "each showing counts up from nothing";
    run.Step(0.5f);
    EXPECT_EQ(Shown(), 500);
}

}  // namespace
