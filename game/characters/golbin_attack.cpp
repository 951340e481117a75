/*
 * The opponent's death is handed to the attack animation as a callback, or run on the spot when
 * there is no animation component. A game-time timer, started along with the blow, later calls
 * EndAttack. That lets the goblin walk again, shows idle and looks for the next target.
 */
#include "characters/golbin_attack.h"

#include "characters/golbin_animation.h"
#include "characters/golbin_base.h"
#include "characters/golbin_move.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/scheduler.h"
#include "services/sound_manager.h"

::GolbinBase* GolbinAttack::GolbinBase() {
    if (!golbinBase) golbinBase = GetComponent<::GolbinBase>();
    return golbinBase.Get();
}

void GolbinAttack::Attacking(::CharacterBase* opponent) {
    // Held as a Ref because the foe may be gone by the time the animation calls back; the blow
    // then just plays its sound.
    engine::Ref<::CharacterBase> foe(opponent);
    auto blow = [foe] {
        if (::CharacterBase* f = foe.Get()) f->Die();
        if (SoundManager* sound = SoundManager::Instance())
            sound->PlayAudioClip(AudioClipDefine::TrollAtack, PlaySoundType::Override);
    };
    ::GolbinBase* body = GolbinBase();
    GolbinAnimation* look = body ? body->GolbinAnimation() : nullptr;
    if (look)
        look->PlayAttack(blow);
    else
        blow();
    engine::Ref<GolbinAttack> self(this);
    GetGameObject().GetRuntime().GetScheduler().Delay(
        RecoverTime,
        [self] {
            GolbinAttack* me = self.Get();
            ::GolbinBase* goblin = me ? me->GolbinBase() : nullptr;
            // The goblin can be killed while it recovers, and ending the attack then would put
            // idle over its death animation.
            if (goblin && !goblin->IsDead()) me->EndAttack();
        },
        engine::TimeKind::Game, this);
}

void GolbinAttack::EndAttack() {
    CharacterAttack::EndAttack();
    ::GolbinBase* body = GolbinBase();
    if (!body) return;
    if (GolbinMove* move = body->GolbinMove()) move->SetEnableMove(true);
    if (GolbinAnimation* look = body->GolbinAnimation()) look->PlayIdle();
    body->FindTarget(false, true);
}
