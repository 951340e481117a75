/*
 * Launches the arrow with one fixed velocity and handles what it touches. A solid contact switches
 * the arrow off, while OnCollision hands it back to the pool.
 */
#include "characters/golbinarcher_bullet.h"

#include "core/pool_manager.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "objects/object_in_game.h"

void GolbinarcherBullet::Fields(engine::Archive& a) {
    a.Field("ignoreDeltaTime", ignoreDeltaTime);
    a.Field("speedMove", speedMove);
    a.Field("rb2D", rb2D);
}

void GolbinarcherBullet::Initialized(engine::Vec2 direct) {
    GetTransform().SetLocalScale(direct.x < 0 ? engine::Vec3{-1, 1, 1} : engine::Vec3{1, 1, 1});
    const float f = ignoreDeltaTime ? 1 : GetGameObject().GetRuntime().GetTime().deltaTime;
    if (engine::Rigidbody2D* body = rb2D.Get()) body->SetVelocity(direct * speedMove * f);
}

void GolbinarcherBullet::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::Rigidbody2D* body = other.AttachedRigidbody();
    // Tested before the solid check, so even a solid coin collider does not stop the arrow.
    if (body && body->CompareTag("Coin")) return;
    if (!other.IsTrigger()) GetGameObject().SetActive(false);
    // Plain ground without a rigid body ends the flight but is not asked for IHit.
    if (!body) return;
    if (IHit* hit = FindContact<IHit>(other.GetGameObject())) hit->OnHit();
}

void GolbinarcherBullet::OnCollision() {
    if (PoolManager* pool = PoolManager::Instance()) pool->Recycle(&GetGameObject());
}
