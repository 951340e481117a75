/*
 * Plays clips on mixer channels and hands the game voice ids in place of channel numbers, since
 * channels are reused. A clip becomes playable once MakeChunk has put its samples in the device's
 * format, at load or, for clips on demand, at the first Play. The worker only renders samples;
 * mixer calls and the clip list stay on the caller's side. The mutex guards the queue, the
 * stopping flag and the state and samples of each Pending.
 */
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

// Rounds to the mixer's 0 to 128 scale: 0.7 gives 89.6 and so 90. Values out of range are clamped.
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
    // The device may differ from what was asked for, and MakeChunk needs the format it really has.
    Mix_QuerySpec(&frequency, &format, &deviceChannels);
    channels = deviceChannels;
    Mix_AllocateChannels(kFirstChannels);
    // Kept as long as the mixer's channel list, because a channel number indexes it directly.
    channelVoice.assign(kFirstChannels, 0);
    open = true;
}

// The worker is joined first, as it uses members of this object; a render under way is finished,
// queued ones are dropped. Channels are halted before their chunks are freed.
SdlAudio::~SdlAudio() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    if (worker.joinable()) worker.join();
    if (open) {
        Mix_HaltChannel(-1);
        for (Clip& c : clips)
            if (c.chunk) Mix_FreeChunk(c.chunk);
        Mix_CloseAudio();
    }
    // Needed even when the device failed to open after the subsystem had started.
    if (subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::MakeChunk(Clip& clip, const std::vector<int16_t>& samples) {
    // The mixer plays chunks as they are, so convert the mono 44.1 kHz samples to the device's format.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, kSampleRate, format, Uint8(channels), frequency) < 0) {
        Log::Warning("[Audio] clip " + clip.name + " cannot be converted: " + SDL_GetError());
        return false;
    }
    cvt.len = int(samples.size() * sizeof(int16_t));
    // Conversion happens in place, so the buffer must hold the largest intermediate size. Mono to
    // stereo alone turns 2000 bytes into 4000.
    clip.data.resize(size_t(cvt.len) * size_t(std::max(1, cvt.len_mult)));
    std::memcpy(clip.data.data(), samples.data(), size_t(cvt.len));
    cvt.buf = clip.data.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        Log::Warning("[Audio] clip " + clip.name + " cannot be converted: " + SDL_GetError());
        return false;
    }
    clip.data.resize(size_t(cvt.needed ? cvt.len_cvt : cvt.len));
    clip.data.shrink_to_fit();
    // The chunk borrows this buffer without copying, so data must not be resized from here on.
    clip.chunk = Mix_QuickLoad_RAW(clip.data.data(), Uint32(clip.data.size()));
    if (!clip.chunk) {
        Log::Warning("[Audio] clip " + clip.name + " cannot be loaded: " + Mix_GetError());
        return false;
    }
    return true;
}

int SdlAudio::LoadClip(const std::string& name, const std::vector<int16_t>& samples) {
    if (samples.empty()) {
        Log::Warning("[Audio] clip " + name + " has no samples");
        return -1;
    }
    Clip clip;
    clip.name = name;
    if (open && !MakeChunk(clip, samples)) return -1;
    // The vector of clips may move, but the sample buffers it owns do not.
    clips.push_back(std::move(clip));
    return int(clips.size()) - 1;
}

int SdlAudio::LoadClipOnDemand(const std::string& name, size_t sampleCount,
                               std::function<std::vector<int16_t>()> render) {
    if (sampleCount == 0 || !render) {
        Log::Warning("[Audio] clip " + name + " has no samples");
        return -1;
    }
    Clip clip;
    clip.name = name;
    if (open) {
        // Shared by the clip and the queue, so the worker's copy stays valid when clips grows and
        // moves its elements.
        clip.pending = std::make_shared<Pending>();
        clip.pending->render = std::move(render);
        {
            std::lock_guard<std::mutex> lock(mutex);
            queue.push_back(clip.pending);
        }
        changed.notify_all();
        // The thread starts with the first clip that needs it.
        if (!worker.joinable()) worker = std::thread([this] { Work(); });
    }
    clips.push_back(std::move(clip));
    return int(clips.size()) - 1;
}

void SdlAudio::Work() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        changed.wait(lock, [this] { return stopping || !queue.empty(); });
        // Checked before the queue, so shutdown does not wait for the remaining clips.
        if (stopping) return;
        std::shared_ptr<Pending> next = std::move(queue.front());
        queue.pop_front();
        // Play got to this clip first and rendered it itself.
        if (next->state != Pending::State::Queued) continue;
        next->state = Pending::State::Running;
        // Rendering runs unlocked, so loading and playing other clips need not wait for it.
        lock.unlock();
        std::vector<int16_t> samples = next->render();
        lock.lock();
        next->samples = std::move(samples);
        next->state = Pending::State::Done;
        changed.notify_all();
    }
}

std::vector<int16_t> SdlAudio::TakeRendered(Pending& pending) {
    std::unique_lock<std::mutex> lock(mutex);
    if (pending.state == Pending::State::Queued) {
        // Claims the clip, so the worker skips it when it comes up in the queue.
        pending.state = Pending::State::Running;
        lock.unlock();
        std::vector<int16_t> samples = pending.render();
        lock.lock();
        pending.state = Pending::State::Done;
        return samples;
    }
    // The worker is rendering it or has finished; in the second case this returns at once.
    changed.wait(lock, [&] { return pending.state == Pending::State::Done; });
    return std::move(pending.samples);
}

// Reuses an idle channel, else adds 16, from 32 up to 256. At that limit, with all of them busy,
// the answer is -1 and the new sound is not played.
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
    if (!open || clip < 0 || clip >= int(clips.size())) return -1;
    Clip& c = clips[size_t(clip)];
    if (!c.chunk && c.pending) {
        // Moved out, so a clip is tried only once: after a failure it has neither chunk nor
        // pending, and later plays return -1.
        std::shared_ptr<Pending> pending = std::move(c.pending);
        const std::vector<int16_t> samples = TakeRendered(*pending);
        if (samples.empty() || !MakeChunk(c, samples)) return -1;
    }
    if (!c.chunk) return -1;
    int ch = FreeChannel();
    if (ch < 0) return -1;
    // Volume first, so the first few milliseconds do not play at the channel's old volume.
    Mix_Volume(ch, MixerVolume(volume));
    if (Mix_PlayChannel(ch, c.chunk, loop ? -1 : 0) < 0) return -1;
    int voice = nextVoice++;
    if (nextVoice <= 0) nextVoice = 1;
    // Replaces the id of the voice that last used this channel, which from now on finds nothing.
    channelVoice[size_t(ch)] = voice;
    return voice;
}

// A finished voice keeps its entry until the channel is reused, so the mixer is asked as well. It
// counts paused channels as playing, which is how Resume still finds them.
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

void SdlAudio::Pause(int voice) {
    if (int ch = ChannelOf(voice); ch >= 0) Mix_Pause(ch);
}

void SdlAudio::Resume(int voice) {
    if (int ch = ChannelOf(voice); ch >= 0) Mix_Resume(ch);
}

void SdlAudio::StopAll() {
    if (!open) return;
    Mix_HaltChannel(-1);
    // Forgets the voices too, so old ids cannot reach sounds started later.
    std::fill(channelVoice.begin(), channelVoice.end(), 0);
}

}  // namespace engine::sdl
