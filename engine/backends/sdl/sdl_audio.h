#pragma once
// Sound through SDL2_mixer. With no sound device the game plays on silently: clips still get ids
// and every call is accepted, so game code never asks whether sound works.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <string>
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
    int Play(int clip, float volume, bool loop) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    void StopAll() override;

private:
    int ChannelOf(int voice) const;
    int FreeChannel();

    struct Clip {
        std::string name;
        std::vector<Uint8> data;  // in the device's format; the chunk points into it
        Mix_Chunk* chunk = nullptr;
    };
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
