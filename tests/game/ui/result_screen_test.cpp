// The result screen's showing: its entrance and the lock on its buttons, the level line and the
// next button, the IQ count, the group's five markers and the hearts, and where its buttons go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/saver_data.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "level/count_down_manager.h"
#include "level/ingame_process.h"
#include "level/resources_data.h"
#include "popups_session.h"
#include "ui/home_panel.h"
#include "ui/result_panel.h"

namespace {

using screens_testing::GameSession;
using screens_testing::Recorder;

constexpr const char* kNext = "Content/Buttons/WinBottom/Next";
constexpr const char* kIQ = "Content/Info/IQ/Text";

// Follows the count on a clock that starts at the level's end: by 0.8 s the change is made but not
// shown, at 2.7 s the old number still stands, at 3.0 s the text has changed size, and at 3.4 s
// the new number is up at the normal size.
TEST(ResultScreen, TheIQCountsFromTheOldValueToTheNewTwoSecondsAfterTheChange) {
    struct Case {
        const char* name;
        bool win;
        int from, to;
    };
    for (const Case& c :
         {Case{"a first win", true, 60, 65}, Case{"a first loss below level 50", false, 60, 57}}) {
        SCOPED_TRACE(c.name);
        GameSession game;
        SaverData::SetIQ(c.from);
        SaverData::SetLevelUnlocked(3);
        game.PlayLevel(3);
        game.EndLevel(c.win);
        game.Step(0.8f);  // the screen is up and the change has come
        ResultPanel* result = game.Open<ResultPanel>();
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->OldIQ(), c.from);
        EXPECT_EQ(result->NewIQ(), c.to);
        auto* text = GameSession::Part<engine::ui::Text>(*result, kIQ);
        // Taken before the count starts; the swelling and the return to size are both measured
        // against it.
        const float size = text->fontSize;
        game.Step(1.9f);
        EXPECT_EQ(text->Shown(), "IQ " + std::to_string(c.from)) << "still the old value";
        game.Step(0.3f);  // counting, and swollen (or shrunk) by the change
        EXPECT_NE(text->fontSize, size);
        // A loss expects false here, which an unchanged size would also give; the inequality above
        // rules that out.
        EXPECT_EQ(c.win, text->fontSize > size);
        game.Step(0.4f);
        EXPECT_EQ(text->Shown(), "IQ " + std::to_string(c.to));
        EXPECT_FLOAT_EQ(text->fontSize, size) << "back to its size";
    }
}

TEST(ResultScreen, TheButtonsWaitForTheEntranceAndTheLockBeforeTheyAnswer) {
    GameSession game;
    SaverData::SetLevelUnlocked(3);
    game.PlayLevel(3);
    // Made once the level has started, so the single event expected further down is the tap on
    // next and not PlayLevel.
    Recorder<EventKey::StartNewLevel> started;
    game.EndLevel(true);
    game.Step(0.8f);
    ResultPanel* result = game.Open<ResultPanel>();
    ASSERT_NE(result, nullptr);
    auto* buttons = GameSession::Part<engine::ui::CanvasGroup>(*result, "Content/Buttons");
    EXPECT_FLOAT_EQ(buttons->Alpha(), 0);
    EXPECT_TRUE(UIManagerSystem::IsLock());

    // The later count of exactly one start also shows that this early tap was dropped, not held
    // back and played once the lock lifted.
    game.Tap(*result, kNext);  // while the banner flies in
    EXPECT_TRUE(started.got.empty());
    game.Step(3.0f);
    EXPECT_FALSE(UIManagerSystem::IsLock());
    EXPECT_FLOAT_EQ(buttons->Alpha(), 1);
    game.Tap(*result, kNext);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started.got[0].Level, 4);
    EXPECT_EQ(game.Open<ResultPanel>(), nullptr) << "hidden as the next level starts";
}

// Levels are numbered from 0 inside and from 1 on screen: level 5 reads "Level 6". With a maximum
// of 8 the last index is 7, so winning 7 leaves nothing to go on to.
TEST(ResultScreen, TheLevelLineAndTheNextButtonUpToTheLastLevel) {
    struct Case {
        int maxLevel;
        int level;
        bool more;
        const char* caption;
    };
    for (const Case& c : {Case{500, 5, true, "Next level"}, Case{8, 7, false, "Coming soon"}}) {
        SCOPED_TRACE(c.caption);
        GameSession game;
        ResourcesData::Instance()->SetMaxLevel(c.maxLevel);
        SaverData::SetLevelUnlocked(c.level);
        game.PlayLevel(c.level);
        game.EndLevel(true);
        game.Step(4.0f);
        ResultPanel* result = game.Open<ResultPanel>();
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(GameSession::TextOf(*result, "Content/Info/LevelText"),
                  "Level " + std::to_string(c.level + 1));
        EXPECT_EQ(GameSession::TextOf(*result, std::string(kNext) + "/Text"), c.caption);
        EXPECT_EQ(GameSession::Part<engine::ui::Button>(*result, kNext)->Interactable(), c.more);
        Recorder<EventKey::StartNewLevel> started;
        game.Tap(*result, kNext);
        EXPECT_EQ(started.size(), c.more ? 1u : 0u);
    }
}

