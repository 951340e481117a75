#include "services/sound_manager.h"

#include <iterator>

#include "core/morvo_logs.h"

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
    if (!*clip) return;
    Morvo::Logs::LogFormat("[SoundManager] Play {0} ({1})", clip, static_cast<int>(playSoundType));
}
