/*
 * Offers gold to whatever takes equipment on contact, and announces the pile's destruction when it
 * burns. The two paths share no state of their own.
 */
#include "objects/object_pile_of_gold.h"

#include "core/event_dispatcher.h"
#include "core/event_key.h"
#include "engine/physics.h"
#include "engine/random.h"
#include "engine/rigidbody2d.h"
#include "engine/runtime.h"

void ObjectPileOfGold::Fields(engine::Archive& a) {
    ObjectInGame::Fields(a);
    a.Field("particle", particle);
}

void ObjectPileOfGold::Start() {
    // Only every other pile sparkles, so a level full of gold does not glitter all over.
    if (auto* p = particle.Get()) p->SetActive(GetGameObject().GetRuntime().Rng().Range(0, 10) < 5);
}

void ObjectPileOfGold::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.rigidbody || !collision.gameObject) return;
    // The tag is read from the rigid body's object, which may differ from the object that was
    // struck. Stones stop here, before the search through parents could find a taker for them.
    if (collision.rigidbody->GetGameObject().CompareTag("Stone")) return;
    // The pile stays active here, so a later contact calls EquipGold again.
    if (auto* taker = FindContact<IEquipable>(*collision.gameObject)) taker->EquipGold();
}

void ObjectPileOfGold::OnBurn() {
    Morvo::EventDispatcher::Instance()->Dispatch(
        EventKey::EffectToObject{Condition::Coin, Interactive::Destroy});
    GetGameObject().SetActive(false);
}
