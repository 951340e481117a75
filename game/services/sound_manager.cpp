/*
 * Plays the game's effects and its two music tracks according to the stored sound settings.
 * Effects go from an id to a clip, then through a rule for overlapping sounds, and end as
 * one-shots on a shared source or on a pooled copy of it. Music calls share one set of play, pause
 * and stop helpers, with an optional fade run as a per-frame routine that pauses or stops the
 * track when it ends. OnAwake has to fill the clip table before any effect can be heard. Volumes
 * are read from the preferences when needed, not cached here.
 */
#include "services/sound_manager.h"

#include <algorithm>
#include <iterator>

#include "core/logs.h"
#include "core/morvo_logs.h"
#include "core/pool_manager.h"
#include "data/saver_data.h"
#include "data/secure_player_prefs.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "engine/scheduler.h"
#include "engine/time.h"
#include "services/sound_bank.h"

using Morvo::Common::Data::SecurePlayerPrefs;

namespace {

// One index serves this table, clipNames and clips, and the names are also the keys used in
// Fields. The first 21 entries must follow AudioClipDefine, so CoinDrop = 6 lands on "coinDrop1";
// the extra fields come after "freeze" and have no id.
constexpr const char* kFieldNames[] = {
    "levelPass",
    "levelPassPrincess",
    "levelFail",
    "princeDie",
    "princeWin",
    "swordSlash",
    "coinDrop1",
    "magmaCollision",
    "magmaCollisionGround",
    "rockImpact",
    "princessHurt",
    "princessRescued",
    "metalImpact",
    "drawKey",
    "trollDie",
    "trollAtack",
    "bugDie",
    "bugBite",
    "clapWin",
    "coinApply",
    "freeze",
    "coinDrop2",
    "coinDrop3",
    "coinDrop4",
    "clickEffect",
};
static_assert(std::size(kFieldNames) == SoundManager::ClipFieldCount);
// Freeze is the last id at 20, so this is 21. An id added after it must be named here instead, or
// it is treated as out of range.
constexpr int kIdCount = static_cast<int>(AudioClipDefine::Freeze) + 1;

// One step a frame, in the game's scaled time: a fade stands still while the game is paused.
// It writes the volume each frame even when another fade works on the same source.
engine::Routine FadeSteps(engine::Ref<AudioSource> source, float from, float to, float duration,
                          std::function<void()> callback) {
    float t = 0;
    while (t < duration) {
        // Fetched again at each step, since the source may be destroyed between frames. The fade
        // then ends without running the callback.
        AudioSource* audio = source.Get();
        if (!audio) co_return;
        t += audio->GetGameObject().GetRuntime().GetTime().deltaTime;
        // Time is added before the volume is set, so the first step already moves: from 0 to 1
        // over 0.5 seconds, a 0.1-second frame gives 0.2. The clamp holds a long last frame at the
        // target.
        audio->SetVolume(from + (to - from) * std::clamp(t / duration, 0.0f, 1.0f));
        co_await engine::NextFrame();
    }
    AudioSource* audio = source.Get();
    if (!audio) co_return;
    // Lands exactly on the target. A duration of 0 or less skips the loop and comes straight here.
    audio->SetVolume(to);
    if (callback) callback();
}

}  // namespace

void SoundManager::Fields(engine::Archive& a) {
    for (int i = 0; i < ClipFieldCount; ++i) a.Field(kFieldNames[i], clipNames[size_t(i)]);
    a.Field("backgroundMusic", backgroundMusic);
    a.Field("backgroundIngame", backgroundIngame);
    a.Field("soundEffect", soundEffect);
}

void SoundManager::OnAwake() {
    engine::Runtime& runtime = GetGameObject().GetRuntime();
    SoundBank& bank = SoundBank::Of(runtime);
    for (int i = 0; i < ClipFieldCount; ++i) {
        const std::string& name = clipNames[size_t(i)];
        // An empty name means the field is deliberately silent and gets no warning, unlike a name
        // the bank lacks.
        clips[size_t(i)] = name.empty() ? nullptr : bank.Get(name);
        if (!name.empty() && !clips[size_t(i)])
            Logs::LogWarningFormat("[SoundManager] {0}: no sound called {1}", kFieldNames[i], name);
    }
    // Declared with the backend now, the music first, so a sound card's backend can make them
    // while the game starts up rather than when each is first wanted.
    engine::Audio& audio = runtime.GetBackend().GetAudio();
    for (AudioSource* music : {BackgroundIngame(), BackgroundMusic()})
        if (music && music->Clip()) music->Clip()->BackendId(audio);
    for (AudioClip* clip : clips)
        if (clip) clip->BackendId(audio);

    if (AudioSource* effect = SoundEffect()) {
        effect->SetVolume(SoundEffectVolume());
        // PlaySoundEffect spawns its Duplicate copies using this same object as the key.
        if (PoolManager* pool = PoolManager::Instance()) pool->CreatePool(&effect->GetGameObject(), PoolSize);
    }
    if (AudioSource* music = BackgroundMusic()) music->SetVolume(BackgroundVolume());
}

