// Sound effects through the game's sound manager: the template's clips and sources, the three
// ways an effect meets one still sounding, the ids that force their own mode, the pooled copies
// that go back after a second, and the switch and volume that gate it all.
#include <string>

#include "core/pool_manager.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "sound_fixture.h"
#include "test_runtime.h"

namespace sound_test {
namespace {

using Effects = SoundScene;

// Plays effects by id or by clip and judges each by three readings: the recorder's events, the
// voices on the effect source and the pooled copies out. Clearing the recorder marks where a phase
// begins, and the cases that share a test stop the effect source or wait 60 frames between rounds,
// because a voice or copy left over would change the next count. The last test builds its own run
// instead of using the shared fixture, since it needs a template with its sources missing.
TEST_F(Effects, TheTemplateFillsEveryClipAndTheThreeSources) {
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(audio, nullptr);
    // The cast relies on the clip fields being numbered from 0 without gaps up to ClipFieldCount.
    // A field the template leaves empty is reported by its name.
    for (int i = 0; i < SoundManager::ClipFieldCount; ++i) {
        const auto field = static_cast<SoundManager::ClipField>(i);
        EXPECT_NE(sound->Clip(field), nullptr) << SoundManager::FieldName(field);
    }
    // Asserted rather than expected, because the lines below go through all three pointers.
    ASSERT_TRUE(sound->BackgroundMusic() && sound->BackgroundIngame() && sound->SoundEffect());
    EXPECT_EQ(sound->BackgroundMusic()->Clip()->Name(), "menuLoop");
    EXPECT_EQ(sound->BackgroundIngame()->Clip()->Name(), "ingameLoop");
    EXPECT_TRUE(sound->BackgroundMusic()->Loop());
    EXPECT_TRUE(sound->BackgroundIngame()->Loop());
    EXPECT_FALSE(sound->SoundEffect()->Loop());
    EXPECT_TRUE(sound->GetGameObject().KeptAlive());
    // The pool is keyed by the effect source's own game object, and its copies are already waiting
    // before the first duplicate is asked for.
    EXPECT_EQ(PoolManager::Instance()->CountPooled(&sound->SoundEffect()->GetGameObject()),
              SoundManager::PoolSize);
    EXPECT_TRUE(audio->Events().empty()) << "nothing plays until asked";
    EXPECT_FALSE(logs.Contains(engine::LogLevel::Warning, "[SoundManager]")) << logs.Text();
}

TEST_F(Effects, EachIdPlaysItsClipOnceAtTheEffectVolumeAndAnIdOutsideTheListNothing) {
    // Half volume, so that a play at the starting volume of 1 would be noticed.
    sound->SetSoundEffectVolume(0.5f);
    // Freeze is taken as the last id. An id added after it is not covered until this bound moves,
    // and 21 must stay outside the list for the check after the loop to hold.
    for (int i = 0; i <= static_cast<int>(AudioClipDefine::Freeze); ++i) {
        const auto id = static_cast<AudioClipDefine>(i);
        audio->Clear();
        sound->PlayAudioClip(id, PlaySoundType::Override);
        ASSERT_EQ(audio->Events().size(), 1u) << SoundManager::ClipName(id);
        const engine::AudioEvent& e = audio->Events().front();
        EXPECT_EQ(e.kind, Kind::Play);
        EXPECT_EQ(e.clip, Name(id)) << SoundManager::ClipName(id);
        EXPECT_FLOAT_EQ(e.volume, 0.5f);
        EXPECT_FALSE(e.loop);
        // Stopped so that the next Override finds nothing to cut; otherwise that round would
        // record two events, the cut and its own play. The Stop recorded here is wiped by the
        // Clear that follows.
        sound->SoundEffect()->Stop();
    }
    audio->Clear();
    sound->PlayAudioClip(static_cast<AudioClipDefine>(21), PlaySoundType::Override);
    // A negative id would slip past a check of the upper bound alone.
    sound->PlayAudioClip(static_cast<AudioClipDefine>(-1), PlaySoundType::None);
    EXPECT_TRUE(audio->Events().empty());
}

TEST_F(Effects, ASecondEffectMixesCutsOrTakesAPooledCopyByItsMode) {
    // Two different clips, so that a Stop of the first can only be the cut and a Play of the
    // second only the new effect. They are played by clip, which keeps the modes forced by id out
    // of this test.
    AudioClip* first = sound->Clip(SoundManager::ClipField::levelPass);
    AudioClip* second = sound->Clip(SoundManager::ClipField::magmaCollision);
    engine::GameObject* effectObject = &sound->SoundEffect()->GetGameObject();
    struct Case {
        PlaySoundType mode;
        bool firstCut;
        size_t voicesOnEffect;
        int copiesOut;
    };
    // With None both clips share the effect source, giving 2 voices and no copy. Override stops
    // the first and leaves 1 voice. Duplicate leaves the first alone on the source, 1 voice, and
    // sends the second to 1 pooled copy.
    for (const Case c : {Case{PlaySoundType::None, false, 2, 0}, Case{PlaySoundType::Override, true, 1, 0},
                         Case{PlaySoundType::Duplicate, false, 1, 1}}) {
        audio->Clear();
        sound->PlaySoundEffect(first, PlaySoundType::Override);
        // Short enough that the first clip is still sounding when the second arrives.
        Frames(3);
        sound->PlaySoundEffect(second, c.mode);
        const int mode = static_cast<int>(c.mode);
        EXPECT_EQ(Stops(first->Name()), c.firstCut ? 1u : 0u) << mode;
        EXPECT_EQ(Plays(second->Name()), 1u) << mode;
        EXPECT_EQ(sound->SoundEffect()->VoiceCount(), c.voicesOnEffect) << mode;
        EXPECT_EQ(PoolManager::Instance()->CountSpawned(effectObject), c.copiesOut) << mode;
        Frames(60);  // past the pooled copy's second
        EXPECT_EQ(PoolManager::Instance()->CountSpawned(effectObject), 0) << mode;
        sound->SoundEffect()->Stop();
    }

    // With nothing sounding, a duplicate plays on the effect source itself.
    audio->Clear();
    // The last round ended with its copy returned and the source stopped, so the one voice counted
    // here is this duplicate.
    sound->PlaySoundEffect(second, PlaySoundType::Duplicate);
    EXPECT_EQ(sound->SoundEffect()->VoiceCount(), 1u);
    EXPECT_EQ(PoolManager::Instance()->CountSpawned(effectObject), 0);
}

TEST_F(Effects, APooledCopyGoesBackAfterOneRealSecondAndCutsALongerClipThere) {
    // Keeps the effect source busy. On an idle source the duplicate would play on the source
    // itself and no copy would be taken.
    sound->PlayAudioClip(AudioClipDefine::LevelFail, PlaySoundType::Override);
    AudioClip* applause = sound->Clip(SoundManager::ClipField::clapWin);
    // A shorter clip would run out by itself, and the Stop below would not show that the returning
    // copy cut it.
    ASSERT_GT(applause->Length(), SoundManager::DuplicateSeconds);
    const long start = Frame();
    sound->PlaySoundEffect(applause, PlaySoundType::Duplicate);
    // The game stopped (a popup over it): the copy still goes back on time.
    engine::SetTimeScale(0);
    // At 0.02 s a frame this is 0.96 s, just short of the second; the 4 frames that follow bring
    // it to 1.04 s. A timer on game time would stand still at time scale 0 and never get there.
    Frames(48);
    EXPECT_EQ(Stops(applause->Name()), 0u);
    Frames(4);
    const auto stops = Of(Kind::Stop, applause->Name());
    ASSERT_EQ(stops.size(), 1u);
    // One second is 50 frames, with one frame allowed either way.
    EXPECT_NEAR(double(stops[0].frame - start), 50, 1);
    EXPECT_EQ(PoolManager::Instance()->CountSpawned(&sound->SoundEffect()->GetGameObject()), 0);
    engine::SetTimeScale(1);
}

TEST_F(Effects, IdsForceOverrideExceptThePrincessFanfareAndMagma) {
    struct Case {
        AudioClipDefine id;
        PlaySoundType asked;
        bool cutsWhatSounds;
    };
    // Whether the coin sound is stopped shows which mode was really used. LevelFail asked as None
    // still gives 1 Stop, so it ran as Override; the fanfare asked as None gives 0, so its own
    // mode held. Both exceptions still cut when asked to override.
    const Case cases[] = {
        {AudioClipDefine::LevelFail, PlaySoundType::None, true},
        {AudioClipDefine::SwordSlash, PlaySoundType::Duplicate, true},
        {AudioClipDefine::LevelPassPrincess, PlaySoundType::None, false},
        {AudioClipDefine::LevelPassPrincess, PlaySoundType::Override, true},
        {AudioClipDefine::MagmaCollision, PlaySoundType::Duplicate, false},
        {AudioClipDefine::MagmaCollision, PlaySoundType::Override, true},
    };
    for (const Case& c : cases) {
        sound->PlayAudioClip(AudioClipDefine::CoinApply, PlaySoundType::Override);
        // Drops the coin's own play. No frame runs before the next effect, so the coin is still
        // sounding when that one starts.
        audio->Clear();
        sound->PlayAudioClip(c.id, c.asked);
        EXPECT_EQ(Stops(Name(AudioClipDefine::CoinApply)), c.cutsWhatSounds ? 1u : 0u)
            << SoundManager::ClipName(c.id) << " asked " << static_cast<int>(c.asked);
        EXPECT_EQ(Plays(Name(c.id)), 1u);
        sound->SoundEffect()->Stop();
        // Lets the copy taken by a magma duplicate go back before the next case.
        Frames(60);
    }
}

TEST_F(Effects, TwoMagmaHissesInQuickSuccessionBothSoundUnlessTheSecondOverrides) {
    const std::string hiss = Name(AudioClipDefine::MagmaCollision);
    sound->PlayAudioClip(AudioClipDefine::MagmaCollision, PlaySoundType::Duplicate);
    Frames(1);
    // The first hiss found the source idle and plays there, so this one takes a pooled copy.
    sound->PlayAudioClip(AudioClipDefine::MagmaCollision, PlaySoundType::Duplicate);
    EXPECT_EQ(Plays(hiss), 2u);
    // Read before the wait, because a copy going back can record a Stop under the same clip name.
    EXPECT_EQ(Stops(hiss), 0u);
    Frames(60);
    audio->Clear();
    sound->PlayAudioClip(AudioClipDefine::MagmaCollision, PlaySoundType::Override);
    Frames(1);
    sound->PlayAudioClip(AudioClipDefine::MagmaCollision, PlaySoundType::Override);
    EXPECT_EQ(Plays(hiss), 2u);
    // The first Override meets silence, so the single Stop is the second one cutting it.
    EXPECT_EQ(Stops(hiss), 1u);
}

TEST_F(Effects, TheSwitchAndTheVolumeGateWhatStartsButNeverCutWhatSounds) {
    sound->SetSoundEffectVolume(0);
    EXPECT_TRUE(SaverData::Sound());
    // Effects count as enabled only with the switch on and the volume above 0. The saved switch is
    // left on, so raising the volume is enough to bring them back.
    EXPECT_FALSE(sound->SoundEffectEnable());
    sound->PlayAudioClip(AudioClipDefine::SwordSlash, PlaySoundType::Override);
    sound->PlayClickEffect();
    EXPECT_TRUE(audio->Events().empty());
    // The gate comes before the log line too: a muted effect leaves no trace of a play.
    EXPECT_FALSE(logs.Contains("[SoundManager] Play"));

    sound->SetSoundEffectVolume(0.4f);
    sound->PlayAudioClip(AudioClipDefine::ClapWin, PlaySoundType::Override);
    ASSERT_EQ(Plays(Name(AudioClipDefine::ClapWin)), 1u);
    EXPECT_TRUE(logs.Contains("[SoundManager] Play clapWin (1)"));
    // A new volume is heard at once on what is sounding.
    sound->SetSoundEffectVolume(0.8f);
    const auto turned = Of(Kind::Volume, Name(AudioClipDefine::ClapWin));
    ASSERT_EQ(turned.size(), 1u);
    EXPECT_FLOAT_EQ(turned[0].volume, 0.8f);

    sound->SetSoundEffectEnable(false);
    EXPECT_FALSE(SaverData::Sound());
    EXPECT_FALSE(sound->SoundEffectEnable());
    sound->PlayClickEffect();
    EXPECT_EQ(Plays(sound->Clip(SoundManager::ClipField::clickEffect)->Name()), 0u);
    EXPECT_EQ(Stops(Name(AudioClipDefine::ClapWin)), 0u) << "the applause plays on";
    // No frame has run since the applause began, so it cannot have ended by itself.
    EXPECT_TRUE(sound->SoundEffect()->IsPlaying());
}

TEST(SoundManagerTemplate, MissingSourcesAndUnknownSoundsMakeEveryCallDoNothing) {
    testing_support::TestRun run(std::string(PINFALL_FIXTURES_DIR) + "/SoundBare");
    // Set up before the manager is first asked for, so that its warnings about unknown sound names
    // are caught.
    engine::LogCapture logs;
    SaverData::LoadAll();
    SoundManager* sound = SoundManager::Instance();
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(
        logs.Contains(engine::LogLevel::Warning, "[SoundManager] levelPass: no sound called fanfareOfNoOne"))
        << logs.Text();
    EXPECT_EQ(sound->Clip(SoundManager::ClipField::levelPass), nullptr);
    sound->PlayAudioClip(AudioClipDefine::LevelPass, PlaySoundType::Override);
    sound->PlayAudioClip(AudioClipDefine::SwordSlash, PlaySoundType::Override);
    sound->PlayBackgroundMusic(false, true, 1);
    sound->StopBackgroundIngameMusic(true, 1);
    EXPECT_EQ(sound->Loop(sound->Clip(SoundManager::ClipField::swordSlash)), nullptr);
    bool called = false;
    sound->FadeOutBackgroundMusic(0.5f, [&] { called = true; });
    // Twice the length of the fade, so a callback that was merely late would have come. Code that
    // waits on a fade's callback gets no call when the source is missing.
    run.Step(1);
    EXPECT_FALSE(called);
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Warning, "[SoundManager] Fade Sound Fall! Null audio"));
    EXPECT_TRUE(engine::AudioRecorder::Of(run->GetBackend())->Events().empty());
}

}  // namespace
}  // namespace sound_test
