// What the level flow plays: the in-game music from a level's start (never restarted by the
// next level), and the end's stinger once the finish delay has passed, chosen by the outcome
// and the level's goal. Levels are the level-flow fixtures, played from the home screen.
#include "../level/level_flow_fixture.h"
#include "engine/audio_recorder.h"
#include "services/sound_manager.h"

namespace {

using Kind = engine::AudioEvent::Kind;
using SoundFlow = LevelFlowFixture;

TEST_F(SoundFlow, ALevelStartsTheInGameMusicOnceAndTheNextLevelLetsItPlayOn) {
    engine::AudioRecorder* audio = engine::AudioRecorder::Of(run->GetBackend());
    ASSERT_NE(audio, nullptr);
    SoundManager::Instance()->SetBackgroundVolume(0.7f);
    levels->LoadLevel(0, false, true);
    const auto plays = audio->Of(Kind::Play, "ingameLoop");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_TRUE(plays[0].loop);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.7f) << "no fade: straight in at the music volume";
    EXPECT_EQ(audio->Plays("menuLoop"), 0u);
    Finish(true);
    levels->NextLevel();
    run.Step(0.5f);
    EXPECT_EQ(audio->Plays("ingameLoop"), 1u);
    EXPECT_TRUE(audio->Of(Kind::Stop, "ingameLoop").empty());
}

TEST_F(SoundFlow, WithTheMusicOffALevelStartsInSilence) {
    SoundManager::Instance()->SetBackgroundMusicEnable(false);
    levels->LoadLevel(0, false, true);
    run.Step(0.5f);
    EXPECT_EQ(engine::AudioRecorder::Of(run->GetBackend())->Plays("ingameLoop"), 0u);
}

TEST_F(SoundFlow, TheEndPlaysItsStingerWhenTheResultScreenComesUp) {
    engine::AudioRecorder* audio = engine::AudioRecorder::Of(run->GetBackend());
    struct Case {
        int level;
        bool win;
        const char* stinger;
    };
    // Level 1 (index 0) is a rescue, level 3 (index 2) a fight.
    const Case cases[] = {{0, true, "princessFanfare"}, {2, true, "winFanfare"}, {0, false, "loseStinger"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stinger);
        levels->LoadLevel(c.level, false, true);
        run.Step(0.2f);
        audio->Clear();
        const long end = run->GetTime().frameCount;
        Finish(c.win);
        const auto plays = audio->Of(Kind::Play, c.stinger);
        ASSERT_EQ(plays.size(), 1u) << logs.Text();
        // The result screen waits 0.75 s; the stinger comes with it.
        EXPECT_NEAR(double(plays[0].frame - end), 0.75 / engine::Time::kFixedDeltaTime, 1.0);
        for (const char* other : {"princessFanfare", "winFanfare", "loseStinger"}) {
            if (std::string(other) != c.stinger) {
                EXPECT_EQ(audio->Plays(other), 0u) << other;
            }
        }
        UIManagerSystem::Instance()->HideAll();
    }
}

}  // namespace