// ---- effects ---------------------------------------------------------------------------------

PlaySoundType SoundManager::ModeOf(AudioClipDefine nameClip, PlaySoundType requested) {
    switch (nameClip) {
        case AudioClipDefine::LevelPassPrincess:
        case AudioClipDefine::MagmaCollision:
            return requested;
        default:
            return PlaySoundType::Override;
    }
}

void SoundManager::PlayAudioClip(AudioClipDefine nameClip, PlaySoundType playSoundType) {
    const int i = static_cast<int>(nameClip);
    // Stops at the ids, not at the whole table, so the extra fields from index 21 on cannot be
    // reached by casting a number.
    if (i < 0 || i >= kIdCount) return;
    PlaySoundEffect(clips[size_t(i)], ModeOf(nameClip, playSoundType));
}

void SoundManager::PlayClickEffect() {
    PlaySoundEffect(Clip(ClipField::clickEffect), PlaySoundType::Override);
}

void SoundManager::PlaySoundEffect(AudioClip* audio, PlaySoundType playSoundType) {
    AudioSource* effect = SoundEffect();
    // A null clip, from an unset or unknown field, has to be turned away before FieldNameOf below,
    // which needs a real one.
    if (!effect || !SaverData::Sound() || SoundEffectVolume() <= 0 || !audio) return;
    Morvo::Logs::LogFormat("[SoundManager] Play {0} ({1})", FieldNameOf(audio),
                           static_cast<int>(playSoundType));
    // The mode matters only while the shared source is sounding; otherwise even a Duplicate plays
    // on it directly.
    if (effect->IsPlaying()) {
        if (playSoundType == PlaySoundType::Duplicate) {
            PoolManager* pool = PoolManager::Instance();
            engine::GameObject* copy =
                pool ? pool->Spawn(&effect->GetGameObject(), &GetTransform()) : nullptr;
            AudioSource* extra = copy ? copy->GetComponent<AudioSource>() : nullptr;
            // With no pool or no copy to be had, the effect is skipped rather than put on the
            // shared source.
            if (!extra) return;
            // Set on each spawn, because a reused copy may still carry the volume of an earlier
            // setting.
            extra->SetVolume(SoundEffectVolume());
            extra->PlayOneShot(audio);
            // Back to the pool after a fixed second, in real time so a paused game still gets it
            // back; going back deactivates it, which cuts a longer clip off there.
            engine::Ref<engine::GameObject> keep(copy);
            GetGameObject().GetRuntime().GetScheduler().Delay(
                DuplicateSeconds,
                [keep] {
                    engine::GameObject* g = keep.Get();
                    PoolManager* p = PoolManager::Instance();
                    if (g && p) p->Recycle(g);
                },
                engine::TimeKind::Real, this);
            return;
        }
        // None stops nothing and falls through, so the new clip sounds over the old one.
        if (playSoundType == PlaySoundType::Override) effect->Stop();
    }
    effect->PlayOneShot(audio);
}

// ---- music -----------------------------------------------------------------------------------

void SoundManager::PlayMusic(AudioSource* source, const char* what, bool resume, bool fadein,
                             float fadeDuration) {
    // A track already playing is left alone, so repeated requests neither restart it nor fade it
    // in again.
    if (!source || !SaverData::Music() || BackgroundVolume() <= 0 || source->IsPlaying()) return;
    Morvo::Logs::LogFormat("[SoundManager] Play {0} ({1}, {2}, {3})", what, resume, fadein, fadeDuration);
    backgroundPausing = false;
    // The volume goes first, so the track never starts with a blip at its old level.
    source->SetVolume(fadein ? 0.0f : BackgroundVolume());
    if (resume)
        source->UnPause();
    else
        source->Play();
    // FadeInSound starts from 0, which matches the silent volume the track was just started with.
    if (fadein) FadeInSound(source, BackgroundVolume(), fadeDuration);
}

