/*
 * Turns the tracks of an AnimationState into a rig's bone matrices and slot looks. Apply starts
 * from the setup bones and colours, poses each track that has started in track order, then lays
 * overrides on top and multiplies the local transforms down the bone tree. The steps share
 * `locals` and `slots`, so a later track replaces what an earlier one wrote to the same channel.
 * Attachments carry over from one Apply to the next in `shown`, which holds them without the
 * overrides.
 */
#include "engine/skeleton_pose.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton.h"

namespace engine {

namespace {

// The value of a timeline at `t`; before its first key and after its last the end keys hold.
void Sample(const std::vector<RigKey>& keys, float t, size_t count, float* out) {
    // Needs at least one key; ApplyTimelines skips empty lists before calling.
    if (keys.size() == 1 || t <= keys.front().time) {
        std::copy_n(keys.front().v, count, out);
        return;
    }
    if (t >= keys.back().time) {
        std::copy_n(keys.back().v, count, out);
        return;
    }
    // The end cases have returned, so `t` lies strictly between the first and last times and the
    // search stops on a valid key.
    size_t i = 1;
    while (i < keys.size() && keys[i].time <= t) ++i;
    const RigKey& k0 = keys[i - 1];
    const RigKey& k1 = keys[i];
    const float span = k1.time - k0.time;
    // The curve belongs to the key a segment starts from. Linear keys of 0 at time 1 and 10 at
    // time 3 give s = 0.5 and the value 5 at time 2.
    const float s = RigEase(k0.curve, span > 0 ? (t - k0.time) / span : 1);
    for (size_t j = 0; j < count; ++j) out[j] = k0.v[j] + (k1.v[j] - k0.v[j]) * s;
}

// Blends angles the short way round, so a mix never spins a limb through a full turn.
float LerpAngle(float from, float to, float t) {
    // From 350 to 10 the difference is -340, which becomes 20, so halfway gives 360. The result is
    // not wrapped.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return from + d * t;
}

// The time in the rig's keys for an entry's time in the data's animation.
float PoseTime(const TrackEntry& e, const RigAnimation& pose) {
    const float t = e.AnimationTime();
    // Stretches the rig's keys over the data's length: 1 s into a 2 s entry reads a 3 s rig
    // animation at 1.5 s.
    if (pose.duration > 0 && e.duration > 0) return t * pose.duration / e.duration;
    return t;
}

}  // namespace

Affine2 Affine2::Local(Vec2 p, float degrees, Vec2 s) {
    const float r = degrees * kDeg2Rad;
    const float cs = std::cos(r), sn = std::sin(r);
    // Scale comes first, then rotation, then the move. (a, b) is the x axis, (c, d) the y axis.
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, p.x, p.y};
}

// The product applies `o` first, then this one, so a parent stands on the left.
Affine2 Affine2::operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,     a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.x + c * o.y + x, b * o.x + d * o.y + y};
}

float Affine2::Rotation() const {
    // Taken from the x axis alone.
    return std::atan2(b, a) * kRad2Deg;
}

SkeletonPose::SkeletonPose(std::shared_ptr<const RigData> r) : rig(std::move(r)) {
    if (!rig) return;
    locals.resize(rig->bones.size());
    world.resize(rig->bones.size());
    slots.resize(rig->slots.size());
    overrides.assign(rig->slots.size(), kAnimated);
    shown.resize(rig->slots.size());
    SetToSetupPose();
}

void SkeletonPose::SetToSetupPose() {
    if (!rig) return;
    for (size_t i = 0; i < locals.size(); ++i) {
        const RigBone& b = rig->bones[i];
        locals[i] = {b.position, b.rotation, b.scale};
    }
    for (size_t i = 0; i < slots.size(); ++i) slots[i] = {rig->slots[i].attachment, rig->slots[i].color};
    // Forgets parts that earlier animations left showing.
    for (size_t i = 0; i < slots.size(); ++i) shown[i] = rig->slots[i].attachment;
    std::fill(overrides.begin(), overrides.end(), kAnimated);
    UpdateWorld();
}

void SkeletonPose::SetAttachmentOverride(int slot, int attachment) {
    if (slot < 0 || size_t(slot) >= overrides.size()) return;
    overrides[slot] = attachment;
    // Written at once so the slot reads right before the next Apply. Going back to kAnimated shows
    // only at that Apply.
    if (attachment != kAnimated) slots[slot].attachment = attachment;
}

SkeletonPose::Layer& SkeletonPose::Scratch(size_t index) {
    if (scratch.size() <= index) scratch.resize(index + 1);
    return scratch[index];
}

