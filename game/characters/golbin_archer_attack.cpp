/*
 * Runs the archer's cycle of looking and shooting. Updating searches in the Detect state; a target
 * switches it to Attack, which starts the draw and schedules the return to Detect. The arrow
 * itself is released by the animation's attack event, not by that timer. Initialize has to run
 * first, since it fetches the body the other steps rely on.
 */
#include "characters/golbin_archer_attack.h"

#include "characters/golbin_archer_animation.h"
#include "characters/golbin_archer_base.h"
#include "characters/golbinarcher_bullet.h"
#include "core/pool_manager.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/scheduler.h"

void GolbinArcherAttack::Fields(engine::Archive& a) {
    CharacterAttack::Fields(a);
    a.Field("eventAttack", eventAttack);
    a.Field("pointSpawm", pointSpawm);
    a.Field("bulletPrefab", bulletPrefab);
}

GolbinArcherBase* GolbinArcherAttack::Archer() {
    return golbinArcherBase.Get();
}

void GolbinArcherAttack::Initialize() {
    CharacterAttack::Initialize();
    golbinArcherBase = GetComponent<GolbinArcherBase>();
    SetStatusDetect();
}

void GolbinArcherAttack::SetStatusDetect() {
    status = Status::Detect;
    if (GolbinArcherBase* archer = Archer())
        if (GolbinArcherAnimation* look = archer->CharacterAnimation()) look->PlayIdle();
}

void GolbinArcherAttack::Updating() {
    // No search runs during a draw, so a second shot cannot start before the first one's delay is
    // over.
    if (status != Status::Detect) return;
    GolbinArcherBase* archer = Archer();
    if (!archer) return;
    archer->FindTarget(false, true);
    if (archer->Target()) SetStatusAttack();
}

void GolbinArcherAttack::SetStatusAttack() {
    GolbinArcherBase* archer = Archer();
    if (!archer) return;
    status = Status::Attack;
    if (engine::GameObject* aim = archer->Target()) {
        // With the target at 3 and the archer at 5 the difference is -2, so it looks left; a
        // difference of 0 looks right.
        if (aim->GetTransform().Position().x - archer->GetTransform().Position().x < 0)
            archer->LookLeft();
        else
            archer->LookRight();
    }
    engine::Ref<GolbinArcherAttack> self(this);
    if (GolbinArcherAnimation* look = archer->CharacterAnimation())
        look->PlayAttack([self] {
            if (GolbinArcherAttack* me = self.Get()) me->OnCreateBullet();
        });
    GetGameObject().GetRuntime().GetScheduler().Delay(
        GolbinArcherAnimation::AttackLength,
        [self] {
            GolbinArcherAttack* me = self.Get();
            GolbinArcherBase* shooter = me ? me->Archer() : nullptr;
            // A dead archer stays out of Detect, which keeps the idle animation from replacing the
            // death one and ends the shooting.
            if (shooter && !shooter->IsDead()) me->SetStatusDetect();
        },
        engine::TimeKind::Game, this);
}

void GolbinArcherAttack::OnCreateBullet() {
    GolbinArcherBase* archer = Archer();
    engine::GameObject* prefab = bulletPrefab.Get();
    PoolManager* pool = PoolManager::Instance();
    if (!archer || !prefab || !pool) return;
    const engine::Vec3 from =
        pointSpawm ? pointSpawm->GetTransform().Position() : archer->GetTransform().Position();
    // Which way is settled now: an arrow loosed at someone who just died still flies.
    float facing = archer->GetTransform().Right().x;
    // Measured again at release, because the target may have crossed over during the draw. Only
    // the sign matters: -3 gives a level shot to the left, whatever the difference in height.
    if (engine::GameObject* aim = archer->Target())
        facing = aim->GetTransform().Position().x - archer->GetTransform().Position().x;
    const engine::Vec2 direction = facing < 0 ? engine::Vec2{-1, 0} : engine::Vec2{1, 0};
    // Under the level, so arrows in flight go with it.
    engine::Transform* level = archer->GetTransform().Root();
    // An archer without a parent is its own root; as the arrow's parent it would drag the arrow
    // along, so the arrow gets none.
    if (level == &archer->GetTransform()) level = nullptr;
    // The spawn point is expressed in the parent's space: under an unrotated, unscaled level at x
    // 10, a world x of 12 becomes 2.
    const engine::Vec3 local = level ? level->InverseTransformPoint(from) : from;
    engine::GameObject* arrow = pool->Spawn(prefab, level, local);
    if (!arrow) return;
    if (auto* bullet = arrow->GetComponent<GolbinarcherBullet>()) bullet->Initialized(direction);
}
