// The two audio backends: the headless recorder, which writes down what it is asked to play at
// which frame and never makes samples, and SDL's, which makes samples on demand (on its worker or
// at the first play) only when a device is open.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/audio_recorder.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "engine/sdl_backend.h"
#include "scoped_env.h"
#include "test_runtime.h"

namespace {

using engine::AudioEvent;
using Kind = engine::AudioEvent::Kind;

TEST(AudioRecorder, WritesDownEachRequestWithItsFrameAndNeverRendersAClip) {
    testing_support::TestRun run(PINFALL_FIXTURES_DIR);
    engine::AudioRecorder* audio = engine::AudioRecorder::Of(run->GetBackend());
    ASSERT_NE(audio, nullptr);
    bool rendered = false;
    // The length is declared as 44100 beside the function that would make the samples, so
    // ClipSamples can answer below while the function stays uncalled. The lambda captures rendered
    // by reference, and that flag is checked once everything has been played.
    const int tune = audio->LoadClipOnDemand("tune", 44100, [&] {
        rendered = true;
        return std::vector<int16_t>(44100);
    });
    const int tap = audio->LoadClip("tap", {0, 100, -100});
    // Both ways of loading refuse a clip without samples, whether the length is declared as 0 or
    // the vector is empty, and give -1 instead of a clip number.
    EXPECT_EQ(audio->LoadClipOnDemand("empty", 0, [] { return std::vector<int16_t>(); }), -1);
    EXPECT_EQ(audio->LoadClip("empty", {}), -1);
    EXPECT_EQ(audio->ClipName(tune), "tune");
    EXPECT_EQ(audio->ClipSamples(tune), 44100u);
    EXPECT_EQ(audio->ClipSamples(tap), 3u);
    // No load above returned 99. Such a play gets -1 as its voice and leaves no event: the
    // expected list starts with the tune.
    EXPECT_EQ(audio->Play(99, 1, false), -1);

    // A frame is 0.02 s here, so 0.1 s ends on frame 5, where both plays are recorded. The 0.02 s
    // step after them moves on to frame 6, where the rest happens.
    run.Step(0.1f);  // five frames
    const int music = audio->Play(tune, 0.5f, true);
    const int click = audio->Play(tap, 1, false);
    ASSERT_GT(music, 0);
    EXPECT_NE(music, click);
    run.Step(0.02f);
    audio->SetVolume(music, 0.25f);
    audio->SetVolume(music, 0.25f);  // no change, no line
    audio->Pause(music);
    audio->Pause(music);
    audio->Resume(music);
    audio->Stop(music);
    // The expected list has nothing between Stop and StopAll, so neither of these two calls may
    // add an event.
    audio->SetVolume(music, 1);  // a stopped voice ignores everything
    audio->Resume(music);
    audio->StopAll();

    EXPECT_FALSE(rendered) << "nothing is heard, so nothing need be made";
    struct Expected {
        Kind kind;
        std::string clip;
        float volume;
        bool loop;
        long frame;
    };
    // Order counts, as entries are compared index by index. Volume, Pause, Resume and Stop carry
    // the voice's clip, its loop flag and its volume at that moment, which is 0.25 once SetVolume
    // has run. StopAll belongs to no voice, hence the empty name, zero and false.
    const Expected expected[] = {
        {Kind::Play, "tune", 0.5f, true, 5},    {Kind::Play, "tap", 1, false, 5},
        {Kind::Volume, "tune", 0.25f, true, 6}, {Kind::Pause, "tune", 0.25f, true, 6},
        {Kind::Resume, "tune", 0.25f, true, 6}, {Kind::Stop, "tune", 0.25f, true, 6},
        {Kind::StopAll, "", 0, false, 6},
    };
    const auto& events = audio->Events();
    // This has to be an assertion that ends the test: the loop runs to events.size() and would
    // read past the expected array if there were more events.
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].kind, expected[i].kind) << i;
        EXPECT_EQ(events[i].clip, expected[i].clip) << i;
        EXPECT_FLOAT_EQ(events[i].volume, expected[i].volume) << i;
        EXPECT_EQ(events[i].loop, expected[i].loop) << i;
        EXPECT_EQ(events[i].frame, expected[i].frame) << i;
    }
    EXPECT_NEAR(events.front().time, 0.1, 1e-6);
    EXPECT_EQ(audio->Plays("tune"), 1u);
    // StopAll was recorded later, yet the voice's last event is still its own Stop.
    EXPECT_EQ(audio->LastOf(music)->kind, Kind::Stop);
}

