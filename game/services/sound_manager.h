#pragma once
// Music and sound effects. Copied from its template on first use and kept across scenes.
//
// So far it only names what it is asked to play; the clips, sources and music come with the
// sound work.
#include "core/singleton_resources.h"
#include "services/audio_clip_define.h"

class SoundManager : public SingletonResourcesAlive<SoundManager> {
    ENGINE_COMPONENT(SoundManager)
  public:
    void PlayAudioClip(AudioClipDefine nameClip, PlaySoundType playSoundType);

    // The clip's field name ("levelPass"), or empty for an unknown id.
    static const char* ClipName(AudioClipDefine nameClip);
};