// Level 7 is the eighth on screen, in the group of 6 to 10 whose first index is 5; 7 − 5 = 2 gives
// it Marker2. The win finishes markers 0 to 2, while the loss leaves 0 and 1 done and marks none
// as current.
TEST(ResultScreen, TheGroupMarkersShowWhatIsDoneOfTheFiveAndTheLevelJustWon) {
    struct Case {
        const char* name;
        bool win;
        std::vector<bool> finished;
        int current;  // −1: none
    };
    const Case cases[] = {
        {"the third of its group won", true, {true, true, true, false, false}, 2},
        {"the third of its group lost", false, {true, true, false, false, false}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameSession game;
        SaverData::SetLevelUnlocked(7);
        game.PlayLevel(7);
        game.EndLevel(c.win);
        game.Step(1.0f);
        ResultPanel* result = game.Open<ResultPanel>();
        ASSERT_NE(result, nullptr);
        for (int i = 0; i < 5; ++i) {
            const std::string marker = "Content/Info/Markers/Marker" + std::to_string(i);
            EXPECT_EQ(GameSession::Part(*result, marker + "/Finish")->ActiveSelf(), c.finished[size_t(i)])
                << i;
            EXPECT_EQ(GameSession::Part(*result, marker + "/Current")->ActiveSelf(), i == c.current) << i;
            // Every level of the group shows its goal (levels 6 to 10 are all built).
            EXPECT_TRUE(GameSession::Part(*result, marker + "/Icon")->ActiveSelf()) << i;
        }
        if (c.current >= 0) {
            // Marker2 is written out because the one row with a current marker has 2 there; a new
            // row with another value needs this path changed as well.
            auto* marker = GameSession::Part<IngameProcess>(*result, "Content/Info/Markers/Marker2");
            EXPECT_LT(marker->ProcessFill(), 1) << "the level just won fills in";
            game.Step(1.5f);
            EXPECT_FLOAT_EQ(marker->ProcessFill(), 1);
        }
    }
}

// Loses the same level from 2 hearts with and without immunity; Immune and Life must swap, so one
// of the two is active in each run.
TEST(ResultScreen, WhileImmuneTheHeartsGiveWayToTheImmunityClock) {
    for (bool immune : {false, true}) {
        SCOPED_TRACE(immune ? "immune" : "not immune");
        GameSession game;
        SaverData::SetHeart(2);
        if (immune) {
            // 125 seconds is 2:05. The clock may have run on by the time it is read, so the check
            // below compares the minutes and the colon and leaves the seconds open.
            SaverData::SetTimeImmune(125);
            CountDownManager::Instance()->HeartImmuneCountDown(true);
        }
        game.PlayLevel(2);
        game.EndLevel(false);
        game.Step(1.0f);
        ResultPanel* result = game.Open<ResultPanel>();
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(GameSession::Part(*result, "Top/Hearts/Immune")->ActiveSelf(), immune);
        EXPECT_EQ(GameSession::Part(*result, "Top/Hearts/Life")->ActiveSelf(), !immune);
        if (immune) {
            EXPECT_TRUE(GameSession::Part(*result, "Top/Hearts/Immune/Shield")->ActiveSelf());
            EXPECT_EQ(GameSession::TextOf(*result, "Top/Hearts/Immune/Shield/Clock").substr(0, 3), "02:");
            // The profile went in with 2 hearts and reads 3, so the loss cost nothing and the
            // count stands above where it was set.
            EXPECT_EQ(SaverData::Heart(), 3) << "a free loss";
        } else {
            // The loss brings 2 hearts to 1: Heart0 stays full and Heart1 is empty.
            const std::string row = "Top/Hearts/Life/";
            EXPECT_EQ(GameSession::Part<engine::ui::Image>(*result, row + "Heart0")->sprite,
                      "Sprites/UI/Icons/Heart");
            EXPECT_EQ(GameSession::Part<engine::ui::Image>(*result, row + "Heart1")->sprite,
                      "Sprites/UI/Icons/HeartEmpty");
            // With position 0, rfind can match at the very start alone, which makes this a prefix
            // test; the time after it is left open.
            EXPECT_EQ(GameSession::TextOf(*result, row + "Countdown").rfind("+1 in", 0), 0u);
        }
    }
}

TEST(ResultScreen, HomeLeavesTheLevelForTheHomeScreenAndReplayPlaysItAgain) {
    GameSession game;
    SaverData::SetLevelUnlocked(2);
    game.PlayLevel(2);
    game.EndLevel(true);
    game.Step(4.0f);
    ResultPanel* result = game.Open<ResultPanel>();
    ASSERT_NE(result, nullptr);
    Recorder<EventKey::StartNewLevel> started;
    game.Tap(*result, "Content/Buttons/WinBottom/Replay");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started.got[0].Level, 2);

    // The level ended here is the one the replay started, and the panel is tapped again without
    // being looked up, so it must outlive its hiding.
    game.EndLevel(false);
    game.Step(3.0f);
    game.Tap(*result, "Content/Buttons/Home");
    game.Step(0.3f);
    // Going home is more than a change of panels: the level object must be gone too, within 0.3 s
    // of the tap.
    EXPECT_EQ(game.Levels()->LevelGo(), nullptr);
    EXPECT_EQ(game.Open<ResultPanel>(), nullptr);
    EXPECT_NE(game.Open<HomePanel>(), nullptr);
}

}  // namespace
