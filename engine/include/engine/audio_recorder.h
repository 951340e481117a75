#pragma once
// The headless backend's audio: no device and no samples (clips loaded on demand are never
// rendered), but every request is written down with the frame it came in, so a scripted run can
// be heard by reading: which clip started, at what volume, looping or not, when it was paused,
// faded or stopped.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform.h"

namespace engine {

struct AudioEvent {
    enum class Kind { Play, Stop, Pause, Resume, Volume, StopAll };
    Kind kind = Kind::Play;
    int voice = 0;
    std::string clip;  // the voice's clip (empty for StopAll)
    float volume = 0;  // Play and Volume: the new volume; otherwise the voice's volume at the time
    bool loop = false;
    long frame = -1;  // the run's frame count when it was asked for (-1 outside any run)
    double time = 0;  // the run's real seconds since its start, counted by frames
};

class AudioRecorder final : public Audio {
public:
    // Enough for any test or scripted run; a very long headless session stops writing there.
    static constexpr size_t MaxEvents = 100000;

    bool Available() const override { return false; }
    int LoadClip(const std::string& name, const std::vector<int16_t>& samples) override;
    int LoadClipOnDemand(const std::string& name, size_t sampleCount,
                         std::function<std::vector<int16_t>()> render) override;
    int Play(int clip, float volume, bool loop) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void StopAll() override;

    const std::vector<AudioEvent>& Events() const { return events; }
    // The events of one kind for one clip, in order.
    std::vector<AudioEvent> Of(AudioEvent::Kind kind, std::string_view clip) const;
    size_t Plays(std::string_view clip) const { return Of(AudioEvent::Kind::Play, clip).size(); }
    // The last event of a voice, or nullptr.
    const AudioEvent* LastOf(int voice) const;
    void Clear() { events.clear(); }
    size_t Dropped() const { return dropped; }

    const std::string& ClipName(int clip) const;
    size_t ClipSamples(int clip) const;

    // The recorder behind a backend's audio, or nullptr when the backend plays for real.
    static AudioRecorder* Of(Backend& backend);

private:
    struct Clip {
        std::string name;
        size_t samples;
    };
    struct Voice {
        int clip;
        float volume;
        bool loop;
        bool live = true;
        bool paused = false;
    };
    void Record(AudioEvent::Kind kind, int voice);
    Voice* Live(int voice);

    std::vector<Clip> clips;
    std::vector<Voice> voices;  // voice id n is voices[n - 1]
    std::vector<AudioEvent> events;
    size_t dropped = 0;
};

}  // namespace engine
