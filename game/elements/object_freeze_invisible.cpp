/*
 * Freezes the body behind a collider that enters the trigger, if that body itself carries IFreeze,
 * and then shows the ice at the frost's own position rather than the victim's. Colliders tagged
 * Freeze are passed over.
 */
#include "elements/object_freeze_invisible.h"

#include "elements/element_contact.h"
#include "engine/collider2d.h"
#include "engine/runtime.h"
#include "objects/interfaces.h"

void ObjectFreezeInvisible::Fields(engine::Archive& a) {
    ObjectInGame::Fields(a);
    a.Field("frozenPc", frozenPc);
}

void ObjectFreezeInvisible::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.GetGameObject().CompareTag("Freeze")) return;
    engine::GameObject* body = ElementContact::BodyObject(other);
    if (!body) return;
    IFreeze* freeze = body->GetComponent<IFreeze>();
    if (!freeze) return;
    freeze->OnFreeze();
    ElementContact::ShowEffect(GetGameObject().GetRuntime(), frozenPc.Get(), GetTransform().Position(), 1,
                               BurstSeconds);
}
