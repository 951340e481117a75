// What the characters play, heard through a whole scene: the knight's sword strike, the goblin's
// groan it cuts short, the princess saved, the knight crushed.
#include "../characters/characters_fixture.h"
#include "characters/golbin_base.h"
#include "engine/audio_recorder.h"
#include "services/sound_manager.h"

namespace {

using Kind = engine::AudioEvent::Kind;
using SoundOfCharacters = characters_test::CharacterScene;

TEST_F(SoundOfCharacters, EachSwordStrikePlaysItsSlashAsTheGoblinFalls) {
    engine::AudioRecorder* audio = engine::AudioRecorder::Of(run->GetBackend());
    ASSERT_NE(audio, nullptr);
    ASSERT_TRUE(Load("TwoGoblins"));
    auto* left = Get<GolbinBase>("GolbinLeft");
    auto* right = Get<GolbinBase>("GolbinRight");
    ASSERT_TRUE(left && right);
    std::vector<long> deaths;
    StepUntil(
        [&] {
            const size_t dead = size_t(left->IsDead()) + size_t(right->IsDead());
            while (deaths.size() < dead) deaths.push_back(run->GetTime().frameCount);
            return dead == 2;
        },
        6);
    ASSERT_EQ(deaths.size(), 2u) << logs.Text();
    const auto slashes = audio->Of(Kind::Play, "swordSlash");
    ASSERT_EQ(slashes.size(), 2u);
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(slashes[i].frame, deaths[i]) << i;
    // The goblin's death groan starts as he falls, and the slash, forcing its way in, cuts it.
    const auto groans = audio->Of(Kind::Play, "goblinDeath");
    const auto cut = audio->Of(Kind::Stop, "goblinDeath");
    ASSERT_EQ(groans.size(), 2u);
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0].frame, slashes[0].frame);
}

TEST_F(SoundOfCharacters, TheRescueAndTheFallEachPlayTheirSound) {
    engine::AudioRecorder* audio = engine::AudioRecorder::Of(run->GetBackend());
    struct Case {
        const char* level;
        const char* sound;
    };
    for (const Case c : {Case{"Rescue", "princessSaved"}, Case{"RockOnHero", "knightFall"}}) {
        SCOPED_TRACE(c.level);
        audio->Clear();
        ASSERT_TRUE(Load(c.level));
        run.Step(0.5f);
        Tap("Pin_1");
        StepUntil([&] { return Outcome() != "none"; }, 10);
        EXPECT_EQ(audio->Plays(c.sound), 1u);
        EXPECT_EQ(audio->Plays("pinPull"), 1u) << "the pin as it came out";
        Unload();
    }
}

}  // namespace
