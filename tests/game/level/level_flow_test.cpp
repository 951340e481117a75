// Levels played end to end over the fixture levels: placing, counting the player's operations,
// judging outcomes, the profile after a win or a loss, replays, and the scene reload that the
// fifth level load brings.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/transform.h"
#include "level/constants.h"
#include "level/ingame_process.h"
#include "level/level_data.h"
#include "level/resources_data.h"
#include "level_flow_fixture.h"
#include "ui/home_panel.h"
#include "ui/ingame_panel.h"
#include "ui/rate_me.h"

namespace {

using Flow = LevelFlowFixture;

// The index counts from zero and the file number is index + 1, so index 41 gives Lv_042. Three
// digits is a minimum width, not a fixed one: index 999 keeps all four digits of 1000.
TEST(LevelRegistry, TemplateNamesCountFromOneWithAtLeastThreeDigits) {
    EXPECT_EQ(ResourcesData::LevelPath(0), "Levels/Lv_001");
    EXPECT_EQ(ResourcesData::LevelPath(41), "Levels/Lv_042");
    EXPECT_EQ(ResourcesData::LevelPath(499), "Levels/Lv_500");
    EXPECT_EQ(ResourcesData::LevelPath(999), "Levels/Lv_1000");
}

// The block starts at the index rounded down to a multiple of five, and To() is exclusive. Index 7
// gives 5 to 10, index 12 gives 10 to 15. Asking for a level moves the block, so From() and To()
// describe the latest request.
TEST_F(Flow, RegistryKeepsTheBlockOfFiveAroundTheLastLevelAskedFor) {
    ResourcesData* resources = ResourcesData::Instance();
    LevelData* seventh = resources->GetLevel(7);
    ASSERT_NE(seventh, nullptr);
    // The registry hands out the template itself. Anything that changes a level in play has to
    // work on a placed copy instead.
    EXPECT_TRUE(seventh->GetGameObject().IsTemplate());
    EXPECT_EQ(seventh->GetGameObject().Name(), "Lv_008");
    EXPECT_EQ(resources->From(), 5);
    EXPECT_EQ(resources->To(), 10);

    auto group = resources->GetProcess(12);
    EXPECT_EQ(resources->From(), 10);
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(group[i], nullptr);
        // substr(7) cuts off the seven characters of "Levels/", so slot 0 of this block is
        // compared with "Lv_011" and slot 4 with "Lv_015".
        EXPECT_EQ(group[i]->GetGameObject().Name(), ResourcesData::LevelPath(10 + i).substr(7));
    }
    EXPECT_EQ(resources->GetLevel(-1), nullptr);
    // Level 16 onwards has no file: the slots stay empty and placing it does nothing.
    EXPECT_EQ(resources->GetLevel(17), nullptr);
    levels->LoadLevel(17, false, true);
    EXPECT_EQ(levels->LevelGo(), nullptr);
    // The error names the file by its one-based number, so index 17 is reported as Lv_018.
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "Levels/Lv_018"));
}

