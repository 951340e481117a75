#pragma once
// Music and sound effects. Copied from its template on first use and kept across scenes.
//
// The template holds the three sources (the menu track, the in-game track, the effects) and
// names the sound each clip field plays. Effects meet one that is still sounding in one of three
// ways (PlaySoundType); for overlapping effects a pool of copies of the effect source stands by.
// The switches are the saved settings; the two volumes live in the enciphered preference store,
// so a hand-edited preferences file cannot set them.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/singleton_resources.h"
#include "services/audio_clip_define.h"
#include "services/audio_source.h"

class SoundManager : public SingletonResourcesAlive<SoundManager> {
    ENGINE_COMPONENT(SoundManager)
public:
    // The clip fields, in the order of AudioClipDefine and then the ones no id names.
    enum class ClipField {
        levelPass,
        levelPassPrincess,
        levelFail,
        princeDie,
        princeWin,
        swordSlash,
        coinDrop1,
        magmaCollision,
        magmaCollisionGround,
        rockImpact,
        princessHurt,
        princessRescued,
        metalImpact,
        drawKey,
        trollDie,
        trollAtack,
        bugDie,
        bugBite,
        clapWin,
        coinApply,
        freeze,
        coinDrop2,
        coinDrop3,
        coinDrop4,
        clickEffect,
        Count
    };
    static constexpr int ClipFieldCount = static_cast<int>(ClipField::Count);
    static constexpr int PoolSize = 30;
    // How long a pooled copy plays before it goes back, whatever its clip's length.
    static constexpr float DuplicateSeconds = 1.0f;

    void Fields(engine::Archive& a) override;

    // ---- effects ------------------------------------------------------------------------
    void PlayAudioClip(AudioClipDefine nameClip, PlaySoundType playSoundType);
    void PlaySoundEffect(AudioClip* audio, PlaySoundType playSoundType);
    void PlayClickEffect();

    // ---- music: the menu track and the in-game track ------------------------------------
    void PlayBackgroundMusic(bool resume, bool fadein, float fadeDuration);
    void PauseBackgroundMusic(bool fadeout, float fadeDuration);
    void StopBackgroundMusic(bool fadeout, float fadeDuration);
    void FadeInBackgroundMusic(float duration, std::function<void()> callback = {});
    void FadeOutBackgroundMusic(float duration, std::function<void()> callback = {});
    void PlayBackgroundIngameMusic(bool resume, bool fadein, float fadeDuration);
    void PauseBackgroundIngameMusic(bool fadeout, float fadeDuration);
    void StopBackgroundIngameMusic(bool fadeout, float fadeDuration);
    void FadeInBackgroundInGameMusic(float duration, std::function<void()> callback = {});
    void FadeOutBackgroundIngameMusic(float duration, std::function<void()> callback = {});
    // The music was paused (not stopped) last.
    bool BackgroundPausing() const { return backgroundPausing; }

    // ---- loops: extra looping sources made from the menu track's ------------------------
    AudioSource* Loop(AudioClip* clip);
    void StopLoop(AudioSource* source);
    const std::vector<engine::Ref<AudioSource>>& LoopAudios() const { return loopAudios; }

    // ---- fades, one step a frame in game time ------------------------------------------
    void FadeInSound(AudioSource* audio, float toVolume, float duration, std::function<void()> callback = {});
    void FadeOutSound(AudioSource* audio, float duration, std::function<void()> callback = {});

    // ---- settings -----------------------------------------------------------------------
    static constexpr const char* KeySoundEffectVolume = "SoundEffectVolume";
    static constexpr const char* KeyBackgroundMusicVolume = "BackgroundMusicVolume";

    // 0 to 1, 1 until set; a set value outside is clamped, stored and applied at once.
    float SoundEffectVolume() const;
    void SetSoundEffectVolume(float value);
    float BackgroundVolume() const;
    void SetBackgroundVolume(float value);
    // On when the switch is on and the volume above 0. Setting stores the switch only.
    bool SoundEffectEnable() const;
    void SetSoundEffectEnable(bool value);
    // Setting it also plays the menu music (turned on) or pauses it (turned off).
    bool BackgroundMusicEnable() const;
    void SetBackgroundMusicEnable(bool value);

    // ---- what the template gave it ------------------------------------------------------
    AudioSource* BackgroundMusic() const { return backgroundMusic.Get(); }
    AudioSource* BackgroundIngame() const { return backgroundIngame.Get(); }
    AudioSource* SoundEffect() const { return soundEffect.Get(); }
    AudioClip* Clip(ClipField field) const;
    // The clip an id plays, or nullptr for an id outside the list.
    AudioClip* ClipOf(AudioClipDefine nameClip) const;
    // The mode an id plays in: most force Override, a few keep the caller's.
    static PlaySoundType ModeOf(AudioClipDefine nameClip, PlaySoundType requested);
    // The clip's field name ("levelPass"), or empty for an unknown id.
    static const char* ClipName(AudioClipDefine nameClip);
    static const char* FieldName(ClipField field);

protected:
    void OnAwake() override;

private:
    void PlayMusic(AudioSource* source, const char* what, bool resume, bool fadein, float fadeDuration);
    void PauseMusic(AudioSource* source, const char* what, bool fadeout, float fadeDuration);
    void StopMusic(AudioSource* source, const char* what, bool fadeout, float fadeDuration);
    void Fade(AudioSource* audio, float from, float to, float duration, std::function<void()> callback);
    const char* FieldNameOf(const AudioClip* clip) const;

    std::array<std::string, ClipFieldCount> clipNames;
    std::array<AudioClip*, ClipFieldCount> clips{};
    engine::Ref<AudioSource> backgroundMusic;
    engine::Ref<AudioSource> backgroundIngame;
    engine::Ref<AudioSource> soundEffect;
    std::vector<engine::Ref<AudioSource>> loopAudios;
    bool backgroundPausing = false;
};
