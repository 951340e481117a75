/*
 * Finds the bug's sibling components on demand and runs its death, in which the order of steps
 * matters.
 */
#include "characters/bug_base.h"

#include "characters/bug_animation.h"
#include "characters/bug_attack.h"
#include "characters/bug_hitbox.h"
#include "characters/bug_move.h"
#include "core/event_dispatcher.h"
#include "engine/layers.h"
#include "services/sound_manager.h"

::BugAttack* BugBase::BugAttack() {
    if (!bugAttack) bugAttack = GetComponent<::BugAttack>();
    return bugAttack.Get();
}

::BugMove* BugBase::BugMove() {
    if (!bugMove) bugMove = GetComponent<::BugMove>();
    return bugMove.Get();
}

::BugHitbox* BugBase::BugHitbox() {
    if (!bugHitbox) bugHitbox = GetComponent<::BugHitbox>();
    return bugHitbox.Get();
}

::BugAnimation* BugBase::BugAnimation() {
    if (!bugAnimation) bugAnimation = GetComponent<::BugAnimation>();
    return bugAnimation.Get();
}

// RemoveCollider moves the ground collider to this layer, so it has to be set before the bug dies.
void BugBase::Start() {
    layerDead = engine::LayerFromName("TransparentFX");
}

void BugBase::Die() {
    if (isFinishGame || isDead) return;
    // Set before anything else is called, so a second Die arriving during these steps returns at
    // once.
    isDead = true;
    RemoveCollider();
    if (IObjectTarget* chased = TargetOf(target.Get())) chased->ResetTarget();
    // StopMove plays idle, so it comes before PlayDead; the other way round, idle would be asked
    // for over the death animation.
    if (::BugMove* move = BugMove()) move->StopMove();
    if (::BugAnimation* look = BugAnimation()) look->PlayDead();
    Morvo::EventDispatcher::Instance()->Dispatch(
        EventKey::EffectToObject{Condition::Enemy, Interactive::Destroy});
    Destroy();
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayAudioClip(AudioClipDefine::BugDie, PlaySoundType::Override);
}
