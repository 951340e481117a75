/*
 * Handles the archer's death, from the first lethal contact to leaving play.
 */
#include "characters/golbin_archer_base.h"

#include "characters/golbin_archer_animation.h"
#include "core/event_dispatcher.h"
#include "engine/layers.h"
#include "services/sound_manager.h"

GolbinArcherAnimation* GolbinArcherBase::CharacterAnimation() {
    if (!characterAnimation) characterAnimation = GetComponent<GolbinArcherAnimation>();
    return characterAnimation.Get();
}

void GolbinArcherBase::Start() {
    layerDead = engine::LayerFromName("TransparentFX");
}

void GolbinArcherBase::Die() {
    if (isFinishGame || isDead) return;
    // Set before the sound and the event go out, so a nested call to Die returns at once and the
    // pending attack delay sees a dead archer.
    isDead = true;
    RemoveCollider();
    // Frees the target from this archer's claim; for a character that clears whoTarget.
    if (IObjectTarget* aimed = TargetOf(target.Get())) aimed->ResetTarget();
    if (GolbinArcherAnimation* look = CharacterAnimation()) look->PlayDead();
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayAudioClip(AudioClipDefine::TrollDie, PlaySoundType::Override);
    Morvo::EventDispatcher::Instance()->Dispatch(
        EventKey::EffectToObject{Condition::Enemy, Interactive::Destroy});
    Destroy();
}
