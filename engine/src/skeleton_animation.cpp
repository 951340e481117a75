/*
 * Plays a skeleton's animations on a game object and draws its rig as one sprite quad per visible
 * slot. Awake, or a data handover in code, makes the AnimationState and a SkeletonPose from the
 * same SkeletonData. Update moves the state's time on, LateUpdate turns the state into bone and
 * slot poses, and Draw reads those poses through the skin in use. The slot and bone queries read
 * that same pose, so they answer for the last time it was posed.
 */
#include <cmath>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/registry.h"
#include "engine/runtime.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "engine/sprite_store.h"
#include "engine/templates.h"
#include "skeleton_internal.h"

namespace engine {

namespace {
std::shared_ptr<const SkeletonData> LoadFromRun(Runtime& run, const std::string& path) {
    // An empty path means no data and never reaches the loader.
    return path.empty() ? nullptr : LoadSkeletonFrom(run.Templates(), path);
}
}  // namespace

void SkeletonAnimation::Fields(Archive& a) {
    a.Field("skeletonData", dataPath);
    a.Field("skin", skin);
    a.Field("color", color);
    a.Field("timeScale", timeScale);
    a.Field("loop", loop);
    a.Field("startingAnimation", startingAnimation);
    a.Field("sortingLayer", sortingLayer);
    a.Field("sortingOrder", sortingOrder);
}

void SkeletonAnimation::Awake() {
    // Data handed over in code before the object woke is kept, not read again by its path.
    if (!state) {
        // UseData reaches through `state` without a check, so the state has to exist first.
        state = std::make_unique<AnimationState>();
        UseData(LoadFromRun(GetGameObject().GetRuntime(), dataPath));
    }
    const SkeletonData* data = state->Data();
    // An unknown name is kept in `skin`; RigSkinInUse then falls back if the rig lacks it too.
    if (data && skin != "default" && !data->FindSkin(skin))
        Log::Warning("[Spine] Skin not found: " + skin + " in skeleton " + dataPath);
    if (data && !startingAnimation.empty()) state->SetAnimation(0, startingAnimation, loop);
}

// Needs `state`. The pose is rebuilt from nothing, so attachment overrides made on the old one are
// gone.
void SkeletonAnimation::UseData(std::shared_ptr<const SkeletonData> data) {
    pose = SkeletonPose(data ? data->rig : nullptr);
    // Makes Draw pose the rig itself if it runs before the next LateUpdate.
    posed = false;
    parts.clear();
    // Marks the table as built for no generation, so the next PartSprite call sizes it for the new
    // rig.
    partsGeneration = ~uint64_t{0};
    state->SetData(std::move(data));
}

void SkeletonAnimation::Update() {
    // A timeScale of 0.5 turns a frame of 0.02 s into 0.01 s of animation.
    if (state) state->Update(GetGameObject().GetRuntime().GetTime().deltaTime * timeScale);
}

// After every update and tween of the frame, so a pose never lags the animation set this frame.
void SkeletonAnimation::LateUpdate() {
    UpdatePose();
}

void SkeletonAnimation::UpdatePose() {
    if (!state || !pose.Rig()) return;
    pose.Apply(*state);
    posed = true;
}

// Stores only the name, which is looked up again at each use, so no pose or part table has to be
// rebuilt. On false the old skin stays.
bool SkeletonAnimation::SetSkin(const std::string& name) {
    const SkeletonData* data = state ? state->Data() : nullptr;
    if (!data) return false;
    // Every skeleton has its default skin, listed or not.
    if (name != "default" && !data->FindSkin(name)) return false;
    skin = name;
    return true;
}

// This clears attachment overrides as well. The animation state is untouched, so the next
// UpdatePose lays its tracks over the setup pose again.
void SkeletonAnimation::SetToSetupPose() {
    pose.SetToSetupPose();
}

// Before Awake only the path is kept, and Awake loads from it.
void SkeletonAnimation::SetSkeletonData(const std::string& assetPath) {
    dataPath = assetPath;
    if (state) UseData(LoadFromRun(GetGameObject().GetRuntime(), assetPath));
}

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    // Has to read the path before `data` is moved away below.
    dataPath = data ? data->path : std::string{};
    // Having a state is what tells Awake to skip loading by path.
    if (!state) state = std::make_unique<AnimationState>();
    UseData(std::move(data));
}

// A skin the rig does not dress is drawn in the rig's default look.
const RigSkin* SkeletonAnimation::RigSkinInUse() const {
    const RigData* rig = pose.Rig();
    if (!rig) return nullptr;
    const RigSkin* s = rig->FindSkin(skin);
    // Relies on the rig having at least one skin; the rig reader puts "default" first.
    return s ? s : &rig->skins.front();
}

// An empty attachment hides the slot. The override holds until the setup pose is restored or new
// data arrives, and a failed call changes nothing.
bool SkeletonAnimation::SetAttachment(const std::string& slot, const std::string& attachment) {
    const RigData* rig = pose.Rig();
    if (!rig) {
        Log::Warning("[Spine] " + Name() + " has no rig to show " + attachment + " in slot " + slot);
        return false;
    }
    const int s = rig->FindSlot(slot);
    if (s < 0) {
        Log::Warning("[Spine] No slot " + slot + " in rig " + rig->path);
        return false;
    }
    int a = SkeletonPose::kHidden;
    if (!attachment.empty()) {
        a = rig->slots[s].FindAttachment(attachment);
        if (a < 0) {
            Log::Warning("[Spine] No part " + attachment + " for slot " + slot + " in rig " + rig->path);
            return false;
        }
    }
    // The index is the one before skinning, so the skin in use may still swap the part when it is
    // drawn.
    pose.SetAttachmentOverride(s, a);
    return true;
}

