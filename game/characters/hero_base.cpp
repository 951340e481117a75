/*
 * Holds the hero's state and decides which events may still change it. Move and immunity events
 * start or stop his walk; weapons, chests, gold, rescues and deaths come in as direct calls. The
 * flags isDead, preFinish and isFinishGame act as gates: once he has died or reached a goal, later
 * calls mostly return at the top. Goals and death are reported through the event dispatcher, and
 * EndGame later shows the win or the loss.
 */
#include "characters/hero_base.h"

#include "characters/hero_animation.h"
#include "characters/hero_attack.h"
#include "characters/hero_hitbox.h"
#include "characters/hero_move.h"
#include "core/event_dispatcher.h"
#include "engine/layers.h"
#include "engine/rigidbody2d.h"
#include "engine/runtime.h"
#include "engine/scheduler.h"
#include "engine/tween.h"
#include "objects/chest.h"
#include "objects/weapon.h"
#include "services/sound_manager.h"

void HeroBase::Fields(engine::Archive& a) {
    CharacterBase::Fields(a);
    a.Field("isEquipWeapon", isEquipWeapon);
}

::HeroAttack* HeroBase::HeroAttack() {
    if (!heroAttack) heroAttack = GetComponent<::HeroAttack>();
    return heroAttack.Get();
}

::HeroMove* HeroBase::HeroMove() {
    if (!heroMove) heroMove = GetComponent<::HeroMove>();
    return heroMove.Get();
}

::HeroHitbox* HeroBase::HeroHitbox() {
    if (!heroHitbox) heroHitbox = GetComponent<::HeroHitbox>();
    return heroHitbox.Get();
}

::HeroAnimation* HeroBase::HeroAnimation() {
    if (!heroAnimation) heroAnimation = GetComponent<::HeroAnimation>();
    return heroAnimation.Get();
}

void HeroBase::Start() {
    auto* events = Morvo::EventDispatcher::Instance();
    events->AddListener<EventKey::MovePlayer>(this, &HeroBase::StartMove);
    events->AddListener<EventKey::ImmuneActive>(this, &HeroBase::ImmuneMove);
    // Remembered so that OnDestroy removes the listeners just when Start has added them.
    subscribed = true;
    // He lies where he fell: his body stays on the ground with everything else.
    layerDead = engine::LayerFromName("Default");
    if (isEquipWeapon) InitHaveSword();
}

void HeroBase::OnDestroy() {
    // The dispatcher may be gone before the hero at shutdown, so its existence is checked before
    // Instance() is called.
    if (subscribed && Morvo::EventDispatcher::Exists()) {
        auto* events = Morvo::EventDispatcher::Instance();
        events->RemoveListener<EventKey::MovePlayer>(this, &HeroBase::StartMove);
        events->RemoveListener<EventKey::ImmuneActive>(this, &HeroBase::ImmuneMove);
    }
    subscribed = false;
    // Jump ties its tween to this game object, so a jump under way ends here.
    GetGameObject().GetRuntime().GetTweens().Kill(&GetGameObject());
}

void HeroBase::StartMove(const EventKey::MovePlayer& moveData) {
    // DirectionMove 0 means no jump down, 1 a jump down to the left, and 2 or more one to the
    // right.
    directionJumpDown = moveData.DirectionMove != 0;
    jumpDownMoveLeft = moveData.DirectionMove < 2;
    if (::HeroMove* move = HeroMove()) move->StartMove();
}

void HeroBase::ImmuneMove() {
    immuneActive = true;
    if (::HeroMove* move = HeroMove()) move->StopMoveFollowCondition();
}

void HeroBase::InitHaveSword() {
    isEquipWeapon = true;
    // These points belong to a hero who starts armed; EquipWeapon adds none itself.
    AddPriority(StartingSwordPoints);
    if (::HeroAnimation* look = HeroAnimation()) look->PlayIdle(true, false);
}

void HeroBase::AddPriority(int point) {
    if (::HeroAttack* attack = HeroAttack()) attack->AddPriority(point);
}

void HeroBase::StopMover() {
    if (::HeroMove* move = HeroMove()) move->StopMove();
}

void HeroBase::EquipWeapon(Weapon* weapon) {
    if (isDead || preFinish || isFinishGame) return;
    if (weapon) weapon->GetGameObject().SetActive(false);
    isEquipWeapon = true;
    StopMover();
    // He drops whatever he was heading for.
    target.Reset();
    ::HeroAnimation* look = HeroAnimation();
    // No follow-up is passed, because the timer below brings him back to idle after PickUpTime
    // instead of after the animation's length.
    if (look) look->PlayPickUp(nullptr);
    engine::Ref<HeroBase> self(this);
    GetGameObject().GetRuntime().GetScheduler().Delay(
        PickUpTime,
        [self] {
            HeroBase* hero = self.Get();
            if (!hero || hero->isDead) return;
            ::HeroAttack* attack = hero->HeroAttack();
            // An enemy may have reached him during the pick-up, and idle must not cut off the
            // swing.
            if (attack && attack->IsAttacking()) return;
            // The second true is needed: the kind on show is still PickUp, and PlayIdle would
            // refuse otherwise.
            if (::HeroAnimation* anim = hero->HeroAnimation()) anim->PlayIdle(true, true);
        },
        engine::TimeKind::Game, this);
}

void HeroBase::EquipChest(Chest* chest) {
    // The same test as in Finishing, made earlier so that a chest he may not take stays shut.
    if (isHitWithEnemy || isDead || preFinish) return;
    if (chest) chest->OpenChest();
    OpenChest();
}