using testing_support::ScopedEnv;

// SDL picks its drivers from these variables when it starts up, so they are set before the backend
// is made. The caller owns env and declares it ahead of the backend, so the backend is destroyed
// first. On failure the result is null, and callers must check it.
std::unique_ptr<engine::Backend> SdlWithAudioDriver(ScopedEnv& env, const char* driver) {
    env.Set("SDL_VIDEODRIVER", "dummy");
    env.Set("SDL_RENDER_DRIVER", "software");
    env.Set("SDL_AUDIODRIVER", driver);
    std::string error;
    auto backend = engine::MakeSdlBackend({"Pinfall audio test", 64, 64}, &error);
    EXPECT_NE(backend, nullptr) << error;
    return backend;
}

TEST(SdlAudio, MakesOnDemandClipsOnceEachOnItsWorkerOrAtTheFirstPlay) {
    ScopedEnv env;
    auto backend = SdlWithAudioDriver(env, "dummy");
    ASSERT_NE(backend, nullptr);
    engine::Audio& audio = backend->GetAudio();
    ASSERT_TRUE(audio.Available()) << "SDL's dummy driver opens a device";
    // Atomic because render may run on the backend's worker while this thread reads the count.
    std::atomic<int> made{0};
    auto render = [&made] {
        ++made;
        std::vector<int16_t> samples(4410);
        // A sawtooth 100 samples long: i = 0 gives -5000, 50 gives 0 and 99 gives 4900, all within
        // int16_t.
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t((i % 100) * 100 - 5000);
        return samples;
    };
    const int first = audio.LoadClipOnDemand("first", 4410, render);
    const int second = audio.LoadClipOnDemand("second", 4410, render);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    // Played straight after loading, so the clip may not be made yet. Whether the worker or this
    // call makes it, the count must still end at 2.
    const int voice = audio.Play(second, 0.5f, true);
    EXPECT_GT(voice, 0);
    audio.Pause(voice);
    audio.Resume(voice);
    audio.SetVolume(voice, 0.2f);
    // The worker gets to the other one by itself.
    for (int i = 0; i < 500 && made < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // The wait above polls at most 500 times, 2 ms apart, so a worker that never gets there fails
    // here after about a second instead of hanging the test.
    EXPECT_EQ(made, 2);
    EXPECT_GT(audio.Play(first, 1, false), 0);
    EXPECT_GT(audio.Play(second, 1, false), 0);
    EXPECT_EQ(made, 2) << "each clip is made once";
    audio.Stop(voice);
    audio.StopAll();
}

TEST(SdlAudio, WithNoDeviceClipsAreNeverMadeAndEveryCallIsHarmless) {
    ScopedEnv env;
    // SDL knows no driver of this name, so audio can't open. Video still uses the dummy driver,
    // and the backend itself must come up.
    auto backend = SdlWithAudioDriver(env, "no-such-driver");
    ASSERT_NE(backend, nullptr);
    engine::Audio& audio = backend->GetAudio();
    EXPECT_FALSE(audio.Available());
    bool made = false;
    const int clip = audio.LoadClipOnDemand("tune", 100, [&made] {
        made = true;
        return std::vector<int16_t>(100);
    });
    // Loading still hands out a valid clip number with no device; it is Play that answers -1.
    EXPECT_GE(clip, 0);
    EXPECT_EQ(audio.Play(clip, 1, true), -1);
    // -1 is what Play just returned, so a caller may pass it on without checking.
    audio.Pause(-1);
    audio.Resume(-1);
    audio.StopAll();
    EXPECT_FALSE(made);
}

}  // namespace
