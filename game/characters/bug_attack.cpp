/*
 * Carries out the bug's attack once CharacterAttack::Attack has chosen an opponent. The bite is
 * handed to the attack animation, or lands at once if there is none. Separately, a game-time delay
 * calls EndAttack, which clears the attacking flag and returns the bug to idle.
 */
#include "characters/bug_attack.h"

#include "characters/bug_animation.h"
#include "characters/bug_base.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/scheduler.h"
#include "services/sound_manager.h"

::BugBase* BugAttack::BugBase() {
    if (!bugBase) bugBase = GetComponent<::BugBase>();
    return bugBase.Get();
}

void BugAttack::Attacking(::CharacterBase* opponent) {
    // The bite may run later, so it holds a Ref and skips the kill if the opponent has gone by
    // then.
    engine::Ref<::CharacterBase> foe(opponent);
    auto bite = [foe] {
        if (::CharacterBase* f = foe.Get()) f->Die();
        if (SoundManager* sound = SoundManager::Instance())
            sound->PlayAudioClip(AudioClipDefine::BugBite, PlaySoundType::None);
    };
    ::BugBase* body = BugBase();
    BugAnimation* look = body ? body->BugAnimation() : nullptr;
    if (look)
        look->PlayAttack(bite);
    else
        bite();
    engine::Ref<BugAttack> self(this);
    GetGameObject().GetRuntime().GetScheduler().Delay(
        RecoverTime,
        [self] {
            if (BugAttack* me = self.Get()) me->EndAttack();
        },
        engine::TimeKind::Game, this);
}

void BugAttack::EndAttack() {
    CharacterAttack::EndAttack();
    if (::BugBase* body = BugBase())
        if (BugAnimation* look = body->BugAnimation()) look->PlayIdle();
}
