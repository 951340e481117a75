#pragma once
// A headless run with the game's own sound manager, whose audio is the recorder: what the
// manager plays is read back as the recorder's events, clip by clip, frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/event_dispatcher.h"
#include "core/morvo_logs.h"
#include "data/saver_data.h"
#include "engine/audio_recorder.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "services/sound_manager.h"
#include "test_runtime.h"

namespace sound_test {

using Kind = engine::AudioEvent::Kind;

struct SoundScene : ::testing::Test {
    testing_support::TestRun run;
    engine::LogCapture logs;
    SoundManager* sound = nullptr;
    engine::AudioRecorder* audio = nullptr;

    SoundScene() {
        if (Morvo::EventDispatcher::Exists()) Morvo::EventDispatcher::Instance()->Dispose();
        Morvo::Logs::Settings() = {};
        Morvo::Logs::Settings().LogEnable = true;
        SaverData::LoadAll();
        sound = SoundManager::Instance();
        audio = engine::AudioRecorder::Of(run->GetBackend());
    }
    ~SoundScene() override {
        Morvo::Logs::Settings() = {};
        if (Morvo::EventDispatcher::Exists()) Morvo::EventDispatcher::Instance()->Dispose();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) run->Frame(engine::Time::kFixedDeltaTime);
    }
    long Frame() { return run->GetTime().frameCount; }
    // The library name of the clip an id plays, as the recorder writes it.
    std::string Name(AudioClipDefine id) const { return sound->ClipOf(id)->Name(); }
    std::vector<engine::AudioEvent> Of(Kind kind, const std::string& clip) const {
        return audio->Of(kind, clip);
    }
    size_t Plays(const std::string& clip) const { return audio->Plays(clip); }
    size_t Stops(const std::string& clip) const { return audio->Of(Kind::Stop, clip).size(); }
};

}  // namespace sound_test
