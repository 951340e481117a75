// The two music tracks: playing, pausing and stopping with and without fades, the fade's pace
// frame by frame (and its standstill while the game is stopped), a cross-fade between the
// tracks, the music switch, and the extra looping sources.
#include <algorithm>
#include <string>

#include "engine/game_object.h"
#include "engine/transform.h"
#include "sound_fixture.h"

namespace sound_test {
namespace {

using Music = SoundScene;

// Drives the menu and in-game tracks through the sound manager and steps counted frames of 0.02 s,
// so that volumes, positions and events can be checked at exact points. A fade takes its first
// step inside the call, moves on with game time and calls back when it lands; a stop or pause with
// a fade takes effect only at that point. Both tracks answer to the same music volume and switch,
// and whether a track is playing, paused or stopped decides if the next play is ignored, resumes
// it or starts it afresh.
constexpr const char* kMenu = "menuLoop";
// These are compared as text with the clip names the recorder writes, so a sound renamed in the
// template shows up as a failed count, not a build error.
constexpr const char* kIngame = "ingameLoop";

TEST_F(Music, PlayStartsTheLoopedTrackAtTheMusicVolumeAndAgainChangesNothing) {
    sound->SetBackgroundVolume(0.6f);
    sound->PlayBackgroundMusic(false, false, 0);
    const auto plays = Of(Kind::Play, kMenu);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_TRUE(plays[0].loop);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.6f);
    EXPECT_TRUE(sound->BackgroundMusic()->IsPlaying());