// Follows one win through its two stages. EndGame and the UI lock come at once with the rescue,
// while the unlock, the IQ and the camera target wait for a delayed follow-up. The recorders are
// set up before the load because StartNewLevel is raised during it.
TEST_F(Flow, FirstWinPlacesTheLevelStartsTheHeroAndUpdatesTheProfile) {
    Recorder<EventKey::StartNewLevel> started;
    Recorder<EventKey::MovePlayer> moved;
    Recorder<EventKey::EndGame> ended;
    Recorder<EventKey::PositionTarget> zoomed;
    Recorder<EventKey::IQChanged> iq;

    levels->LoadLevel(SaverData::LevelUnlocked(), false, true);
    engine::GameObject* level = levels->LevelGo();
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(level->IsTemplate());
    // The placed copy is shrunk to 0.95 and lowered by 0.15. The camera target checked further
    // down is worked out from these same two numbers.
    EXPECT_EQ(level->GetTransform().Position(), (engine::Vec3{0, -0.15f, 0}));
    EXPECT_EQ(level->GetTransform().LocalScale(), engine::Vec3::One() * 0.95f);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started.got[0].Level, 0);
    EXPECT_EQ(SaverData::Level(), 0);
    EXPECT_EQ(SelectLevelPanel::lastLevelPicker(), 0);
    EXPECT_NE(Open<IngamePanel>(), nullptr);

    // Level 1 needs one pull; the hero walks the level's way.
    Pull();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved.got[0].DirectionMove, 1);

    Send(Condition::Princess, Interactive::Rescure);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_TRUE(ended.got[0].isWin);
    EXPECT_EQ(ended.got[0].Level, 0);
    EXPECT_EQ(ended.got[0].Reward, Constants::CoinPerLevel);
    EXPECT_FALSE(ended.got[0].IgnoreForStory);
    EXPECT_TRUE(UIManagerSystem::IsLock());
    // She dies after being rescued: the level is over already.
    Send(Condition::Princess, Interactive::Destroy);
    // The princess's death would be a loss if the level were still running. The count stays at one
    // because the first outcome closes the judging.
    EXPECT_EQ(ended.size(), 1u);

    // The follow-up waits 0.75 s of real time, whatever the game speed.
    run->GetTime().timeScale = 0;
    // The two steps straddle the delay: at 0.7 s nothing has happened, at 0.8 s everything has.
    // With timeScale at 0, a follow-up that counted game time would still be waiting.
    run.Step(0.7f);
    EXPECT_TRUE(zoomed.got.empty());
    EXPECT_EQ(SaverData::LevelUnlocked(), 0);
    run.Step(0.1f);
    ASSERT_EQ(zoomed.size(), 1u);
    // The hero of the placed copy, not the template's.
    EXPECT_NEAR(zoomed.got[0].Position.x, 1.5f * 0.95f, 1e-4f);
    // A hero at (1.5, 2) inside the level ends up at (1.425, 1.75) in the world, after the scale
    // of 0.95 and the shift of 0.15 down.
    EXPECT_NEAR(zoomed.got[0].Position.y, -0.15f + 2.0f * 0.95f, 1e-4f);
    EXPECT_EQ(SaverData::LevelUnlocked(), 1);
    EXPECT_EQ(SaverData::NumberTimePlayOnDay(), 1);
    EXPECT_EQ(SelectLevelPanel::lastLevelPicker(), 1);
    ASSERT_EQ(iq.size(), 1u);
    // The profile starts at 50 here and a first win this early is worth 5. The event carries both
    // ends of the change, not the difference.
    EXPECT_EQ(iq.got[0].OldValue, 50);
    EXPECT_EQ(iq.got[0].NewValue, 55);
    EXPECT_EQ(SaverData::Heart(), 3);
}

// The count must reach the level's requirement of two. Here it goes 1, 0, 1, 2, and MovePlayer is
// raised on the last of these, although the fourth call is already the third forward pull.
TEST_F(Flow, OperationsCountBothWaysAndStartTheHeroOnlyOnReachingTheRequiredCount) {
    Recorder<EventKey::MovePlayer> moved;
    levels->LoadLevel(2, false, true);  // two operations, the hero walks left
    Pull();
    Pull(false);  // a bar slid back
    Pull();
    EXPECT_TRUE(moved.got.empty());
    Pull();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved.got[0].DirectionMove, -1);
    // A further pull takes the count past two, and the hero is not started a second time.
    Pull();
    EXPECT_EQ(moved.size(), 1u);
    // A new level starts counting from nothing.
    levels->LoadLevel(-1, true, false);
    // Index -1 means the current level again, so this replay also shows that a count left over
    // from the same level is dropped.
    EXPECT_EQ(levels->CurrentActived(), 0);
}

