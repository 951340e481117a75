#pragma once
// Sound through SDL2_mixer. With no sound device the game plays on silently: clips still get ids
// and every call is accepted, so game code never asks whether sound works.
//
// Clips loaded on demand are rendered by one worker thread in the order they were declared, so a
// game that declares its sounds at start-up has them ready by the time they are wanted; a clip
// played before the worker got to it is rendered (or waited for) at that first play.
#include <SDL.h>
#include <SDL_mixer.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform.h"

namespace engine::sdl {

class SdlAudio final : public Audio {
public:
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool Available() const override { return open; }
    int LoadClip(const std::string& name, const std::vector<int16_t>& samples) override;
    int LoadClipOnDemand(const std::string& name, size_t sampleCount,
                         std::function<std::vector<int16_t>()> render) override;
    int Play(int clip, float volume, bool loop) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void StopAll() override;

private:
    int ChannelOf(int voice) const;
    int FreeChannel();

    // A clip's samples on their way from the worker.
    struct Pending {
        enum class State { Queued, Running, Done };
        std::function<std::vector<int16_t>()> render;
        State state = State::Queued;
        std::vector<int16_t> samples;
    };
    struct Clip {
        std::string name;
        std::vector<Uint8> data;  // in the device's format; the chunk points into it
        Mix_Chunk* chunk = nullptr;
        std::shared_ptr<Pending> pending;
    };
    bool MakeChunk(Clip& clip, const std::vector<int16_t>& samples);
    // The clip's samples, rendered here when the worker has not started them, else waited for.
    std::vector<int16_t> TakeRendered(Pending& pending);
    void Work();

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::shared_ptr<Pending>> queue;
    bool stopping = false;
    std::thread worker;
    bool open = false;
    bool subsystem = false;
    int frequency = 44100;
    Uint16 format = AUDIO_S16SYS;
    int channels = 2;
    std::vector<Clip> clips;
    std::vector<int> channelVoice;  // which voice each mixer channel plays (0: none)
    int nextVoice = 1;
};

}  // namespace engine::sdl
