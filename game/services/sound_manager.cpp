#include "services/sound_manager.h"

#include <algorithm>
#include <iterator>

#include "core/morvo_logs.h"
#include "data/saver_data.h"
#include "data/secure_player_prefs.h"

using Morvo::Common::Data::SecurePlayerPrefs;

namespace {
constexpr const char* kClipNames[] = {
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
};
}  // namespace

const char* SoundManager::ClipName(AudioClipDefine nameClip) {
    const int i = static_cast<int>(nameClip);
    if (i < 0 || i >= static_cast<int>(std::size(kClipNames))) return "";
    return kClipNames[i];
}

void SoundManager::PlayAudioClip(AudioClipDefine nameClip, PlaySoundType playSoundType) {
    const char* clip = ClipName(nameClip);
    if (!*clip || !SoundEffectEnable()) return;
    Morvo::Logs::LogFormat("[SoundManager] Play {0} ({1})", clip, static_cast<int>(playSoundType));
}

void SoundManager::StopBackgroundMusic(bool fadeout, float fadeDuration) {
    Morvo::Logs::LogFormat("[SoundManager] Stop background music ({0}, {1})", fadeout, fadeDuration);
}

void SoundManager::PlayBackgroundIngameMusic(bool resume, bool fadein, float fadeDuration) {
    if (!BackgroundMusicEnable()) return;
    Morvo::Logs::LogFormat("[SoundManager] Play in-game music ({0}, {1}, {2})", resume, fadein, fadeDuration);
}

float SoundManager::SoundEffectVolume() const {
    return SecurePlayerPrefs::GetFloat(KeySoundEffectVolume, 1);
}

void SoundManager::SetSoundEffectVolume(float value) {
    const float v = std::clamp(value, 0.0f, 1.0f);
    SecurePlayerPrefs::SetFloat(KeySoundEffectVolume, v);
    // No effect source yet to hand the volume to; the next effect reads it from the store.
    Morvo::Logs::LogFormat("[SoundManager] Sound effect volume {0}", v);
}

float SoundManager::BackgroundVolume() const {
    return SecurePlayerPrefs::GetFloat(KeyBackgroundMusicVolume, 1);
}

void SoundManager::SetBackgroundVolume(float value) {
    const float v = std::clamp(value, 0.0f, 1.0f);
    SecurePlayerPrefs::SetFloat(KeyBackgroundMusicVolume, v);
    Morvo::Logs::LogFormat("[SoundManager] Background music volume {0}", v);
}

bool SoundManager::SoundEffectEnable() const {
    return SaverData::Sound() && SoundEffectVolume() > 0;
}

void SoundManager::SetSoundEffectEnable(bool value) {
    SaverData::SetSound(value);
}

bool SoundManager::BackgroundMusicEnable() const {
    return SaverData::Music() && BackgroundVolume() > 0;
}

void SoundManager::SetBackgroundMusicEnable(bool value) {
    if (value == SaverData::Music()) return;
    SaverData::SetMusic(value);
    if (value)
        PlayBackgroundMusic(false, false, 0);
    else
        PauseBackgroundMusic(false, 0);
}

void SoundManager::PlayBackgroundMusic(bool resume, bool fadein, float fadeDuration) {
    if (!BackgroundMusicEnable()) return;
    Morvo::Logs::LogFormat("[SoundManager] Play background music ({0}, {1}, {2})", resume, fadein,
                           fadeDuration);
}

void SoundManager::PauseBackgroundMusic(bool fadeout, float fadeDuration) {
    Morvo::Logs::LogFormat("[SoundManager] Pause background music ({0}, {1})", fadeout, fadeDuration);
}