    // Playing on: not restarted, and not even its volume put back.
    sound->BackgroundMusic()->SetVolume(0.3f);
    Frames(5);
    sound->PlayBackgroundMusic(false, false, 0);
    // A play with a fade must not begin one on a track already playing; the 5 frames after it
    // would show the volume moving.
    sound->PlayBackgroundMusic(false, true, 1);
    Frames(5);
    EXPECT_EQ(Plays(kMenu), 1u);
    EXPECT_FLOAT_EQ(sound->BackgroundMusic()->Volume(), 0.3f);
    // A loop runs on past its end.
    Frames(int(sound->BackgroundMusic()->Clip()->Length() / engine::Time::kFixedDeltaTime) + 10);
    EXPECT_TRUE(sound->BackgroundMusic()->IsPlaying());
    // With the 10 frames played earlier, the track is about 20 frames, or 0.4 s, into its second
    // pass.
    EXPECT_LT(sound->BackgroundMusic()->Time(), 1.0);
}

TEST_F(Music, AFadeInClimbsOneFrameStepAtATimeAndStandsStillWhileTheGameIsStopped) {
    // Gives the fade's first step, taken inside the call, a frame time to work with.
    Frames(1);
    sound->SetBackgroundVolume(0.8f);
    bool done = false;
    sound->PlayBackgroundMusic(false, true, 1.0f);
    ASSERT_EQ(Plays(kMenu), 1u);
    EXPECT_FLOAT_EQ(Of(Kind::Play, kMenu)[0].volume, 0) << "it starts from silence";
    // A second fade over the same source runs beside the first; the two agree.
    sound->FadeInBackgroundMusic(1.0f, [&] { done = true; });
    AudioSource* music = sound->BackgroundMusic();
    struct Step {
        int frames;  // more frames played
        float volume;
    };
    // The frames add up from row to row, and the step taken at the call counts as one more. Each
    // step is 0.8 * 0.02 / 1 = 0.016, so after 10 frames it is 11 * 0.016 = 0.176, after 24 it is
    // 0.4 and after 44 it is 0.72.
    for (const Step s : {Step{0, 0.016f}, Step{10, 0.176f}, Step{14, 0.4f}, Step{20, 0.72f}}) {
        Frames(s.frames);
        EXPECT_NEAR(music->Volume(), s.volume, 1e-4f) << "after " << s.frames;
    }
    engine::SetTimeScale(0);
    Frames(30);
    EXPECT_NEAR(music->Volume(), 0.72f, 1e-4f) << "a stopped game holds the fade";
    EXPECT_FALSE(done);
    engine::SetTimeScale(1);
    // The 30 stopped frames count for nothing: 49 steps give 0.784. The next 3 frames pass the 50
    // steps needed, and the volume is held at 0.8 rather than overshooting.
    Frames(4);
    EXPECT_NEAR(music->Volume(), 0.784f, 1e-4f);
    EXPECT_FALSE(done);
    Frames(3);
    EXPECT_FLOAT_EQ(music->Volume(), 0.8f);
    EXPECT_TRUE(done);
    EXPECT_EQ(Plays(kMenu), 1u);

    // A fade of no length lands at once.
    bool landed = false;
    sound->FadeOutBackgroundMusic(0, [&] { landed = true; });
    // No frame has run, so the callback came from inside the call. Code passing a fade of 0 must
    // be ready for that.
    EXPECT_TRUE(landed);
    EXPECT_FLOAT_EQ(music->Volume(), 0);
}

TEST_F(Music, AStopWithFadeEndsAtSilenceAndTheNextPlayIsAtTheMusicVolumeAgain) {
    sound->PlayBackgroundMusic(false, false, 0);
    Frames(10);
    const long from = Frame();
    sound->StopBackgroundMusic(true, 0.5f);
    // Half a second is 25 frames: at 23 the track still sounds, and by 26 it has stopped.
    Frames(23);
    EXPECT_EQ(Stops(kMenu), 0u);
    EXPECT_TRUE(sound->BackgroundMusic()->IsPlaying()) << "still fading";
    Frames(3);
    const auto stops = Of(Kind::Stop, kMenu);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_NEAR(double(stops[0].frame - from), 25, 1);
    EXPECT_FLOAT_EQ(sound->BackgroundMusic()->Volume(), 0);
    EXPECT_FALSE(sound->BackgroundMusic()->IsPlaying());
    // A stop is not a pause, so the next play starts the track anew instead of resuming it.
    EXPECT_FALSE(sound->BackgroundPausing());

    sound->PlayBackgroundMusic(false, false, 0);
    const auto plays = Of(Kind::Play, kMenu);
    ASSERT_EQ(plays.size(), 2u);
    // The fade left the source at 0; a fresh start has to set the volume again or the track would
    // play unheard.
    EXPECT_FLOAT_EQ(plays[1].volume, 1);
}

TEST_F(Music, APauseHoldsTheTrackAndAResumingPlayLetsTheSameOneGoOn) {
    sound->PlayBackgroundIngameMusic(false, false, 0);
    Frames(20);
    sound->PauseBackgroundIngameMusic(false, 0);
    EXPECT_TRUE(sound->BackgroundPausing());
    EXPECT_FALSE(sound->BackgroundIngame()->IsPlaying());
    EXPECT_EQ(Of(Kind::Pause, kIngame).size(), 1u);
    const double held = sound->BackgroundIngame()->Time();
    Frames(20);
    // Exact equality, because a paused track must not move at all.
    EXPECT_DOUBLE_EQ(sound->BackgroundIngame()->Time(), held);
    // Pausing what is not playing does nothing.
    sound->PauseBackgroundIngameMusic(true, 1);
    EXPECT_EQ(Of(Kind::Pause, kIngame).size(), 1u);

    // The first argument asks to resume a paused track: it records a Resume and no second Play,
    // and the position carries on from where it was held.
    sound->PlayBackgroundIngameMusic(true, false, 0);
    EXPECT_FALSE(sound->BackgroundPausing());
    EXPECT_EQ(Plays(kIngame), 1u);
    EXPECT_EQ(Of(Kind::Resume, kIngame).size(), 1u);
    Frames(5);
    EXPECT_NEAR(sound->BackgroundIngame()->Time(), held + 0.1, 1e-4);

    // A pause with a fade fades first, then holds.
    sound->PauseBackgroundIngameMusic(true, 0.2f);
    // The flag goes up as soon as the fade begins, while the track can still be heard.
    EXPECT_TRUE(sound->BackgroundPausing());
    // The fade takes 10 frames; two more leave room for the pause that follows it.
    Frames(12);
    EXPECT_EQ(Of(Kind::Pause, kIngame).size(), 2u);
    EXPECT_FLOAT_EQ(sound->BackgroundIngame()->Volume(), 0);
}

TEST_F(Music, OneTrackFadesOutWhileTheOtherFadesInAtTheSamePace) {
    sound->SetBackgroundVolume(0.5f);
    sound->PlayBackgroundMusic(false, false, 0);
    Frames(1);
    // The fade only lowers the volume. The stop in its callback is what ends the menu track.
    sound->FadeOutBackgroundMusic(0.4f, [this] { sound->StopBackgroundMusic(false, 0); });
    sound->PlayBackgroundIngameMusic(false, true, 0.4f);
    // Each step moves 0.5 * 0.02 / 0.4 = 0.025, so the in-game track reads 0.025 at frame 0 and
    // 0.475 at frame 18 while the menu track mirrors it. The loop ends before the 20th step, where
    // both land.
    for (int i = 0; i < 19; ++i) {
        const float menu = sound->BackgroundMusic()->Volume();
        const float ingame = sound->BackgroundIngame()->Volume();
        EXPECT_NEAR(menu + ingame, 0.5f, 1e-4f) << "frame " << i;
        EXPECT_NEAR(ingame, std::min(0.5f, 0.5f * 0.02f * float(i + 1) / 0.4f), 1e-4f) << "frame " << i;
        Frames(1);
    }
    Frames(3);
    EXPECT_EQ(Stops(kMenu), 1u);
    EXPECT_TRUE(sound->BackgroundIngame()->IsPlaying());
    EXPECT_FLOAT_EQ(sound->BackgroundIngame()->Volume(), 0.5f);
}

TEST_F(Music, TheSwitchPausesTheMenuTrackAndTurnedBackOnRestartsItFromTheTop) {
    sound->SetBackgroundMusicEnable(true);  // already on: nothing
    EXPECT_TRUE(audio->Events().empty());
    sound->PlayBackgroundMusic(false, false, 0);
    Frames(30);
    sound->SetBackgroundMusicEnable(false);
    EXPECT_FALSE(SaverData::Music());
    EXPECT_FALSE(sound->BackgroundMusicEnable());
    EXPECT_EQ(Of(Kind::Pause, kMenu).size(), 1u);
    // While the switch is off a play neither resumes the paused track nor starts another.
    sound->PlayBackgroundMusic(false, false, 0);
    sound->PlayBackgroundIngameMusic(false, false, 0);
    EXPECT_EQ(Plays(kMenu), 1u);
    EXPECT_EQ(Plays(kIngame), 0u) << "music off keeps the in-game track quiet too";

    // Turning the switch on starts the menu track by itself, with no play call from here.
    sound->SetBackgroundMusicEnable(true);
    EXPECT_TRUE(sound->BackgroundMusicEnable());
    EXPECT_EQ(Plays(kMenu), 2u);
    EXPECT_EQ(Stops(kMenu), 1u) << "the paused one gives way to a fresh start";
    // Read before any frame runs, so a fresh start is exactly at 0.
    EXPECT_DOUBLE_EQ(sound->BackgroundMusic()->Time(), 0);

    // A music volume of 0 counts as off.
    sound->StopBackgroundMusic(false, 0);
    sound->SetBackgroundVolume(0);
    EXPECT_FALSE(sound->BackgroundMusicEnable());
    sound->PlayBackgroundMusic(false, false, 0);
    EXPECT_EQ(Plays(kMenu), 2u);
}

TEST_F(Music, LoopsAreExtraSourcesUnderTheManagerUntilStopped) {
    // A loop takes the music volume even when its clip is an effect; the effect volume is still 1
    // here, so the two cannot be confused.
    sound->SetBackgroundVolume(0.7f);
    AudioClip* hiss = sound->Clip(SoundManager::ClipField::magmaCollision);
    AudioSource* loop = sound->Loop(hiss);
    ASSERT_NE(loop, nullptr);
    EXPECT_NE(loop, sound->BackgroundMusic());
    EXPECT_EQ(loop->GetTransform().Parent(), &sound->GetTransform());
    EXPECT_EQ(sound->LoopAudios().size(), 1u);
    const auto plays = Of(Kind::Play, hiss->Name());
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_TRUE(plays[0].loop);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.7f);
    Frames(100);  // far past the clip's length
    EXPECT_TRUE(loop->IsPlaying());

    engine::GameObject* object = &loop->GetGameObject();
    // The reference turns false once the object is destroyed, which a plain pointer could not
    // tell. It is taken before the stop, while the loop still exists.
    engine::Ref<engine::GameObject> gone(object);
    sound->StopLoop(loop);
    sound->StopLoop(nullptr);
    EXPECT_EQ(Stops(hiss->Name()), 1u);
    EXPECT_TRUE(sound->LoopAudios().empty());
    // The object is gone by the end of this frame, so a loop's pointer must not be used once it
    // has been stopped.
    Frames(1);
    EXPECT_FALSE(gone);
}

TEST_F(Music, AFadeOfNoSourceSaysSoAndNeverCallsBack) {
    bool called = false;
    sound->FadeInSound(nullptr, 1, 0.5f, [&] { called = true; });
    sound->FadeOutSound(nullptr, 0.5f, [&] { called = true; });
    // 40 frames are 0.8 s, well past the 0.5 s of either fade.
    Frames(40);
    EXPECT_FALSE(called);
    // One warning for each of the two calls.
    EXPECT_EQ(logs.Count("[SoundManager] Fade Sound Fall! Null audio"), 2u);
}

}  // namespace
}  // namespace sound_test
