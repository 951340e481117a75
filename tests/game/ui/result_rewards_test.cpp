// What the result screen grants: the coin reward and its flying coins, the flat double reward
// from a video, and the video skip that gives a heart instead when there are none — each played
// through the booted game, a level ended by its events and the screen's buttons tapped.
#include <gtest/gtest.h>

#include <string>

#include "data/saver_data.h"
#include "engine/prefs.h"
#include "engine/ui/button.h"
#include "popups_session.h"
#include "ui/result_panel.h"

namespace {

using screens_testing::GameSession;
using screens_testing::Recorder;

constexpr const char* kNext = "Content/Buttons/WinBottom/Next";
constexpr const char* kDouble = "Content/Buttons/WinBottom/Double";
constexpr const char* kSkip = "Content/Buttons/LoseBottom/Skip";
constexpr const char* kBonus = "Content/Info/WinContent/Reward/Bonus";

// Sums the active flags of Coin0 to Coin7 below the holder, a true counting as 1. Part's result is
// dereferenced at once, so a holder passed here needs children under those eight names.
int FlyingCoins(const ResultPanel& panel, const char* holder) {
    int n = 0;
    for (int i = 0; i < 8; ++i)
        n += GameSession::Part(panel, std::string(holder) + "/Coin" + std::to_string(i))->ActiveSelf();
    return n;
}

// Runs every row in a session of its own and samples the balance around the landing: 1.8 s after
// the level's end it is still 100, at 3.0 s the reward is in, and at 5.0 s it must not have grown
// again.
TEST(ResultRewards, TheCoinRewardIsThePetsShareOfTheLevelsAndLandsTwoSecondsIn) {
    struct Case {
        const char* name;
        bool wonBefore;
        bool win;
        int pet;  // −1: none
        int shown;
        bool coinsFly;
    };
    // Against the 50 paid with no pet, pet 0 brings 15 more and pet 4 brings 13. The second row
    // still pays its 65; what a repeated win loses is the flight of coins.
    const Case cases[] = {
        {"a first win with pet 0", false, true, 0, 65, true},
        {"the same level won again", true, true, 0, 65, false},
        {"a first win with no pet", false, true, -1, 50, true},
        {"a first win with pet 4", false, true, 4, 63, true},
        {"a loss", false, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameSession game;
        if (c.pet >= 0) {
            SaverData::BuyPetSkin(c.pet, 0);
            SaverData::SetCurrentPetSkin(c.pet, 0);
        }
        // Level 3 counts as a first win when the unlocked mark stands at 3, and as won before when
        // the mark is already past it, at 5.
        SaverData::SetLevelUnlocked(c.wonBefore ? 5 : 3);
        SaverData::SetCoin(100);
        game.PlayLevel(3);
        game.EndLevel(c.win);
        game.Step(0.8f);
        ResultPanel* result = game.Open<ResultPanel>();
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(GameSession::TextOf(*result, kBonus), "+" + std::to_string(c.shown));
        EXPECT_EQ(result->LastTimeCoin(), c.shown);

        game.Step(1.0f);  // coins in the air, none granted yet
        EXPECT_EQ(SaverData::Coin(), 100);
        EXPECT_EQ(FlyingCoins(*result, "Content/FlyingCoins") > 0, c.coinsFly);
        game.Step(1.2f);
        EXPECT_EQ(SaverData::Coin(), 100 + (c.win ? c.shown : 0));
        game.Step(2.0f);
        EXPECT_EQ(FlyingCoins(*result, "Content/FlyingCoins"), 0) << "every coin has landed";
        EXPECT_EQ(SaverData::Coin(), 100 + (c.win ? c.shown : 0)) << "granted once";
    }
}

TEST(ResultRewards, TheDoubleRewardVideoAddsExactlyTwoHundredOnceAndDisablesItsButton) {
    GameSession game;
    SaverData::SetLevelUnlocked(3);
    game.PlayLevel(3);
    game.EndLevel(true);
    // Four seconds let the win's own reward land, so the balance read below already holds it and
    // the later difference is the video's 200 alone.
    game.Step(4.0f);
    ResultPanel* result = game.Open<ResultPanel>();
    ASSERT_NE(result, nullptr);
    auto* button = GameSession::Part<engine::ui::Button>(*result, kDouble);
    ASSERT_TRUE(button->Interactable());
    const int before = SaverData::Coin();

    game.Tap(*result, kDouble);
    // The default of −1 tells a key that was never written from one reset to 0, so a tag that was
    // not stored at all fails here.
    EXPECT_EQ(game.Run().GetPrefs().GetInt("Reward", -1), 0) << "the tag is cleared once delivered";
    EXPECT_EQ(SaverData::Coin(), before) << "granted 0.2 s after the video";
    game.Step(0.3f);
    EXPECT_EQ(SaverData::Coin(), before + 200);
    EXPECT_FALSE(button->Interactable());
    EXPECT_TRUE(game.Levels()->AlreadyShowVideo()) << "no advert break on the way home now";
    EXPECT_GT(FlyingCoins(*result, "Content/BonusCoins"), 0);

    game.Tap(*result, kDouble);  // spent: the tap goes nowhere
    game.Step(3.0f);
    EXPECT_EQ(SaverData::Coin(), before + 200);

    // A video closed before its end grants nothing; the button stays as it was.
    game.Tap(*result, kNext);
    // The panel and button found for the first win are used again from here, so the test relies on
    // the screen being hidden and shown again rather than rebuilt.
    game.EndLevel(true);
    game.Step(4.0f);
    EXPECT_TRUE(button->Interactable()) << "a new result offers the bonus again";
    const int now = SaverData::Coin();
    // The outcome is set ahead of the tap, since the tap is what plays the video. The second that
    // follows is well past the 0.3 s in which the watched video paid out above.
    game.Ads()->SetNextVideo(admanager::VideoOutcome::Closed);
    game.Tap(*result, kDouble);
    game.Step(1.0f);
    EXPECT_EQ(SaverData::Coin(), now);
    EXPECT_TRUE(button->Interactable());
}

TEST(ResultRewards, WithNoHeartsTheSkipReadsTryAgainAndItsVideoGivesAHeartAndReplays) {
    GameSession game;
    // One heart is set so that the loss takes the last one; the assertion below stops the test if
    // the count did not reach 0, as the captions depend on it.
    SaverData::SetHeart(1);
    SaverData::SetLevelUnlocked(4);
    game.PlayLevel(4);
    game.EndLevel(false);
    game.Step(2.5f);
    ASSERT_EQ(SaverData::Heart(), 0);
    ResultPanel* result = game.Open<ResultPanel>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(GameSession::TextOf(*result, std::string(kSkip) + "/Text"), "Try again");
    EXPECT_FALSE(GameSession::Part(*result, "Content/Buttons/LoseBottom/Replay")->ActiveSelf())
        << "no replay without a heart";
    EXPECT_FALSE(
        GameSession::Part<engine::ui::Button>(*result, "Content/Buttons/WinBottom/Replay")->Interactable());

    // Made after PlayLevel, so the first start of level 4 is not among the events and a count of 1
    // means the replay.
    Recorder<EventKey::StartNewLevel> started;
    game.Tap(*result, kSkip);
    game.Step(0.4f);
    EXPECT_EQ(SaverData::Heart(), 0);
    EXPECT_TRUE(started.got.empty());
    game.Step(0.2f);
    // Heart and restart both come between 0.4 s and 0.6 s after the tap. The count reads 1 with
    // the level already started, so starting it did not spend the new heart.
    EXPECT_EQ(SaverData::Heart(), 1);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started.got[0].Level, 4) << "the same level again";
    EXPECT_EQ(game.Open<ResultPanel>(), nullptr);
}

TEST(ResultRewards, WithHeartsTheSkipVideoGoesOnToTheNextLevel) {
    GameSession game;
    SaverData::SetLevelUnlocked(4);
    game.PlayLevel(4);
    game.EndLevel(false);
    game.Step(2.5f);
    ResultPanel* result = game.Open<ResultPanel>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(GameSession::TextOf(*result, std::string(kSkip) + "/Text"), "Skip level");
    // Read after the loss has taken its heart, so the equality below shows that this video neither
    // gives nor costs one.
    const int hearts = SaverData::Heart();

    Recorder<EventKey::StartNewLevel> started;
    game.Tap(*result, kSkip);
    game.Step(0.6f);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started.got[0].Level, 5);
    EXPECT_EQ(SaverData::Heart(), hearts);
}

TEST(ResultRewards, WithNoVideoLoadedTheTapGrantsNothingAndAskesForOne) {
    GameSession game;
    SaverData::SetLevelUnlocked(3);
    game.PlayLevel(3);
    game.EndLevel(true);
    game.Step(4.0f);
    ResultPanel* result = game.Open<ResultPanel>();
    ASSERT_NE(result, nullptr);
    const int before = SaverData::Coin();
    game.Ads()->SetNextVideo(admanager::VideoOutcome::NotLoaded);
    // Cleared right before the tap so that a message logged earlier in the session cannot satisfy
    // the check.
    game.logs.Clear();
    game.Tap(*result, kDouble);
    game.Step(1.0f);
    EXPECT_EQ(SaverData::Coin(), before);
    EXPECT_TRUE(game.logs.Contains("[admanager] Rewarded Video ad not loaded")) << game.logs.Text();
    EXPECT_TRUE(game.Ads()->RewardedLoaded()) << "a new video was asked for";

    // The NotLoaded outcome held for one video: this tap pays the full 200 without the outcome
    // being set again.
    game.Tap(*result, kDouble);  // and the next tap plays it
    game.Step(0.3f);
    EXPECT_EQ(SaverData::Coin(), before + 200);
}

}  // namespace
