#pragma once
// A stand-in for skeletal animation: a skeleton asset with named animations (length, loop),
// named events at given times and skins by key; an animation state with tracks; a component
// that plays it and carries the skin and the tint colour. Drawing the bones comes later; the
// timing, events and skins are real, so the game's animation logic runs as it will in the window.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

struct AnimationEventData {
    std::string name;
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    void Fields(Archive& a);
};

struct AnimationData {
    std::string name;
    float duration = 1;
    std::vector<AnimationEventData> events;  // sorted by time when loaded
    void Fields(Archive& a);
};

struct SkinData {
    std::string name;
    Color color = Color::White();  // the skin's main colour, for drawing
    void Fields(Archive& a);
};

// Loaded from a JSON data file, e.g. "Spine/Hero/Hero": {"animations": [...], "skins": [...]}.
struct SkeletonData {
    std::string path;
    std::vector<AnimationData> animations;
    std::vector<SkinData> skins;
    const AnimationData* FindAnimation(const std::string& name) const;
    const SkinData* FindSkin(const std::string& name) const;
    void Fields(Archive& a);
};

// Loads skeleton assets once and keeps them (nullptr and a log line for a missing or bad file).
std::shared_ptr<const SkeletonData> LoadSkeletonData(const std::string& assetPath);

class AnimationState;
class ComponentRegistry;

struct TrackEntry {
    int trackIndex = 0;
    std::string animationName;
    float duration = 0;
    bool loop = false;
    float trackTime = 0;  // seconds played on this entry
    float delay = 0;      // seconds to wait before a queued entry starts
    float timeScale = 1;
    // Per-entry callbacks.
    std::function<void(TrackEntry&)> onStart, onComplete, onEnd;
    float AnimationTime() const;  // trackTime wrapped into the animation for loops
    // With a little slack: float frame steps rarely add up to the duration exactly.
    bool IsComplete() const { return trackTime >= duration - 1e-5f; }

    const AnimationData* animation = nullptr;
    float eventTime = -1;  // events have fired up to here; -1 before the first update, so those at 0 fire
};

struct AnimationEvent {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    float time = 0;
};

class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data = {});
    void SetData(std::shared_ptr<const SkeletonData> data);
    const SkeletonData* Data() const { return data.get(); }

    // Replaces what the track plays; nullptr (and a log line) when the animation is unknown.
    TrackEntry* SetAnimation(int track, const std::string& name, bool loop);
    // Queues after the current entry of the track (delay ≤ 0: when it completes).
    TrackEntry* AddAnimation(int track, const std::string& name, bool loop, float delay);
    TrackEntry* GetCurrent(int track);
    void ClearTrack(int track);
    void ClearTracks();
    void Update(float delta);  // advances the tracks, firing events and completions in time order
    float TimeScale = 1;

    // Every entry's events and completions, for all tracks (the helpers subscribe here).
    std::vector<std::function<void(TrackEntry&, const AnimationEvent&)>> Event;
    std::vector<std::function<void(TrackEntry&)>> Start, Complete, End;

private:
    std::shared_ptr<const SkeletonData> data;
    struct Track {
        std::unique_ptr<TrackEntry> current;
        std::vector<std::unique_ptr<TrackEntry>> queue;
    };
    const AnimationData* FindOrLog(const std::string& name) const;
    Track* TrackAt(int index);  // grows the list; nullptr for a bad index
    std::unique_ptr<TrackEntry> NewEntry(int track, const AnimationData& animation, bool loop) const;
    TrackEntry* Retire(std::unique_ptr<TrackEntry> entry);
    void UpdateTrack(size_t index, float delta);
    // False once a handler replaced the entry. A hand-over plays up to the end of the loop and not
    // into the next one.
    bool Advance(size_t index, TrackEntry* entry, float delta, bool handOver = false);
    void FireStart(TrackEntry& e);
    void FireEnd(TrackEntry& e);
    void FireComplete(TrackEntry& e);
    void FireEvent(TrackEntry& e, const AnimationEventData& ev);

    std::vector<Track> tracks;
    // Entries that were replaced or cleared stay alive until the outermost Update ends, so a handler
    // that changes the animation never pulls an entry out from under the code that called it.
    std::vector<std::unique_ptr<TrackEntry>> retired;
    int updating = 0;
};

// The skeleton on screen: its data, skin, colour and the state that animates it.
class SkeletonAnimation : public Component {
    ENGINE_COMPONENT(SkeletonAnimation)
public:
    void Fields(Archive& a) override;
    AnimationState* State() { return state.get(); }
    const std::string& Skin() const { return skin; }
    bool SetSkin(const std::string& name);  // false when the skeleton has no such skin
    void SetToSetupPose() {}
    Color Tint() const { return color; }
    void SetTint(Color c) { color = c; }
    void SetSkeletonData(const std::string& assetPath);
    const std::string& SkeletonDataPath() const { return dataPath; }
    float timeScale = 1;
    bool loop = true;
    std::string startingAnimation;

protected:
    void Awake() override;
    void Update() override;

private:
    std::string dataPath;
    std::string skin = "default";
    Color color = Color::White();
    std::unique_ptr<AnimationState> state;
};

void RegisterSkeletonComponents(ComponentRegistry& registry);

}  // namespace engine
