#pragma once
// Skeletal animation: a skeleton data file with named animations (length, events) and skins by
// key; an animation state with tracks, a queue and mixing; and the component that plays it and
// draws it. A data file may name a rig (bones and SVG parts, engine/skeleton_rig.h): the data
// keeps the timing and events, the rig gives each animation its pose. Without a rig the timing,
// events and skins still run, and nothing is drawn.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/drawable.h"
#include "engine/math.h"
#include "engine/skeleton_pose.h"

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
    const RigAnimation* pose = nullptr;      // the rig's pose for it; none holds the setup pose
    void Fields(Archive& a);
};

struct SkinData {
    std::string name;
    Color color = Color::White();  // the skin's main colour, for drawing
    void Fields(Archive& a);
};

// Loaded from a JSON data file, e.g. "Spine/Hero/Hero":
// {"rig": "Rigs/Knight", "animations": [...], "skins": [...]}.
struct SkeletonData {
    std::string path;
    std::string rigPath;  // "rig" in the file; empty: nothing to draw
    std::shared_ptr<const RigData> rig;
    std::vector<AnimationData> animations;
    std::vector<SkinData> skins;
    const AnimationData* FindAnimation(const std::string& name) const;
    const SkinData* FindSkin(const std::string& name) const;
    // Seconds over which `from`'s pose turns into `to`'s when one replaces the other (the rig's say).
    float MixDuration(std::string_view from, std::string_view to) const;
    void Fields(Archive& a);
};

// Loads skeleton assets once and keeps them (nullptr and a log line for a missing or bad file).
// A rig the file names that is missing or faulty costs one log line; the animations still play.
std::shared_ptr<const SkeletonData> LoadSkeletonData(const std::string& assetPath);
// Data that plays a rig on its own: each of its animations, as long as its keys run (one second
// when they give no length), with no events. For showing a rig where no data file names it.
std::shared_ptr<const SkeletonData> SkeletonDataForRig(std::shared_ptr<const RigData> rig);

class AnimationState;
class ComponentRegistry;
class Renderer;
class Sprite;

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

    // The pose turns from the entry this one replaced into this one's over its first mixDuration
    // seconds. The older entry is kept for its pose only: it fires nothing more.
    float mixDuration = 0;
    std::unique_ptr<TrackEntry> mixingFrom;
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
    const TrackEntry* GetCurrent(int track) const;
    int TrackCount() const { return int(tracks.size()); }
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
    // Puts `old` under `entry` to mix from, or retires it when the two do not mix.
    TrackEntry* HandOver(std::unique_ptr<TrackEntry> old, TrackEntry& entry);
    void AdvanceMixes(Track& track, float delta);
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

// The skeleton on screen: its data, skin, colour and the state that animates it. With a rig it
// poses the bones after every frame's updates and draws each slot's part, back to front, facing
// the way its object faces (turned 180° about y it is mirrored).
class SkeletonAnimation : public Component, public Drawable {
    ENGINE_COMPONENT(SkeletonAnimation)
public:
    void Fields(Archive& a) override;
    AnimationState* State() { return state.get(); }
    const std::string& Skin() const { return skin; }
    bool SetSkin(const std::string& name);  // false when the skeleton has no such skin
    // Bones and slots back to the setup pose, and attachments set from code dropped.
    void SetToSetupPose();
    Color Tint() const { return color; }
    void SetTint(Color c) { color = c; }
    void SetSkeletonData(const std::string& assetPath);
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
    const std::string& SkeletonDataPath() const { return dataPath; }
    float timeScale = 1;
    bool loop = true;
    std::string startingAnimation;
    std::string sortingLayer = "Default";
    int sortingOrder = 0;

    // Shows `attachment` in `slot` whatever the animations say, or nothing for an empty name,
    // until changed again or until SetToSetupPose. False (and a log line) for a slot or part the
    // rig does not have, or when there is no rig.
    bool SetAttachment(const std::string& slot, const std::string& attachment);
    // The part a slot shows in the current pose and skin ("" for none), and its colour before
    // the tint; nullopt for a slot the rig does not have.
    std::optional<std::string> VisibleAttachment(const std::string& slot) const;
    std::optional<Color> SlotColor(const std::string& slot) const;
    // Poses the bones now from what the tracks play (done after every frame's updates too).
    void UpdatePose();
    // The pose, in the skeleton's own space; nullptr without a rig.
    const SkeletonPose* Pose() const { return pose.Rig() ? &pose : nullptr; }
    // Where a bone's origin is in the world; nullopt for a bone the rig does not have.
    std::optional<Vec2> BoneWorldPosition(const std::string& bone) const;

    void Draw(Renderer& renderer) override;
    std::string_view SortingLayer() const override { return sortingLayer; }
    int SortingOrder() const override { return sortingOrder; }

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    void UseData(std::shared_ptr<const SkeletonData> data);
    const RigSkin* RigSkinInUse() const;
    const Sprite* PartSprite(int slot, int attachment);

    std::string dataPath;
    std::string skin = "default";
    Color color = Color::White();
    std::unique_ptr<AnimationState> state;
    SkeletonPose pose;
    bool posed = false;
    // Pictures by slot and part, looked up on first use and again when the store changes.
    struct Part {
        const Sprite* sprite = nullptr;
        bool looked = false;
    };
    std::vector<std::vector<Part>> parts;
    uint64_t partsGeneration = ~uint64_t{0};
};

void RegisterSkeletonComponents(ComponentRegistry& registry);

}  // namespace engine