void SoundManager::PauseMusic(AudioSource* source, const char* what, bool fadeout, float fadeDuration) {
    if (!source || !source->IsPlaying()) return;
    Morvo::Logs::LogFormat("[SoundManager] Pause {0} ({1}, {2})", what, fadeout, fadeDuration);
    // Set as soon as the pause is asked for, even when a fade keeps the track audible for a while
    // longer.
    backgroundPausing = true;
    if (!fadeout) {
        source->Pause();
        return;
    }
    // The callback runs only when the fade is over, so it holds a Ref and checks it rather than
    // trusting a raw pointer. The fade leaves the source's volume at 0; PlayMusic sets it again
    // before resuming.
    engine::Ref<AudioSource> keep(source);
    FadeOutSound(source, fadeDuration, [keep] {
        if (AudioSource* s = keep.Get()) s->Pause();
    });
}

void SoundManager::StopMusic(AudioSource* source, const char* what, bool fadeout, float fadeDuration) {
    if (!source || !source->IsPlaying()) return;
    Morvo::Logs::LogFormat("[SoundManager] Stop {0} ({1}, {2})", what, fadeout, fadeDuration);
    if (!fadeout) {
        source->Stop();
        return;
    }
    engine::Ref<AudioSource> keep(source);
    // Stopping waits for silence in the same way, but the next start is from the beginning, and
    // backgroundPausing is left as it was.
    FadeOutSound(source, fadeDuration, [keep] {
        if (AudioSource* s = keep.Get()) s->Stop();
    });
}

void SoundManager::PlayBackgroundMusic(bool resume, bool fadein, float fadeDuration) {
    PlayMusic(BackgroundMusic(), "background music", resume, fadein, fadeDuration);
}
void SoundManager::PauseBackgroundMusic(bool fadeout, float fadeDuration) {
    PauseMusic(BackgroundMusic(), "background music", fadeout, fadeDuration);
}
void SoundManager::StopBackgroundMusic(bool fadeout, float fadeDuration) {
    StopMusic(BackgroundMusic(), "background music", fadeout, fadeDuration);
}
void SoundManager::FadeInBackgroundMusic(float duration, std::function<void()> callback) {
    FadeInSound(BackgroundMusic(), BackgroundVolume(), duration, std::move(callback));
}
void SoundManager::FadeOutBackgroundMusic(float duration, std::function<void()> callback) {
    FadeOutSound(BackgroundMusic(), duration, std::move(callback));
}

void SoundManager::PlayBackgroundIngameMusic(bool resume, bool fadein, float fadeDuration) {
    PlayMusic(BackgroundIngame(), "in-game music", resume, fadein, fadeDuration);
}
void SoundManager::PauseBackgroundIngameMusic(bool fadeout, float fadeDuration) {
    PauseMusic(BackgroundIngame(), "in-game music", fadeout, fadeDuration);
}
void SoundManager::StopBackgroundIngameMusic(bool fadeout, float fadeDuration) {
    StopMusic(BackgroundIngame(), "in-game music", fadeout, fadeDuration);
}
void SoundManager::FadeInBackgroundInGameMusic(float duration, std::function<void()> callback) {
    FadeInSound(BackgroundIngame(), BackgroundVolume(), duration, std::move(callback));
}
void SoundManager::FadeOutBackgroundIngameMusic(float duration, std::function<void()> callback) {
    FadeOutSound(BackgroundIngame(), duration, std::move(callback));
}

// ---- loops -----------------------------------------------------------------------------------

AudioSource* SoundManager::Loop(AudioClip* clip) {
    // The background music object serves as the template for a loop, so without it there is
    // nothing to copy and the caller gets nullptr.
    AudioSource* music = BackgroundMusic();
    if (!music) return nullptr;
    engine::GameObject* copy =
        GetGameObject().GetRuntime().Instantiate(music->GetGameObject(), &GetTransform());
    AudioSource* source = copy ? copy->GetComponent<AudioSource>() : nullptr;
    if (!source) return nullptr;
    source->SetVolume(BackgroundVolume());
    // The clip has to be set before Play, which starts whatever clip the source holds. No loop
    // flag is set here, so repeating depends on the one the copy has.
    source->SetClip(clip);
    source->Play();
    loopAudios.emplace_back(source);
    return source;
}

// Meant for sources returned by Loop: it destroys the whole object the source sits on, so passing
// a music track would remove that track for good.
void SoundManager::StopLoop(AudioSource* source) {
    if (!source) return;
    source->Stop();
    // Also sweeps out entries whose source has already been destroyed elsewhere.
    std::erase_if(loopAudios,
                  [source](const engine::Ref<AudioSource>& r) { return r.Get() == source || !r; });
    GetGameObject().GetRuntime().Destroy(&source->GetGameObject());
}

// ---- fades -----------------------------------------------------------------------------------