void SkeletonPose::Apply(const AnimationState& state) {
    if (!rig) return;
    for (size_t i = 0; i < locals.size(); ++i) {
        const RigBone& b = rig->bones[i];
        locals[i] = {b.position, b.rotation, b.scale};
    }
    // Starting from `shown` rather than the setup part lets a part switched by an animation stay
    // after that animation ends.
    for (size_t i = 0; i < slots.size(); ++i) slots[i] = {shown[i], rig->slots[i].color};
    for (int t = 0; t < state.TrackCount(); ++t)
        if (const TrackEntry* e = state.GetCurrent(t); e && e->delay <= 0) ApplyEntry(*e, 0);
    for (size_t i = 0; i < slots.size(); ++i) {
        // Saved before the override goes on, so lifting the override brings the animated part
        // back.
        shown[i] = slots[i].attachment;
        if (overrides[i] != kAnimated) slots[i].attachment = overrides[i];
    }
    UpdateWorld();
}

void SkeletonPose::ApplyAnimation(const RigAnimation& animation, float time) {
    if (!rig) return;
    // Clears overrides and carried parts too, so the result depends only on the animation and the
    // time.
    SetToSetupPose();
    ApplyTimelines(animation, time);
    UpdateWorld();
}

// Mixing: the pose below this track is kept, the older entry is posed over it, then this one,
// and the two results are blended by how far the mix has gone. Parts switch at once.
void SkeletonPose::ApplyEntry(const TrackEntry& e, size_t depth) {
    const RigAnimation* pose = e.animation ? e.animation->pose : nullptr;
    const TrackEntry* from = e.mixingFrom.get();
    if (!from || !(e.mixDuration > 0) || e.trackTime >= e.mixDuration) {
        if (pose) ApplyTimelines(*pose, PoseTime(e, *pose));
        return;
    }
    const float alpha = e.trackTime / e.mixDuration;
    // Two layers per depth: depth 0 uses 0 and 1, depth 1 uses 2 and 3. Growing first keeps both
    // indices valid.
    Scratch(depth * 2 + 1);
    scratch[depth * 2].bones = locals;  // what lies below this track
    scratch[depth * 2].slots = slots;
    ApplyEntry(*from, depth + 1);
    // Only now: the older entry's own mix may have grown the scratch list.
    Layer& below = scratch[depth * 2];
    Layer& older = scratch[depth * 2 + 1];
    older.bones = locals;
    older.slots = slots;
    // The newer entry must start from the layers below, not from what the older one wrote. If it
    // has no pose, the older entry fades out to those layers.
    locals = below.bones;
    slots = below.slots;
    if (pose) ApplyTimelines(*pose, PoseTime(e, *pose));
    for (size_t i = 0; i < locals.size(); ++i) {
        BoneLocal& to = locals[i];
        const BoneLocal& f = older.bones[i];
        to.position = Vec2::Lerp(f.position, to.position, alpha);
        to.rotation = LerpAngle(f.rotation, to.rotation, alpha);
        to.scale = Vec2::Lerp(f.scale, to.scale, alpha);
    }
    for (size_t i = 0; i < slots.size(); ++i)
        slots[i].color = Color::Lerp(older.slots[i].color, slots[i].color, alpha);
}

// Bone keys are relative to the setup pose: rotation and translation are added, scale is
// multiplied. Colour keys replace the colour. A channel without keys keeps its value.
void SkeletonPose::ApplyTimelines(const RigAnimation& anim, float t) {
    float v[4];
    for (const RigBoneTimeline& tl : anim.bones) {
        const RigBone& setup = rig->bones[tl.bone];
        BoneLocal& b = locals[tl.bone];
        if (!tl.rotate.empty()) {
            Sample(tl.rotate, t, 1, v);
            b.rotation = setup.rotation + v[0];
        }
        if (!tl.translate.empty()) {
            Sample(tl.translate, t, 2, v);
            b.position = setup.position + Vec2{v[0], v[1]};
        }
        if (!tl.scale.empty()) {
            Sample(tl.scale, t, 2, v);
            b.scale = {setup.scale.x * v[0], setup.scale.y * v[1]};
        }
    }
    // Lets a key count as reached despite rounding: a key at 0.5 applies when t comes out as
    // 0.499995.
    constexpr float kEps = 1e-5f;
    for (const RigSlotTimeline& tl : anim.slots) {
        SlotPose& s = slots[tl.slot];
        if (!tl.color.empty()) {
            Sample(tl.color, t, 4, v);
            s.color = {v[0], v[1], v[2], v[3]};
        }
        // Before its first key a slot keeps what it had; from then on, the last key reached.
        for (const RigAttachmentKey& k : tl.attachment) {
            if (k.time > t + kEps) break;
            s.attachment = k.attachment;
        }
    }
}

void SkeletonPose::UpdateWorld() {
    // One pass is enough because the rig reader accepts only earlier bones as parents, so
    // world[parent] is already up to date.
    for (size_t i = 0; i < locals.size(); ++i) {
        const BoneLocal& l = locals[i];
        const Affine2 local = Affine2::Local(l.position, l.rotation, l.scale);
        const int parent = rig->bones[i].parent;
        world[i] = parent >= 0 ? world[parent] * local : local;
    }
}

}  // namespace engine
