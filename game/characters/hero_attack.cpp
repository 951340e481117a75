/*
 * Runs the hero's blows one at a time from a queue of functions. Attacking adds a blow and starts
 * it if none is running; when a blow lands, it calls RunAttack for the next. With the queue empty,
 * RunAttack lets him walk again and sets a timer that ends the fight unless a new one has begun.
 */
#include "characters/hero_attack.h"

#include "characters/character_base.h"
#include "characters/hero_animation.h"
#include "characters/hero_base.h"
#include "characters/hero_move.h"
#include "core/logs.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/scheduler.h"
#include "services/sound_manager.h"

::HeroBase* HeroAttack::HeroBase() {
    if (!heroBase) heroBase = GetComponent<::HeroBase>();
    return heroBase.Get();
}

void HeroAttack::Initialize() {
    CharacterAttack::Initialize();
    listAttack.clear();
}

void HeroAttack::Attacking(::CharacterBase* opponent) {
    engine::Ref<HeroAttack> self(this);
    engine::Ref<::CharacterBase> foe(opponent);
    listAttack.push_back([self, foe] {
        HeroAttack* me = self.Get();
        ::HeroBase* hero = me ? me->HeroBase() : nullptr;
        ::HeroAnimation* look = hero ? hero->HeroAnimation() : nullptr;
        auto blow = [self, foe] {
            // A foe that died meanwhile ignores the second death itself.
            if (::CharacterBase* f = foe.Get()) f->Die();
            HeroAttack* attacker = self.Get();
            if (!attacker) return;
            attacker->RunAttack("Inside");
            if (SoundManager* sound = SoundManager::Instance())
                sound->PlayAudioClip(AudioClipDefine::SwordSlash, PlaySoundType::Override);
        };
        if (look)
            look->PlayAttack(blow);
        else
            blow();
    });
    // Say B arrives while the blow at A is running: B stays queued, and A's blow takes it from
    // there when it lands.
    if (attacking) {
        Logs::Log("Wait");
        return;
    }
    RunAttack("Attacking");
}

void HeroAttack::RunAttack(const std::string&) {
    if (!listAttack.empty()) {
        // Both the flag and the removal must come before the call: without an animation the blow
        // lands at once and enters RunAttack again, which would otherwise run the same entry
        // twice.
        attacking = true;
        std::function<void()> next = std::move(listAttack.front());
        listAttack.erase(listAttack.begin());
        next();
        return;
    }
    if (::HeroBase* hero = HeroBase()) {
        // Cleared only after the last queued blow, so chests and gold stay out of reach while
        // enemies are still waiting.
        hero->SetIsHitWithEnemy(false);
        if (::HeroMove* move = hero->HeroMove()) move->SetEnableMove(true);
    }
    engine::Ref<HeroAttack> self(this);
    GetGameObject().GetRuntime().GetScheduler().Delay(
        EndAttackWait,
        [self] {
            HeroAttack* me = self.Get();
            // A new enemy may have come during the 0.8 seconds; his fight then sets its own timer
            // when it is over.
            if (me && me->listAttack.empty() && !me->attacking) me->EndAttack();
        },
        engine::TimeKind::Game, this);
    attacking = false;
}

void HeroAttack::EndAttack() {
    ::HeroBase* hero = HeroBase();
    // Passing false leaves a pick-up animation alone if he has grabbed something meanwhile.
    if (hero && !hero->IsFinishGame())
        if (::HeroAnimation* look = hero->HeroAnimation()) look->PlayIdle(hero->IsEquipWeapon(), false);
    CharacterAttack::EndAttack();
}
