#pragma once
// A place sound comes from: its own clip, played from the start or looped, paused and resumed,
// and any number of one-shots over it, all at the source's volume. It keeps its own clock of what
// it plays (real time, as a sound card does), so whether it is playing reads the same with a
// sound card, without one, and in a headless run. Disabling it or its object stops it.
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "services/audio_clip.h"

namespace engine {
class Audio;
}

class AudioSource : public engine::Component {
    ENGINE_COMPONENT(AudioSource)
public:
    // "clip" names a sound of the library; "volume" 0 to 1; "loop" for its own clip.
    void Fields(engine::Archive& a) override;

    AudioClip* Clip();
    void SetClip(AudioClip* value);
    float Volume() const { return volume; }
    // Clamped to 0…1 and heard at once on everything it plays.
    void SetVolume(float value);
    bool Loop() const { return loop; }
    void SetLoop(bool value) { loop = value; }

    // Something it plays is sounding and not paused.
    bool IsPlaying() const;
    bool IsPaused() const { return paused; }
    // Seconds into its own clip; 0 when that is not playing.
    double Time() const;
    // Voices sounding, its own clip and the one-shots.
    size_t VoiceCount() const { return (main ? 1 : 0) + shots.size(); }

    // Its own clip from the start (a pause is lifted). Nothing without a clip or while inactive.
    void Play();
    // A clip once, over whatever it plays, at volume × volumeScale.
    void PlayOneShot(AudioClip* clip, float volumeScale = 1);
    void Stop();
    // Holds everything where it is; nothing when nothing plays.
    void Pause();
    void UnPause();

protected:
    void Update() override;
    void OnDisable() override;

private:
    struct Voice {
        int id;  // the backend's voice; -1 when it plays nothing audible
        AudioClip* clip;
        float scale;
        bool loop;
        double position = 0;
    };
    engine::Audio& Backend() const;
    Voice StartVoice(AudioClip* clip, float scale, bool looping);
    void Halt(const Voice& v);

    std::string clipName;
    AudioClip* clip = nullptr;
    float volume = 1;
    bool loop = false;
    std::optional<Voice> main;
    std::vector<Voice> shots;
    bool paused = false;
};
