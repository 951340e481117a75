#pragma once
// Music and sound effects. Copied from its template on first use and kept across scenes.
//
// So far it only names what it is asked to play; the clips, sources and music come with the
// sound work. The switches are the saved settings; the two volumes live in the enciphered
// preference store, so a hand-edited preferences file cannot set them.
#include "core/singleton_resources.h"
#include "services/audio_clip_define.h"

class SoundManager : public SingletonResourcesAlive<SoundManager> {
    ENGINE_COMPONENT(SoundManager)
public:
    void PlayAudioClip(AudioClipDefine nameClip, PlaySoundType playSoundType);
    // The menu track and the in-game track.
    void StopBackgroundMusic(bool fadeout, float fadeDuration);
    void PlayBackgroundIngameMusic(bool resume, bool fadein, float fadeDuration);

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

    void PlayBackgroundMusic(bool resume, bool fadein, float fadeDuration);
    void PauseBackgroundMusic(bool fadeout, float fadeDuration);

    // The clip's field name ("levelPass"), or empty for an unknown id.
    static const char* ClipName(AudioClipDefine nameClip);
};