// The common gate for chest and princess. The first goal reached sets preFinish, which makes any
// later goal return false and also keeps Die and DieMagma from having an effect. Callers report
// the goal only on true, so it is not announced twice.
bool HeroBase::Finishing() {
    if (isHitWithEnemy || isDead || preFinish) return false;
    preFinish = true;
    StopMover();
    if (::HeroAnimation* look = HeroAnimation()) look->PlayRescure(isEquipWeapon);
    return true;
}

void HeroBase::Report(Condition type, Interactive what) {
    Morvo::EventDispatcher::Instance()->Dispatch(EventKey::EffectToObject{type, what});
}

void HeroBase::OpenChest() {
    if (Finishing()) Report(Condition::Chest, Interactive::Rescure);
}

void HeroBase::Rescure() {
    if (Finishing()) Report(Condition::Princess, Interactive::Rescure);
}

void HeroBase::EquipGold() {
    // Not while anyone is coming for him: the gold waits until the fight is over.
    if (isFinishGame || isDead || isHitWithEnemy || whoTarget || preFinish) return;
    // Set directly and not through Finishing, which would play the rescue animation in place of
    // the gold pick-up.
    preFinish = true;
    if (::HeroAnimation* look = HeroAnimation()) {
        engine::Ref<HeroBase> self(this);
        look->PlayPickUpGold([self] {
            if (HeroBase* hero = self.Get())
                if (::HeroAnimation* anim = hero->HeroAnimation()) anim->PlayIdle(hero->isEquipWeapon, true);
        });
    }
    Report(Condition::Coin, Interactive::Rescure);
}

void HeroBase::Die() {
    // Having reached a goal protects him: with preFinish set, a late arrow or trap no longer kills
    // him.
    if (isDead || preFinish || isFinishGame) return;
    GameOver();
    if (::HeroAnimation* look = HeroAnimation()) look->PlayDead();
}

void HeroBase::DieMagma() {
    if (isDead || preFinish || isFinishGame) return;
    GameOver();
    if (::HeroAnimation* look = HeroAnimation()) look->PlayDeadMagma();
}

void HeroBase::GameOver() {
    // Set before the report goes out, so a listener that strikes him again finds him already dead.
    isDead = true;
    StopMover();
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayAudioClip(AudioClipDefine::PrinceDie, PlaySoundType::Override);
    Report(Condition::Hero, Interactive::Destroy);
}

void HeroBase::EndGame(const EventKey::EndGame& result) {
    // preFinish is not tested here, since a hero who has just reached his goal still has to
    // receive the result. A dead hero keeps his death animation and plays no losing one.
    if (isFinishGame || isDead) return;
    isFinishGame = true;
    RemoveCollider();
    engine::Ref<HeroBase> self(this);
    // Copied out because the event is passed by reference and may be gone when the timer runs.
    const bool won = result.isWin;
    GetGameObject().GetRuntime().GetScheduler().Delay(
        EndGameDelay,
        [self, won] {
            HeroBase* hero = self.Get();
            if (!hero) return;
            // Celebrating, he neither slides off nor topples over.
            if (engine::Rigidbody2D* body = hero->GetComponent<engine::Rigidbody2D>())
                body->SetConstraints(body->Constraints() | engine::RigidbodyConstraints2D::FreezePositionX |
                                     engine::RigidbodyConstraints2D::FreezeRotation);
            if (won)
                hero->Win();
            else
                hero->Lose();
        },
        engine::TimeKind::Game, this);
}

void HeroBase::Win() {
    if (::HeroAnimation* look = HeroAnimation()) look->PlayWin(isEquipWeapon);
}

void HeroBase::Lose() {
    if (::HeroAnimation* look = HeroAnimation()) look->PlayLose();
}

// Called when a pursuer dies, as in the goblin's Die. During a fight isHitWithEnemy stays set,
// since more enemies may be queued; RunAttack clears it once the queue is empty.
void HeroBase::ResetTarget() {
    whoTarget.Reset();
    ::HeroAttack* attack = HeroAttack();
    if (!attack || !attack->IsAttacking()) isHitWithEnemy = false;
}

// Makes one hop, then schedules the next after JumpPause, and goes on like this as long as the
// hero exists.
void HeroBase::Jump() {
    engine::GameObject& self = GetGameObject();
    engine::Tweens& tweens = self.GetRuntime().GetTweens();
    // Taken anew for each hop, so he lands at the height he started from even if he has been moved
    // in between.
    const float baseY = GetTransform().Position().y;
    engine::Ref<HeroBase> me(this);
    // Up and back down along one arc that ends where it began.
    tweens
        .Float([] { return 0.0f; },
               [me, baseY](float t) {
                   if (HeroBase* hero = me.Get()) {
                       // Read at each step so that sideways movement during the hop is kept; only
                       // y is replaced.
                       engine::Vec3 p = hero->GetTransform().Position();
                       // The factor 4t(1 - t) is 0 at t = 0, 0.75 at 0.25, 1 at 0.5 and 0 again at
                       // 1, so JumpHeight is the exact top. OutQuad makes t run fast at first: the
                       // top comes after about 29% of JumpTime, and the way down takes longer.
                       p.y = baseY + JumpHeight * 4 * t * (1 - t);
                       hero->GetTransform().SetPosition(p);
                   }
               },
               1, JumpTime)
        .SetDelay(JumpDelay)
        .SetEase(engine::Ease::OutQuad)
        .SetTarget(&self)
        .OnComplete([me] {
            if (HeroBase* hero = me.Get())
                hero->GetGameObject().GetRuntime().GetScheduler().Delay(
                    JumpPause,
                    [me] {
                        // The hero may have been destroyed during the pause, which ends the chain.
                        if (HeroBase* again = me.Get()) again->Jump();
                    },
                    engine::TimeKind::Game, hero);
        });
}
