#pragma once
// A rig posed at a moment: each bone's place and each slot's part and colour, worked out from
// what the animation tracks are playing.
#include <memory>
#include <vector>

#include "engine/math.h"
#include "engine/skeleton_rig.h"

namespace engine {

class AnimationState;
struct TrackEntry;

// A 2D affine map: (u, v) → (a·u + c·v + x, b·u + d·v + y).
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, x = 0, y = 0;
    static Affine2 Local(Vec2 position, float degrees, Vec2 scale);
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + x, b * p.x + d * p.y + y}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2 operator*(const Affine2& o) const;  // o first, then this
    Vec2 Origin() const { return {x, y}; }
    float Rotation() const;  // of the mapped x axis, degrees
};

struct BoneLocal {
    Vec2 position;
    float rotation = 0;
    Vec2 scale{1, 1};
};

struct SlotPose {
    int attachment = -1;  // in the slot's list, before the skin has its say
    Color color = Color::White();
};

class SkeletonPose {
public:
    explicit SkeletonPose(std::shared_ptr<const RigData> rig = {});
    const RigData* Rig() const { return rig.get(); }

    // Bones and slots as the rig sets them up; attachments set from code are dropped.
    void SetToSetupPose();
    // Track 0 over the setup pose, each higher track over that on the bones and slots it keys;
    // an entry still mixing in blends from the pose of the entry it replaced. Then the bones'
    // world transforms (in the skeleton's own space) are brought up to date.
    //
    // Bones and colours start from the setup pose every time, so a bone no animation keys stands
    // as set up. A slot's part stays until a key changes it, as a sword stays in the hand of a
    // hero who dies holding it: an animation that shows or hides a part keys it at its start.
    void Apply(const AnimationState& state);
    // One animation's pose at `time` seconds of its keys, over the setup pose.
    void ApplyAnimation(const RigAnimation& animation, float time);

    // -1 leaves the slot to the animations; otherwise the attachment (or kHidden) stays until
    // changed or until SetToSetupPose.
    static constexpr int kAnimated = -2;
    static constexpr int kHidden = -1;
    void SetAttachmentOverride(int slot, int attachment);

    const std::vector<BoneLocal>& Locals() const { return locals; }
    const Affine2& World(int bone) const { return world[bone]; }
    const SlotPose& Slot(int slot) const { return slots[slot]; }

private:
    struct Layer {
        std::vector<BoneLocal> bones;
        std::vector<SlotPose> slots;
    };
    void ApplyEntry(const TrackEntry& entry, size_t depth);
    void ApplyTimelines(const RigAnimation& animation, float time);
    void UpdateWorld();
    Layer& Scratch(size_t index);

    std::shared_ptr<const RigData> rig;
    std::vector<BoneLocal> locals;
    std::vector<Affine2> world;
    std::vector<SlotPose> slots;
    std::vector<int> overrides;
    std::vector<int> shown;      // each slot's part as the keys last left it
    std::vector<Layer> scratch;  // kept between frames, so posing allocates nothing
};

}  // namespace engine