void SoundManager::Fade(AudioSource* audio, float from, float to, float duration,
                        std::function<void()> callback) {
    // With no source the callback is dropped, so a caller must not rely on it to carry its flow
    // forward.
    if (!audio) {
        Logs::LogWarningFormat("[SoundManager] Fade Sound Fall! Null audio {0}", "");
        return;
    }
    GetGameObject().GetRuntime().GetScheduler().Start(
        FadeSteps(engine::Ref<AudioSource>(audio), from, to, duration, std::move(callback)), this);
}

void SoundManager::FadeInSound(AudioSource* audio, float toVolume, float duration,
                               std::function<void()> callback) {
    // Starts from silence whatever the source's present volume, so fading in an audible track
    // first drops it to near 0.
    Fade(audio, 0.0f, toVolume, duration, std::move(callback));
}

void SoundManager::FadeOutSound(AudioSource* audio, float duration, std::function<void()> callback) {
    // The null test only protects the volume read; Fade itself reports the missing source.
    Fade(audio, audio ? audio->Volume() : 0.0f, 0.0f, duration, std::move(callback));
}

// ---- settings --------------------------------------------------------------------------------

float SoundManager::SoundEffectVolume() const {
    // Full volume until a setting has been stored.
    return SecurePlayerPrefs::GetFloat(KeySoundEffectVolume, 1);
}

void SoundManager::SetSoundEffectVolume(float value) {
    // The stored value and the live source both get the clamped number, so 1.5 is kept and heard
    // as 1.
    const float v = std::clamp(value, 0.0f, 1.0f);
    SecurePlayerPrefs::SetFloat(KeySoundEffectVolume, v);
    if (AudioSource* effect = SoundEffect()) effect->SetVolume(v);
}

float SoundManager::BackgroundVolume() const {
    return SecurePlayerPrefs::GetFloat(KeyBackgroundMusicVolume, 1);
}

void SoundManager::SetBackgroundVolume(float value) {
    const float v = std::clamp(value, 0.0f, 1.0f);
    SecurePlayerPrefs::SetFloat(KeyBackgroundMusicVolume, v);
    // Applied at once to this track only; the in-game track takes the stored value when PlayMusic
    // next starts it.
    if (AudioSource* music = BackgroundMusic()) music->SetVolume(v);
}

bool SoundManager::SoundEffectEnable() const {
    // The same two conditions PlaySoundEffect tests: the switch is on and the volume is above 0.
    return SaverData::Sound() && SoundEffectVolume() > 0;
}

void SoundManager::SetSoundEffectEnable(bool value) {
    SaverData::SetSound(value);
}

bool SoundManager::BackgroundMusicEnable() const {
    return SaverData::Music() && BackgroundVolume() > 0;
}

void SoundManager::SetBackgroundMusicEnable(bool value) {
    // Setting the present value again does nothing, so a playing track is not disturbed.
    if (value == SaverData::Music()) return;
    // Must come before the play call, because PlayMusic reads this setting and would refuse while
    // it is still off.
    SaverData::SetMusic(value);
    if (value)
        PlayBackgroundMusic(false, false, 0);
    else
        PauseBackgroundMusic(false, 0);
}

// ---- names -----------------------------------------------------------------------------------

AudioClip* SoundManager::Clip(ClipField field) const {
    // Covers the whole table, extra fields included, whereas ClipOf below stops at the ids.
    const int i = static_cast<int>(field);
    return i >= 0 && i < ClipFieldCount ? clips[size_t(i)] : nullptr;
}

AudioClip* SoundManager::ClipOf(AudioClipDefine nameClip) const {
    const int i = static_cast<int>(nameClip);
    return i >= 0 && i < kIdCount ? clips[size_t(i)] : nullptr;
}

const char* SoundManager::ClipName(AudioClipDefine nameClip) {
    const int i = static_cast<int>(nameClip);
    // An unknown id gives an empty text and not a null pointer, so the result can be printed as it
    // is.
    return i >= 0 && i < kIdCount ? kFieldNames[i] : "";
}

const char* SoundManager::FieldName(ClipField field) {
    const int i = static_cast<int>(field);
    return i >= 0 && i < ClipFieldCount ? kFieldNames[i] : "";
}

// The clip must not be null: it could match an unset field, and otherwise its name is read at the
// end. Fields naming the same sound share one clip from the bank, so the first such field is the
// one reported.
const char* SoundManager::FieldNameOf(const AudioClip* clip) const {
    for (int i = 0; i < ClipFieldCount; ++i)
        if (clips[size_t(i)] == clip) return kFieldNames[i];
    return clip->Name().c_str();
}