// No value means no rig or no such slot; an empty string means the slot is there but shows
// nothing.
std::optional<std::string> SkeletonAnimation::VisibleAttachment(const std::string& slot) const {
    const RigData* rig = pose.Rig();
    const int s = rig ? rig->FindSlot(slot) : -1;
    if (s < 0) return std::nullopt;
    const int a = RigSkinInUse()->Resolve(s, pose.Slot(s).attachment);
    if (a < 0 || rig->slots[s].attachments[a].sprite.empty()) return std::string{};
    return rig->slots[s].attachments[a].name;
}

std::optional<Color> SkeletonAnimation::SlotColor(const std::string& slot) const {
    const RigData* rig = pose.Rig();
    const int s = rig ? rig->FindSlot(slot) : -1;
    if (s < 0) return std::nullopt;
    // The component's own colour is left out here; Draw multiplies it in.
    const Color c = pose.Slot(s).color, k = RigSkinInUse()->colors[s];
    return Color{c.r * k.r, c.g * k.g, c.b * k.b, c.a * k.a};
}

std::optional<Vec2> SkeletonAnimation::BoneWorldPosition(const std::string& bone) const {
    const RigData* rig = pose.Rig();
    const int b = rig ? rig->FindBone(bone) : -1;
    if (b < 0) return std::nullopt;
    return GetTransform().TransformPoint(Vec3(pose.World(b).Origin())).XY();
}

// Looks each part up once per store generation. A missing sprite is remembered as well, through
// `looked`, so null is not asked for again.
const Sprite* SkeletonAnimation::PartSprite(int slot, int attachment) {
    SpriteStore& store = GetGameObject().GetRuntime().Sprites();
    if (partsGeneration != store.Generation()) {
        parts.assign(pose.Rig()->slots.size(), {});
        for (size_t s = 0; s < parts.size(); ++s) parts[s].resize(pose.Rig()->slots[s].attachments.size());
        partsGeneration = store.Generation();
    }
    Part& p = parts[slot][attachment];
    if (!p.looked) {
        p.sprite =
            store.Get(pose.Rig()->slots[slot].attachments[attachment].sprite);  // warns once if missing
        p.looked = true;
    }
    return p.sprite;
}

void SkeletonAnimation::Draw(Renderer& r) {
    const RigData* rig = pose.Rig();
    if (!rig || color.a <= 0) return;
    if (!posed) UpdatePose();
    const RigSkin& look = *RigSkinInUse();
    // Skeleton space to the world: the object's transform is affine, so its origin and two axes
    // carry everything, a mirroring turn about y included.
    const Transform& t = GetTransform();
    const Vec2 o = t.TransformPoint(Vec3{}).XY();
    const Vec2 ax = t.TransformPoint(Vec3{1, 0, 0}).XY() - o, ay = t.TransformPoint(Vec3{0, 1, 0}).XY() - o;
    const Affine2 toWorld{ax.x, ax.y, ay.x, ay.y, o.x, o.y};
    for (size_t s = 0; s < rig->slots.size(); ++s) {
        const RigSlot& slot = rig->slots[s];
        const SlotPose& sp = pose.Slot(int(s));
        const int a = look.Resolve(int(s), sp.attachment);
        if (a < 0) continue;
        const RigAttachment& att = slot.attachments[a];
        if (att.sprite.empty()) continue;
        const Color k = look.colors[s];
        const Color tint{sp.color.r * k.r * color.r, sp.color.g * k.g * color.g, sp.color.b * k.b * color.b,
                         sp.color.a * k.a * color.a};
        if (tint.a <= 0) continue;
        const Sprite* sprite = PartSprite(int(s), a);
        if (!sprite) continue;
        const Vec2 nat = sprite->Size();
        // Written as negations so that NaN is refused along with zero, before the divisions by
        // `nat` below.
        if (!(nat.x > 0) || !(nat.y > 0)) continue;
        // With no size in the rig, 100 picture pixels make one unit: 50 by 200 pixels become 0.5
        // by 2.
        const Vec2 size = att.size.x > 0 && att.size.y > 0 ? att.size : nat / 100;
        // Read right to left: part to bone, bone to skeleton, skeleton to world.
        const Affine2 m =
            toWorld * pose.World(slot.bone) * Affine2::Local(att.position, att.rotation, {1, 1});
        // The pivot is a fraction of the size and lands on the part's position: width 2 with pivot
        // 0.25 spans -0.5 to 1.5.
        const float x0 = -att.pivot.x * size.x, x1 = x0 + size.x;
        const float y0 = -att.pivot.y * size.y, y1 = y0 + size.y;
        // Picture rows count down from the top, so the lower corners take nat.y and the upper ones
        // 0.
        const SpriteQuad quad{{{m.Apply({x0, y0}), {0, nat.y}},
                               {m.Apply({x1, y0}), {nat.x, nat.y}},
                               {m.Apply({x1, y1}), {nat.x, 0}},
                               {m.Apply({x0, y1}), {0, 0}}}};
        // World length covered by one picture pixel along each axis, with bone and object scale
        // included.
        const Vec2 perUnit{m.ApplyVector({size.x / nat.x, 0}).Magnitude(),
                           m.ApplyVector({0, size.y / nat.y}).Magnitude()};
        r.DrawSprite({sprite, perUnit, tint, std::span<const SpriteQuad>(&quad, 1)});
    }
}

void RegisterSkeletonComponents(ComponentRegistry& registry) {
    registry.Register<SkeletonAnimation>();
}

}  // namespace engine
