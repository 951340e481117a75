#include "sdl_audio.h"

#include <algorithm>
#include <cstring>

#include "engine/log.h"
#include "quiet_stderr.h"

namespace engine::sdl {

namespace {
constexpr int kSampleRate = 44100;
constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = 256;

int MixerVolume(float volume) {
    return int(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

SdlAudio::SdlAudio() {
    std::string failure;
    {
        // Without a sound card ALSA explains at length; the line below says all there is to say.
        QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = SDL_GetError();
        } else {
            subsystem = true;
            if (Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) failure = Mix_GetError();
        }
    }
    if (!failure.empty()) {
        Log::Info("[Audio] no sound device (" + failure + "); playing silently");
        return;
    }
    int deviceChannels = 2;
    Mix_QuerySpec(&frequency, &format, &deviceChannels);
    channels = deviceChannels;
    Mix_AllocateChannels(kFirstChannels);
    channelVoice.assign(kFirstChannels, 0);
    open = true;
}

SdlAudio::~SdlAudio() {
    if (open) {
        Mix_HaltChannel(-1);
        for (Clip& c : clips)
            if (c.chunk) Mix_FreeChunk(c.chunk);
        Mix_CloseAudio();
    }
    if (subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudio::LoadClip(const std::string& name, const std::vector<int16_t>& samples) {
    if (samples.empty()) {
        Log::Warning("[Audio] clip " + name + " has no samples");
        return -1;
    }
    Clip clip;
    clip.name = name;
    if (open) {
        // The mixer plays chunks as they are, so convert the mono 44.1 kHz samples to the device's format.
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, kSampleRate, format, Uint8(channels), frequency) < 0) {
            Log::Warning("[Audio] clip " + name + " cannot be converted: " + SDL_GetError());
            return -1;
        }
        cvt.len = int(samples.size() * sizeof(int16_t));
        clip.data.resize(size_t(cvt.len) * size_t(std::max(1, cvt.len_mult)));
        std::memcpy(clip.data.data(), samples.data(), size_t(cvt.len));
        cvt.buf = clip.data.data();
        if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
            Log::Warning("[Audio] clip " + name + " cannot be converted: " + SDL_GetError());
            return -1;
        }
        clip.data.resize(size_t(cvt.needed ? cvt.len_cvt : cvt.len));
        clip.data.shrink_to_fit();
        clip.chunk = Mix_QuickLoad_RAW(clip.data.data(), Uint32(clip.data.size()));
        if (!clip.chunk) {
            Log::Warning("[Audio] clip " + name + " cannot be loaded: " + Mix_GetError());
            return -1;
        }
    }
    // The vector of clips may move, but the sample buffers it owns do not.
    clips.push_back(std::move(clip));
    return int(clips.size()) - 1;
}

int SdlAudio::FreeChannel() {
    int ch = Mix_GroupAvailable(-1);
    if (ch >= 0) return ch;
    int count = int(channelVoice.size());
    if (count >= kMaxChannels) return -1;
    count = std::min(kMaxChannels, count + 16);
    Mix_AllocateChannels(count);
    channelVoice.resize(size_t(count), 0);
    return Mix_GroupAvailable(-1);
}

int SdlAudio::Play(int clip, float volume, bool loop) {
    if (!open || clip < 0 || clip >= int(clips.size()) || !clips[size_t(clip)].chunk) return -1;
    int ch = FreeChannel();
    if (ch < 0) return -1;
    // Volume first, so the first few milliseconds do not play at the channel's old volume.
    Mix_Volume(ch, MixerVolume(volume));
    if (Mix_PlayChannel(ch, clips[size_t(clip)].chunk, loop ? -1 : 0) < 0) return -1;
    int voice = nextVoice++;
    if (nextVoice <= 0) nextVoice = 1;
    channelVoice[size_t(ch)] = voice;
    return voice;
}

int SdlAudio::ChannelOf(int voice) const {
    if (!open || voice <= 0) return -1;
    for (size_t ch = 0; ch < channelVoice.size(); ++ch)
        if (channelVoice[ch] == voice) return Mix_Playing(int(ch)) ? int(ch) : -1;
    return -1;
}

void SdlAudio::Stop(int voice) {
    if (int ch = ChannelOf(voice); ch >= 0) {
        Mix_HaltChannel(ch);
        channelVoice[size_t(ch)] = 0;
    }
}

void SdlAudio::SetVolume(int voice, float volume) {
    if (int ch = ChannelOf(voice); ch >= 0) Mix_Volume(ch, MixerVolume(volume));
}

void SdlAudio::StopAll() {
    if (!open) return;
    Mix_HaltChannel(-1);
    std::fill(channelVoice.begin(), channelVoice.end(), 0);
}

}  // namespace engine::sdl