// Each row loads a level, sends its events and checks the result without stepping time, so judging
// has to happen inside the event itself. The goal comes from the level: index 0 wants the
// princess, 2 wants three kills, 3 the chest and 4 the gold.
TEST_F(Flow, OutcomesFollowTheLevelsGoal) {
    using C = Condition;
    const Interactive D = Interactive::Destroy, R = Interactive::Rescure;
    struct Step {
        C type;
        Interactive what;
    };
    struct Case {
        const char* name;
        int level;
        std::vector<Step> events;
        int ends;  // 0 none, 1 win, -1 loss
        // CurrentTarget() after all the events of the row. It counts progress towards the goal and
        // turns to -1 on a loss. In the last row it is -1 although the level was won, since the
        // hero's later death still changes the target but not the outcome.
        int target;
    };
    const Case cases[] = {
        {"princess rescued", 0, {{C::Princess, R}}, 1, 1},
        {"princess killed", 0, {{C::Princess, D}}, -1, -1},
        {"hero killed", 0, {{C::Hero, D}}, -1, -1},
        {"enemies die on a princess level", 0, {{C::Enemy, D}, {C::Enemy, D}}, 0, 0},
        {"a chest opened on a princess level", 0, {{C::Chest, R}}, 0, 0},
        {"burnt gold on a princess level", 0, {{C::Coin, D}}, -1, -1},
        {"three kills of three", 2, {{C::Enemy, D}, {C::Enemy, D}, {C::Enemy, D}}, 1, 3},
        {"two kills then a broken chest", 2, {{C::Enemy, D}, {C::Enemy, D}, {C::Chest, D}}, -1, -1},
        {"a kill then the princess dies", 2, {{C::Enemy, D}, {C::Princess, D}}, -1, -1},
        {"a rescue counts for nothing on an enemy level", 2, {{C::Enemy, D}, {C::Princess, R}}, 0, 1},
        {"chest opened", 3, {{C::Chest, R}}, 1, 1},
        {"chest broken", 3, {{C::Chest, D}}, -1, -1},
        {"gold taken", 4, {{C::Coin, R}}, 1, 1},
        {"gold burnt", 4, {{C::Coin, D}}, -1, -1},
        {"the hero dies after the gold is taken", 4, {{C::Coin, R}, {C::Hero, D}}, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh recorder for each row keeps the EndGame of one row out of the count of the next.
        Recorder<EventKey::EndGame> ended;
        levels->LoadLevel(c.level, false, true);
        for (const Step& s : c.events) Send(s.type, s.what);
        // The target is compared in undecided rows too. Events that don't serve the goal leave it
        // alone: two kills on the princess level keep it at 0, while one kill followed by a rescue
        // on the enemy level gives 1.
        EXPECT_EQ(levels->CurrentTarget(), c.target);
        if (c.ends == 0) {
            EXPECT_TRUE(ended.got.empty());
            EXPECT_FALSE(levels->HasFinish());
        } else {
            ASSERT_EQ(ended.size(), 1u);
            EXPECT_EQ(ended.got[0].isWin, c.ends == 1);
            EXPECT_EQ(ended.got[0].Reward, c.ends == 1 ? Constants::CoinPerLevel : 0);
        }
        // One second outlasts the 0.75 s follow-up of a finished level, so its changes to the
        // profile land inside this row. Only then is the unlocked level put back to 0. Resetting
        // it first would let the pending follow-up raise it again.
        run.Step(1.0f);
        SaverData::SetLevelUnlocked(0);
    }
}

TEST_F(Flow, ALevelPlacedByHandIsJudgedToo) {
    Recorder<EventKey::EndGame> ended;
    // The level is instantiated directly, without LoadLevel, so the manager has not been told
    // which level is in play. The chest's event still has to find the goal and end the level.
    ASSERT_NE(run->InstantiateTemplate("Levels/Lv_004"), nullptr);  // a chest level
    Send(Condition::Chest, Interactive::Rescure);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_TRUE(ended.got[0].isWin);
}

TEST_F(Flow, LossesCostHeartsAndOnlyTheFirstOnTheFrontierCostsIQ) {
    Recorder<EventKey::EndGame> ended;
    // Play loads the level and ends it, while Finish ends the one already loaded. This first loss
    // takes one heart of three and 3 IQ of 50.
    Play(0, false);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_FALSE(ended.got[0].isWin);
    EXPECT_EQ(SaverData::Heart(), 2);
    EXPECT_EQ(SaverData::IQ(), 47);
    EXPECT_EQ(SaverData::NumberTimePlay(), 1);

    // The replay button loads the same level again.
    levels->LoadLevel(-1, true, false);
    EXPECT_EQ(levels->CurrentLevel(), 0);
    // The second loss finds NumberTimePlay at 1. That count is what spares the IQ, while the heart
    // is charged again.
    Finish(false);
    EXPECT_EQ(SaverData::Heart(), 1);
    EXPECT_EQ(SaverData::IQ(), 47);
    EXPECT_EQ(SaverData::NumberTimePlay(), 2);

    // Won at last: the losses are forgotten, the full first-win IQ is given.
    levels->LoadLevel(-1, true, false);
    Finish(true);
    // 47 after the first loss plus 5 for the first win. The win neither shrinks for the earlier
    // losses nor pays the 3 points back.
    EXPECT_EQ(SaverData::IQ(), 52);
    EXPECT_EQ(SaverData::NumberTimePlay(), 0);
    EXPECT_EQ(SaverData::LevelUnlocked(), 1);
    EXPECT_EQ(SaverData::Heart(), 1);  // a win gives no heart back
}

// A level counts as won before when its index is below LevelUnlocked. After two wins that is 2, so
// index 0 is a replay.
TEST_F(Flow, ReplayingAWonLevelChangesNothingButTheHearts) {
    Play(0, true);
    Play(1, true);
    ASSERT_EQ(SaverData::LevelUnlocked(), 2);
    const int iq = SaverData::IQ();
    const float gift = SaverData::PercentGift();
    // Created only after the two real wins, whose own steps of the gift bar would otherwise be
    // counted.
    Recorder<EventKey::PercentGiftChange> gifts;

    Play(0, true);
    EXPECT_EQ(SaverData::IQ(), iq);
    EXPECT_EQ(SaverData::LevelUnlocked(), 2);
    EXPECT_FLOAT_EQ(SaverData::PercentGift(), gift);
    EXPECT_TRUE(gifts.got.empty());
    EXPECT_TRUE(levels->LastTimePlayIsOld());
    // The bonus is refused because the last play was of an old level. The manager remembers this
    // after the play has ended, so the call order of play first, bonus second matters.
    levels->BonusPercentGift();
    EXPECT_TRUE(gifts.got.empty());

    Play(0, false);
    EXPECT_EQ(SaverData::Heart(), 2);
    EXPECT_EQ(SaverData::IQ(), iq);
    // A loss on an old level takes a heart but is not added to the losses. Otherwise it would use
    // up the one loss on the frontier that costs IQ.
    EXPECT_EQ(SaverData::NumberTimePlay(), 0);
}

TEST_F(Flow, WhileImmuneALossCostsNoHeart) {
    // With a single heart left, a loss that was charged would show as 0.
    SaverData::SetHeart(1);
    SaverData::SetTimeImmune(120);
    Play(0, false);
    SaverData::SetTimeImmune(0);
    EXPECT_EQ(SaverData::Heart(), 1);
}

TEST_F(Flow, WinningTheSecondLevelHandsOverToTheStory) {
    Recorder<EventKey::Story> story;
    Recorder<EventKey::PositionTarget> zoomed;
    Play(0, true);
    // The win of the first level has already aimed the camera. Clearing the record leaves only
    // what the second win does.
    zoomed.got.clear();
    levels->NextLevel();
    ASSERT_EQ(levels->CurrentLevel(), 1);
    Finish(true);
    ASSERT_EQ(story.size(), 1u);
    // The story replaces the camera move and nothing else: the level is still unlocked in the same
    // follow-up.
    EXPECT_EQ(story.got[0].StoryStep, 0);
    EXPECT_TRUE(zoomed.got.empty());
    EXPECT_EQ(SaverData::LevelUnlocked(), 2);
}

TEST_F(Flow, WithoutAHeroTheCameraAimsAtTheManager) {
    Recorder<EventKey::PositionTarget> zoomed;
    // The manager is moved away from the origin so that its position can't be mistaken for a
    // default of zero. It comes through unchanged, without the scale and shift that a placed level
    // gets.
    levels->GetTransform().SetPosition({4, 5, 0});
    Play(4, true);  // the gold level has no hero
    ASSERT_EQ(zoomed.size(), 1u);
    EXPECT_EQ(zoomed.got[0].Position, (engine::Vec3{4, 5, 0}));
}

TEST_F(Flow, LevelIndicesAreCappedAndThereIsNothingBeforeTheFirst) {
    // With twelve levels the last index is 11. A request for 40 lands there, the profile stores
    // the capped index, and NextLevel from the last level stays on it.
    ResourcesData::Instance()->SetMaxLevel(12);
    levels->LoadLevel(40, false, true);
    EXPECT_EQ(levels->CurrentLevel(), 11);
    EXPECT_EQ(SaverData::Level(), 11);
    levels->NextLevel();
    EXPECT_EQ(levels->CurrentLevel(), 11);

    levels->PreviousLevel();
    EXPECT_EQ(levels->CurrentLevel(), 10);
    // A finished level before the previous one must not keep the new one from being judged.
    Finish(true);
    levels->PreviousLevel();
    // Starts after the previous level's own EndGame, so the single event has to come from the
    // level just placed.
    Recorder<EventKey::EndGame> ended;
    Send(Condition::Princess, Interactive::Rescure);
    EXPECT_EQ(ended.size(), 1u);

    levels->LoadLevel(0, false, true);
    engine::GameObject* first = levels->LevelGo();
    levels->PreviousLevel();
    EXPECT_EQ(levels->CurrentLevel(), 0);
    // The same object, not just the same index: PreviousLevel on the first level leaves the placed
    // copy alone instead of placing it afresh.
    EXPECT_EQ(levels->LevelGo(), first);
}

TEST_F(Flow, ClearTakesTheLevelOffAtOnce) {
    levels->LoadLevel(0, false, true);
    // A Ref turns false once its object is destroyed, which a plain pointer could not show. No
    // time is stepped after Clear, so the object has to be gone when the call returns.
    engine::Ref<engine::GameObject> level = levels->LevelGo();
    levels->Clear();
    EXPECT_FALSE(level);
    EXPECT_EQ(levels->LevelGo(), nullptr);
}

TEST_F(Flow, FromTheFifthLoadOnAdvancingReloadsTheGameScene) {
    // The game scene as the boot leaves it: its own manager shows the home screen.
    levels->GetGameObject().GetRuntime().DestroyImmediate(&levels->GetGameObject());
    run->LoadScene(LevelManager::GameSceneIndex);
    run.Step(0.04f);
    levels = LevelManager::Instance();
    ASSERT_NE(levels, nullptr);
    EXPECT_NE(Open<HomePanel>(), nullptr);
    // Serves as the sign of a reload: the reference goes false when the old scene is dropped, and
    // Find then returns the new scene's object.
    engine::Ref<engine::GameObject> scenery = run->Find("Scenery");
    ASSERT_TRUE(scenery);

    Recorder<EventKey::StartNewLevel> started;
    levels->LoadLevel(0, false, true);  // from the home screen
    levels->NextLevel();
    levels->LoadLevel(-1, true, false);  // replay
    levels->NextLevel();
    // CurrentPlay counts every load, the replay included, so the four calls bring it to 4 although
    // only levels 0, 1 and 2 were visited.
    EXPECT_EQ(levels->CurrentPlay(), 4);
    EXPECT_EQ(started.size(), 4u);
    EXPECT_TRUE(scenery);

    levels->NextLevel();            // the fifth load
    EXPECT_EQ(started.size(), 4u);  // waits for the scene
    run.Step(0.1f);
    EXPECT_FALSE(scenery);
    scenery = run->Find("Scenery");
    ASSERT_TRUE(scenery);
    ASSERT_EQ(started.size(), 5u);
    // The level wanted has to survive the reload: 0, then 1, 1 again, 2, and now 3.
    EXPECT_EQ(started.got[4].Level, 3);
    ASSERT_NE(levels->LevelGo(), nullptr);
    // The manager carried on through the reload; the scene's second one went away.
    EXPECT_EQ(LevelManager::Instance(), levels);
    EXPECT_EQ(run->FindObjectsOfType<LevelManager>().size(), 1u);
    EXPECT_EQ(levels->CurrentPlay(), 5);

    // Replays, the home screen and the level select never reload; every later advance does.
    levels->LoadLevel(-1, true, false);
    levels->LoadLevel(2, false, true);
    EXPECT_EQ(started.size(), 7u);
    EXPECT_TRUE(scenery);
    // This is the eighth load and it goes from index 2 to 3. The reload depends on the way of
    // loading as well as the count, since loads six and seven left the scenery standing.
    levels->NextLevel();
    run.Step(0.1f);
    EXPECT_FALSE(scenery);
    ASSERT_EQ(started.size(), 8u);
    EXPECT_EQ(started.got[7].Level, 3);
}

// Change is measured from an IQ of 100. A level is on the frontier when level equals unlocked, and
// that, with the losses so far and the level's index, decides the row.
TEST_F(Flow, TheIQTableOfFinishedPlays) {
    struct Case {
        int level;
        int unlocked;      // LevelUnlocked before the play
        int lossesBefore;  // NumberTimePlay before the play
        bool win;
        int change;
        int lossesAfter;
        int unlockedAfter;
    };
    const Case cases[] = {
        // First wins: +5 below level index 100, +4 from there, however many losses came first.
        {0, 0, 0, true, +5, 0, 1},
        {99, 99, 0, true, +5, 0, 100},
        {50, 50, 2, true, +5, 0, 51},
        {100, 100, 0, true, +4, 0, 101},
        // First losses on the frontier: −3 below 50, −4 below 100, −5 from 100.
        {0, 0, 0, false, -3, 1, 0},
        {49, 49, 0, false, -3, 1, 49},
        {50, 50, 0, false, -4, 1, 50},
        {99, 99, 0, false, -4, 1, 99},
        {100, 100, 0, false, -5, 1, 100},
        // A loss after a loss there costs nothing more.
        {0, 0, 1, false, 0, 2, 0},
        {100, 100, 3, false, 0, 4, 100},
        // Levels won before change nothing, won or lost.
        {0, 5, 2, true, 0, 2, 5},
        {100, 101, 0, false, 0, 0, 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << (c.win ? " won" : " lost") << " with "
                                        << c.lossesBefore << " losses, " << c.unlocked << " unlocked");
        SaverData::SetLevelUnlocked(c.unlocked);
        SaverData::SetNumberTimePlay(c.lossesBefore);
        SaverData::SetIQ(100);
        SaverData::SetWasRate(true);  // keeps the rate prompt out of it
        // Set up after the profile is seeded, so the one event expected is the play's own.
        Recorder<EventKey::IQChanged> iq;
        Play(c.level, c.win);
        EXPECT_EQ(SaverData::IQ(), 100 + c.change);
        // An event is raised even when nothing changes. A second loss gives 100 for both the old
        // and the new value.
        ASSERT_EQ(iq.size(), 1u);
        EXPECT_EQ(iq.got[0].OldValue, 100);
        EXPECT_EQ(iq.got[0].NewValue, 100 + c.change);
        EXPECT_EQ(SaverData::NumberTimePlay(), c.lossesAfter);
        EXPECT_EQ(SaverData::LevelUnlocked(), c.unlockedAfter);
    }
}

// A win asks when it unlocks 7, or when it is the day's third or later with the game far enough
// along. A loss asks only on the frontier at exactly 7. Having rated, or having been asked today,
// rules it out.
TEST_F(Flow, TheRatePromptRule) {
    const int today = SaverData::TodayDayOfMonth();
    struct Case {
        const char* name;
        int level;
        int unlocked;
        bool win;
        // The win being played is added before the check: 2 here becomes 3 and prompts, 1 becomes
        // 2 and doesn't.
        int winsToday;  // NumberTimePlayOnDay before the play
        bool wasRate;
        bool shownToday;
        bool prompt;
    };
    const Case cases[] = {
        {"first win of level 7 unlocks 7", 6, 6, true, 0, false, false, true},
        {"the same, already rated", 6, 6, true, 0, true, false, false},
        {"the same, already asked today", 6, 6, true, 0, false, true, false},
        {"too early in the game", 5, 5, true, 5, false, false, false},
        {"a second win today", 7, 7, true, 1, false, false, false},
        {"a third win today", 7, 7, true, 2, false, false, true},
        {"a won level replayed on a good day", 2, 9, true, 5, false, false, true},
        {"a loss on the frontier at exactly 7", 7, 7, false, 0, false, false, true},
        {"a loss on a won level at 7", 2, 7, false, 0, false, false, false},
        {"a loss on the frontier later on a good day", 8, 8, false, 5, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaverData::SetLevelUnlocked(c.unlocked);
        SaverData::SetNumberTimePlayOnDay(c.winsToday);
        SaverData::SetWasRate(c.wasRate);
        // Gives a day of the month other than today, whatever today is: 5 gives 6, 28 gives 1 and
        // 31 gives 4.
        SaverData::SetLastTimeShowPopupRate(c.shownToday ? today : today % 28 + 1);
        Play(c.level, c.win);
        run.Step(0.5f);
        EXPECT_EQ(Open<RateMe>() != nullptr, c.prompt);
        if (c.prompt) {
            EXPECT_EQ(SaverData::LastTimeShowPopupRate(), today);
            // Showing the prompt drops the day's count to INT_MIN, from where further wins can't
            // climb back to three.
            EXPECT_EQ(SaverData::NumberTimePlayOnDay(), INT_MIN);
            // The prompt has to be closed here, or the next row would find this one still open.
            UIManagerSystem::Instance()->HideAll();
        }
    }
}

// A step depends on the gift being filled: 20 for the first. The win takes the bar from 0 to 20,
// and the bonus adds 80 to reach exactly 100.
TEST_F(Flow, AFirstWinStepsTheGiftBar) {
    Recorder<EventKey::PercentGiftChange> gifts;
    Play(0, true);
    ASSERT_EQ(gifts.size(), 1u);
    EXPECT_FLOAT_EQ(gifts.got[0].From, 0);
    EXPECT_FLOAT_EQ(gifts.got[0].To, 20);
    EXPECT_FALSE(gifts.got[0].updateFollowData);
    EXPECT_FLOAT_EQ(SaverData::PercentGift(), 20);

    // The bonus is four steps, capped at a full bar; the change still says what was added.
    levels->BonusPercentGift();
    ASSERT_EQ(gifts.size(), 2u);
    EXPECT_FLOAT_EQ(gifts.got[1].To, 100);
    EXPECT_FLOAT_EQ(gifts.got[1].From, 20);
    EXPECT_FLOAT_EQ(SaverData::PercentGift(), 100);

    // The second gift's step is 25.
    SaverData::SetIndexGift(1);
    SaverData::SetPercentGift(90);
    Play(1, true);
    ASSERT_EQ(gifts.size(), 3u);
    // 90 + 25 would be 115, so the bar stops at 100. From is worked back from the end as 100 - 25
    // = 75, which is not the 90 the bar stood at.
    EXPECT_FLOAT_EQ(gifts.got[2].From, 75);
    EXPECT_FLOAT_EQ(gifts.got[2].To, 100);
}

// CheckShowInterstitial either runs its callback at once or locks the UI, holds the break and runs
// it afterwards. The pattern string records which happened on each return. Levels are indices
// here, so 4 is level 5, which goes through the break on every fifth return.
TEST_F(Flow, AdvertBreakPacingOnTheWayHome) {
    struct Case {
        const char* name;
        int level;
        const char* breaks;  // one mark per return home: B through the break, . straight home
        bool videoWatched = false;
    };
    const Case cases[] = {
        {"level 3 never", 2, "......"},
        {"level 4 always", 3, "BBB"},
        {"below level 6 every fifth", 4, "....B....B"},
        {"below level 11 every third", 5, "..B..B"},
        {"below level 11 every third", 9, "..B.."},
        {"below level 51 every second", 10, ".B.B"},
        {"from level 51 always", 50, "BBB"},
        {"never after a rewarded video", 3, "....", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        levels->LoadLevel(c.level, false, true);
        levels->SetAlreadyShowVideo(c.videoWatched);
        std::string seen;
        for (size_t i = 0; c.breaks[i]; ++i) {
            int ran = 0;
            levels->CheckShowInterstitial([&ran] { ++ran; });
            // Straight after the call exactly one of the two holds: the callback has run, or the
            // UI is locked.
            EXPECT_TRUE(UIManagerSystem::IsLock() == (ran == 0));
            seen += ran ? '.' : 'B';
            run.Step(0.2f);
            // Checked after the wait on both paths, so a callback that was dropped or run twice
            // would show.
            EXPECT_EQ(ran, 1);
            EXPECT_FALSE(UIManagerSystem::IsLock());
        }
        EXPECT_EQ(seen, c.breaks);
        if (c.videoWatched) {
            // Returns after a rewarded video are not counted either, so they don't bring the next
            // break closer.
            EXPECT_EQ(levels->LastPlayShowAds(), 0);
        }
        // The count runs on across levels until the next break; each case starts afresh.
        while (levels->LastPlayShowAds() != 0) {
            // Only the counter matters here, and a null callback is accepted. The step after it
            // lets a break end and release the UI before the next call.
            levels->CheckShowInterstitial(nullptr);
            run.Step(0.2f);
        }
    }
}

// Replays have a pacing of their own that breaks on the second and fourth call. The callback still
// runs once each time, so a replay is delayed by the break but not lost.
TEST_F(Flow, EverySecondReplayPassesThroughTheBreak) {
    levels->LoadLevel(0, false, true);
    std::string seen;
    for (int i = 0; i < 5; ++i) {
        int ran = 0;
        levels->CheckShowInterstitialReplay([&ran] { ++ran; });
        seen += ran ? '.' : 'B';
        run.Step(0.2f);
        EXPECT_EQ(ran, 1);
    }
    EXPECT_EQ(seen, ".B.B.");
}

TEST_F(Flow, WithPetTwoTheBreakIsOverAtOnce) {
    SaverData::BuyPetSkin(2, 0);
    SaverData::SetCurrentPetSkin(2, 0);
    // Index 3 goes through the break on every return otherwise, so a callback that has run without
    // any step of time can only be due to the pet. The UI is already unlocked when the call
    // returns.
    levels->LoadLevel(3, false, true);
    int ran = 0;
    levels->CheckShowInterstitial([&ran] { ++ran; });
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(UIManagerSystem::IsLock());
    EXPECT_EQ(levels->LastPlayShowAds(), 0);
}

// The fill takes one second and the tick stays at zero size until it is full. The test looks at
// 0.5 s, 1.1 s and 2.1 s: half full, full with the tick growing, and the tick at rest.
TEST_F(Flow, TheGroupMarkerFillsForASecondThenItsTickSpringsIn) {
    engine::GameObject* marker = run->InstantiateTemplate("Prefabs/LevelFlow/Marker");
    ASSERT_NE(marker, nullptr);
    auto* process = marker->GetComponent<IngameProcess>();
    engine::GameObject& tick = marker->GetTransform().Find("Tick")->Owner();
    const auto group = ResourcesData::Instance()->GetProcess(7);
    // Index 7 lies in the block that starts at 5, so slot 1 is index 6, which is Lv_007.
    process->SetTarget(group[1]->TargetSpr());  // Lv_007, an enemy level
    process->SetFinish(true);
    process->SetCurrent(true);
    EXPECT_EQ(process->Img(), "enemy");
    EXPECT_TRUE(marker->GetTransform().Find("Done")->Owner().ActiveSelf());
    EXPECT_TRUE(marker->GetTransform().Find("Current")->Owner().ActiveSelf());

    process->RunProcess();
    EXPECT_EQ(tick.GetTransform().LocalScale(), engine::Vec3::Zero());
    run.Step(0.5f);
    // The margin allows for the time being advanced in whole frames, which need not land on
    // exactly half a second.
    EXPECT_NEAR(process->ProcessFill(), 0.5f, 0.03f);
    EXPECT_FLOAT_EQ(process->CircleFill(), process->ProcessFill());
    EXPECT_EQ(tick.GetTransform().LocalScale(), engine::Vec3::Zero());
    run.Step(0.6f);
    EXPECT_FLOAT_EQ(process->ProcessFill(), 1);
    // Only growth is checked, because the size part way through the spring depends on the frame.
    // The final size of 1 is checked once it has settled.
    EXPECT_GT(tick.GetTransform().LocalScale().x, 0);
    run.Step(1.0f);
    EXPECT_FLOAT_EQ(tick.GetTransform().LocalScale().x, 1);
}

}  // namespace
