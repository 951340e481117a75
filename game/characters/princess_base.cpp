/*
 * Settles the princess's fate and has her other components act it out. Rescure and Die exclude
 * each other: whichever passes its guard first sets preFinish, and the other then returns at once.
 * Both start an animation and a sound; Die also removes the collider, stops her movement and
 * dispatches an event.
 */
#include "characters/princess_base.h"

#include "characters/princess_animation.h"
#include "characters/princess_attack.h"
#include "characters/princess_hitbox.h"
#include "characters/princess_move.h"
#include "core/event_dispatcher.h"
#include "core/logs.h"
#include "services/sound_manager.h"

void PrincessBase::Fields(engine::Archive& a) {
    CharacterBase::Fields(a);
    a.Field("heartParticle", heartParticle);
}

::PrincessAttack* PrincessBase::PrincessAttack() {
    // The component is looked up while the reference is empty, so one that wasn't found is
    // searched for again on the next call.
    if (!princessAttack) princessAttack = GetComponent<::PrincessAttack>();
    return princessAttack.Get();
}

::PrincessMove* PrincessBase::PrincessMove() {
    if (!princessMove) princessMove = GetComponent<::PrincessMove>();
    return princessMove.Get();
}

::PrincessHitbox* PrincessBase::PrincessHitbox() {
    if (!princessHitbox) princessHitbox = GetComponent<::PrincessHitbox>();
    return princessHitbox.Get();
}

::PrincessAnimation* PrincessBase::PrincessAnimation() {
    if (!princessAnimation) princessAnimation = GetComponent<::PrincessAnimation>();
    return princessAnimation.Get();
}

void PrincessBase::EquipGold() {
    Logs::Log("Princess");
}

void PrincessBase::Rescure() {
    if (isDead || preFinish) return;
    preFinish = true;
    if (::PrincessAnimation* look = PrincessAnimation()) look->PlayRescure();
    if (engine::GameObject* hearts = heartParticle.Get()) hearts->SetActive(true);
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayAudioClip(AudioClipDefine::PrincessRescued, PlaySoundType::Override);
}

void PrincessBase::Die() {
    // Once isFinishGame is set she can't die, even if she was never rescued.
    if (isFinishGame || preFinish) return;
    // Set before the effects below, so a listener that calls Die or Rescure during the dispatch
    // returns at the guard.
    preFinish = true;
    isDead = true;
    RemoveCollider();
    if (::CharacterMove* move = CharacterMove()) move->StopMove();
    if (::PrincessAnimation* look = PrincessAnimation()) look->PlayDead();
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayAudioClip(AudioClipDefine::PrincessHurt, PlaySoundType::Override);
    Morvo::EventDispatcher::Instance()->Dispatch(
        EventKey::EffectToObject{Condition::Princess, Interactive::Destroy});
}
