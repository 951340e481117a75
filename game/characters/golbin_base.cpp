/*
 * Finds the goblin's other components on first use, keeps them, and carries out its death. Die
 * marks the goblin dead, frees the one it chased, takes away the collider, stops the walk and
 * shows the fall. The rest of the game learns of it through an EffectToObject event.
 */
#include "characters/golbin_base.h"

#include "characters/golbin_animation.h"
#include "characters/golbin_attack.h"
#include "characters/golbin_hitbox.h"
#include "characters/golbin_move.h"
#include "core/event_dispatcher.h"
#include "engine/layers.h"
#include "services/sound_manager.h"

::GolbinAttack* GolbinBase::GolbinAttack() {
    if (!golbinAttack) golbinAttack = GetComponent<::GolbinAttack>();
    return golbinAttack.Get();
}

::GolbinMove* GolbinBase::GolbinMove() {
    if (!golbinMove) golbinMove = GetComponent<::GolbinMove>();
    return golbinMove.Get();
}

::GolbinHitbox* GolbinBase::GolbinHitbox() {
    if (!golbinHitbox) golbinHitbox = GetComponent<::GolbinHitbox>();
    return golbinHitbox.Get();
}

::GolbinAnimation* GolbinBase::GolbinAnimation() {
    if (!golbinAnimation) golbinAnimation = GetComponent<::GolbinAnimation>();
    return golbinAnimation.Get();
}

void GolbinBase::Start() {
    // The dead lie apart from the living: nobody trips over them.
    layerDead = engine::LayerFromName("TransparentFX");
}

void GolbinBase::Die() {
    // A second killing blow, or one after the level has ended, stops here and sends no further
    // event.
    if (isFinishGame || isDead) return;
    isDead = true;
    // The one it chased stops counting it as a pursuer.
    if (IObjectTarget* chased = TargetOf(target.Get())) chased->ResetTarget();
    RemoveCollider();
    if (::GolbinMove* move = GolbinMove()) move->StopMove();
    // StopMove ends by asking for idle, so the death animation has to be requested after it.
    if (::GolbinAnimation* look = GolbinAnimation()) look->PlayDead();
    Morvo::EventDispatcher::Instance()->Dispatch(
        EventKey::EffectToObject{Condition::Enemy, Interactive::Destroy});
    Destroy();
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayAudioClip(AudioClipDefine::TrollDie, PlaySoundType::Override);
}
