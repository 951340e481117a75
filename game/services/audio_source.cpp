/*
 * Plays one main clip and a list of one-shots through the audio backend, while counting each
 * voice's position itself. Starting a voice stores the backend's id beside its clip, scale and
 * loop flag, and later volume, pause and stop calls go out by that id. Update moves the positions
 * on and drops voices that have run their length, so the playing state comes from these records
 * and the backend is not asked.
 */
#include "services/audio_source.h"

#include <algorithm>
#include <cmath>

#include "core/logs.h"
#include "engine/game_object.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "services/sound_bank.h"

void AudioSource::Fields(engine::Archive& a) {
    a.Field("clip", clipName);
    a.Field("volume", volume);
    a.Field("loop", loop);
    if (a.Loading()) {
        volume = std::clamp(volume, 0.0f, 1.0f);
        // Dropped so that Clip() looks up the name just loaded instead of returning the earlier
        // clip.
        clip = nullptr;
    }
}

engine::Audio& AudioSource::Backend() const {
    return GetGameObject().GetRuntime().GetBackend().GetAudio();
}

AudioClip* AudioSource::Clip() {
    if (!clip && !clipName.empty()) {
        clip = SoundBank::Of(GetGameObject().GetRuntime()).Get(clipName);
        if (!clip) {
            Logs::LogWarningFormat("[AudioSource] {0}: no sound called {1}", GetGameObject().Name(),
                                   clipName);
            // Forgetting the unknown name keeps later calls from searching and warning again.
            clipName.clear();
        }
    }
    return clip;
}

void AudioSource::SetClip(AudioClip* value) {
    clip = value;
    clipName = value ? value->Name() : std::string();
}

void AudioSource::SetVolume(float value) {
    volume = std::clamp(value, 0.0f, 1.0f);
    engine::Audio& audio = Backend();
    // A voice is heard at source volume times its own scale: at volume 0.8, a one-shot scaled 0.5
    // sounds at 0.4.
    if (main) audio.SetVolume(main->id, volume * main->scale);
    for (const Voice& v : shots) audio.SetVolume(v.id, volume * v.scale);
}

bool AudioSource::IsPlaying() const {
    return !paused && (main || !shots.empty());
}

double AudioSource::Time() const {
    return main ? main->position : 0.0;
}

// The voice takes a copy of the loop flag, so SetLoop during playback counts only from the next
// Play.
AudioSource::Voice AudioSource::StartVoice(AudioClip* c, float scale, bool looping) {
    engine::Audio& audio = Backend();
    const int id = audio.Play(c->BackendId(audio), volume * scale, looping);
    return Voice{id, c, scale, looping};
}

void AudioSource::Halt(const Voice& v) {
    Backend().Stop(v.id);
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled() || !Clip()) return;
    if (main) Halt(*main);
    main.reset();
    // Comes after the old main voice is cleared, so only held one-shots are resumed and not the
    // voice just halted.
    UnPause();
    main = StartVoice(clip, 1, loop);
}

void AudioSource::PlayOneShot(AudioClip* c, float volumeScale) {
    if (!c || !IsActiveAndEnabled()) return;
    shots.push_back(StartVoice(c, std::max(0.0f, volumeScale), false));
    // A one-shot added during a pause is held at once and starts sounding with the rest on
    // UnPause.
    if (paused) Backend().Pause(shots.back().id);
}

void AudioSource::Stop() {
    if (main) Halt(*main);
    for (const Voice& v : shots) Halt(v);
    main.reset();
    shots.clear();
    paused = false;
}

void AudioSource::Pause() {
    if (paused || (!main && shots.empty())) return;
    paused = true;
    engine::Audio& audio = Backend();
    if (main) audio.Pause(main->id);
    for (const Voice& v : shots) audio.Pause(v.id);
}

void AudioSource::UnPause() {
    if (!paused) return;
    paused = false;
    engine::Audio& audio = Backend();
    if (main) audio.Resume(main->id);
    for (const Voice& v : shots) audio.Resume(v.id);
}

void AudioSource::Update() {
    if (paused) return;
    // Sound runs in real time: a paused game (time scale 0) does not hold what is already playing.
    const double dt = GetGameObject().GetRuntime().GetTime().unscaledDeltaTime;
    auto advance = [dt](Voice& v) {
        v.position += dt;
        const double length = v.clip->Length();
        if (!v.loop) return v.position < length;
        // Keeps the remainder rather than going back to 0: 2.1 seconds into a 2-second loop
        // becomes 0.1. The length check avoids a division by zero for an empty clip.
        if (length > 0) v.position = std::fmod(v.position, length);
        return true;
    };
    if (main && !advance(*main)) main.reset();
    std::erase_if(shots, [&](Voice& v) { return !advance(v); });
}

void AudioSource::OnDisable() {
    Stop();
}
