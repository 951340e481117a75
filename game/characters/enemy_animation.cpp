/*
 * Plays the named skeleton animations on track 0 and ties the attack event to a callback. Start
 * installs one listener, and PlayAttack only swaps the function that listener runs. Without a
 * skeleton, lengths come back as 0 and the current name as empty.
 */
#include "characters/enemy_animation.h"

#include "core/animation_helper.h"
#include "engine/game_object.h"

void EnemyAnimation::Fields(engine::Archive& a) {
    a.Field("skeletonAnim", skeletonAnim);
    a.Field("attackAnim", attackAnim);
    a.Field("attackEvent", attackEvent);
    a.Field("moveAnim", moveAnim);
    a.Field("idleAnim", idleAnim);
    a.Field("deadAnim", deadAnim);
    a.Field("colorDead", colorDead);
}

void EnemyAnimation::Start() {
    engine::SkeletonAnimation* skeleton = skeletonAnim.Get();
    // The listener holds a reference that it checks on each event, instead of a bare pointer to
    // this component.
    engine::Ref<EnemyAnimation> self(this);
    Helper::AnimationHelper::AddEvent(skeleton ? skeleton->State() : nullptr, attackEvent, [self] {
        // The callback is copied before it runs, so it may call PlayAttack and replace onAttack
        // without destroying the function being executed.
        if (EnemyAnimation* me = self.Get())
            if (auto call = me->onAttack) call();
    });
}

void EnemyAnimation::Play(const std::string& name, bool loop) {
    engine::SkeletonAnimation* skeleton = skeletonAnim.Get();
    Helper::AnimationHelper::PlayAnimation(skeleton ? skeleton->State() : nullptr, 0, name, loop);
}

float EnemyAnimation::LengthOf(const std::string& name) const {
    engine::SkeletonAnimation* skeleton = skeletonAnim.Get();
    engine::AnimationState* state = skeleton ? skeleton->State() : nullptr;
    const engine::SkeletonData* data = state ? state->Data() : nullptr;
    const engine::AnimationData* animation = data ? data->FindAnimation(name) : nullptr;
    return animation ? animation->duration : 0;
}

std::string EnemyAnimation::CurrentAnimation() const {
    engine::SkeletonAnimation* skeleton = skeletonAnim.Get();
    engine::AnimationState* state = skeleton ? skeleton->State() : nullptr;
    engine::TrackEntry* entry = state ? state->GetCurrent(0) : nullptr;
    return entry ? entry->animationName : std::string{};
}

float EnemyAnimation::PlayAttack(std::function<void()> callback) {
    // Stored before the animation starts, and kept afterwards: each later attack event runs it
    // again until another attack replaces it.
    onAttack = std::move(callback);
    Play(attackAnim, false);
    return LengthOf(attackAnim);
}

void EnemyAnimation::PlayMove() {
    // PlayAttack leaves this flag alone, so after an attack the walk starts again only once
    // StopMove, PlayIdle or SetIsMoving has cleared it.
    if (isMoving) return;
    Play(moveAnim, true);
    isMoving = true;
}

void EnemyAnimation::PlayIdle() {
    isMoving = false;
    Play(idleAnim, true);
}

void EnemyAnimation::PlayDead() {
    Play(deadAnim, false);
    if (engine::SkeletonAnimation* skeleton = skeletonAnim.Get()) skeleton->SetTint(colorDead);
}
