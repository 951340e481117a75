/*
 * Stands in for a sound device by keeping a log of what the game asked to hear. Loading yields
 * clip ids from 0, playing yields voice ids from 1, and each change to a live voice passes through
 * Record, which stamps it with the clip, the volume and the current frame. Tests then query the
 * log. No voice ends by itself here: it stays live until Stop or StopAll.
 */
#include "engine/audio_recorder.h"

#include "engine/runtime.h"

namespace engine {

int AudioRecorder::LoadClip(const std::string& name, const std::vector<int16_t>& samples) {
    if (samples.empty()) return -1;
    clips.push_back({name, samples.size()});
    return int(clips.size()) - 1;
}

int AudioRecorder::LoadClipOnDemand(const std::string& name, size_t sampleCount,
                                    std::function<std::vector<int16_t>()>) {
    // Nothing here will ever be heard, so the samples are never made.
    if (sampleCount == 0) return -1;
    clips.push_back({name, sampleCount});
    return int(clips.size()) - 1;
}

// An unknown clip yields -1 and leaves no event. The id is the voice's position plus one, so 0 can
// mean "no voice".
int AudioRecorder::Play(int clip, float volume, bool loop) {
    if (clip < 0 || clip >= int(clips.size())) return -1;
    voices.push_back({clip, volume, loop});
    const int voice = int(voices.size());
    // The voice must already be stored, since Record looks up its clip and volume there.
    Record(AudioEvent::Kind::Play, voice);
    return voice;
}

// Null for ids never handed out and for stopped voices, which turns late calls on them into
// no-ops. Do not keep the pointer past the next Play.
AudioRecorder::Voice* AudioRecorder::Live(int voice) {
    if (voice <= 0 || voice > int(voices.size())) return nullptr;
    Voice& v = voices[size_t(voice) - 1];
    return v.live ? &v : nullptr;
}

void AudioRecorder::Stop(int voice) {
    Voice* v = Live(voice);
    if (!v) return;
    v->live = false;
    Record(AudioEvent::Kind::Stop, voice);
}

void AudioRecorder::SetVolume(int voice, float volume) {
    Voice* v = Live(voice);
    // A fade sets the same volume on many frames while the game stands still; one line is enough.
    if (!v || v->volume == volume) return;
    v->volume = volume;
    Record(AudioEvent::Kind::Volume, voice);
}

void AudioRecorder::Pause(int voice) {
    Voice* v = Live(voice);
    if (!v || v->paused) return;
    v->paused = true;
    Record(AudioEvent::Kind::Pause, voice);
}

void AudioRecorder::Resume(int voice) {
    Voice* v = Live(voice);
    if (!v || !v->paused) return;
    v->paused = false;
    Record(AudioEvent::Kind::Resume, voice);
}

// Logged even when nothing was playing, with voice 0 and so no clip name.
void AudioRecorder::StopAll() {
    for (Voice& v : voices) v.live = false;
    Record(AudioEvent::Kind::StopAll, 0);
}

void AudioRecorder::Record(AudioEvent::Kind kind, int voice) {
    // A full log only counts what it misses; the voices themselves still change.
    if (events.size() >= MaxEvents) {
        ++dropped;
        return;
    }
    AudioEvent e;
    e.kind = kind;
    e.voice = voice;
    if (voice > 0) {
        const Voice& v = voices[size_t(voice) - 1];
        e.clip = clips[size_t(v.clip)].name;
        e.volume = v.volume;
        e.loop = v.loop;
    }
    // Without a current runtime the event keeps its default frame and time.
    if (const Runtime* run = Runtime::Current()) {
        e.frame = run->GetTime().frameCount;
        e.time = run->GetTime().unscaledTime;
    }
    events.push_back(std::move(e));
}

std::vector<AudioEvent> AudioRecorder::Of(AudioEvent::Kind kind, std::string_view clip) const {
    std::vector<AudioEvent> out;
    for (const AudioEvent& e : events)
        if (e.kind == kind && e.clip == clip) out.push_back(e);
    return out;
}

const AudioEvent* AudioRecorder::LastOf(int voice) const {
    for (auto it = events.rbegin(); it != events.rend(); ++it)
        if (it->voice == voice) return &*it;
    return nullptr;
}

const std::string& AudioRecorder::ClipName(int clip) const {
    // Static, so the returned reference outlives the call.
    static const std::string none;
    return clip >= 0 && clip < int(clips.size()) ? clips[size_t(clip)].name : none;
}

size_t AudioRecorder::ClipSamples(int clip) const {
    return clip >= 0 && clip < int(clips.size()) ? clips[size_t(clip)].samples : 0;
}

// Null when the backend's audio is not a recorder.
AudioRecorder* AudioRecorder::Of(Backend& backend) {
    return dynamic_cast<AudioRecorder*>(&backend.GetAudio());
}

}  // namespace engine
