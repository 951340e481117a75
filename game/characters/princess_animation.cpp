/*
 * Plays the princess's clips on track 0 of a skeleton, with the clip names and the skeleton
 * reference bound in Fields. The public Play methods go through Play, so a missing skeleton or an
 * empty name starts nothing, and CurrentAnimation reads the same track back.
 */
#include "characters/princess_animation.h"

#include "core/animation_helper.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/scheduler.h"

void PrincessAnimation::Fields(engine::Archive& a) {
    a.Field("skeletonAnim", skeletonAnim);
    a.Field("idleAnim", idleAnim);
    a.Field("loseAnim", loseAnim);
    a.Field("winAnim", winAnim);
    a.Field("rescureAnim", rescureAnim);
}

void PrincessAnimation::Play(const std::string& name, bool loop) {
    engine::SkeletonAnimation* skeleton = skeletonAnim.Get();
    Helper::AnimationHelper::PlayAnimation(skeleton ? skeleton->State() : nullptr, 0, name, loop);
}

// No skeleton, no state and nothing on the track all come back as an empty string.
std::string PrincessAnimation::CurrentAnimation() const {
    engine::SkeletonAnimation* skeleton = skeletonAnim.Get();
    engine::AnimationState* state = skeleton ? skeleton->State() : nullptr;
    engine::TrackEntry* entry = state ? state->GetCurrent(0) : nullptr;
    return entry ? entry->animationName : std::string{};
}

void PrincessAnimation::PlayIdle() {
    Play(idleAnim, true);
}

void PrincessAnimation::PlayDead() {
    Play(loseAnim, false);
}

void PrincessAnimation::PlayLose() {
    Play(loseAnim, false);
}

void PrincessAnimation::PlayWin() {
    Play(winAnim, true);
}

void PrincessAnimation::PlayRescure() {
    Play(rescureAnim, false);
    // The rescue clip doesn't loop, so the looping win clip is started 0.8333 later on the game
    // clock; it replaces whatever was started on the track in between.
    GetGameObject().GetRuntime().GetScheduler().Delay(
        RescueTime, [this] { PlayWin(); }, engine::TimeKind::Game, this);
}
