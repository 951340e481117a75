/*
 * Poisons the body behind a collider that enters the trigger, if that body itself carries IPoison.
 * Gas, coins and bugs are turned away by the collider's tag, before the body is looked up.
 */
#include "elements/object_gas_invisible.h"

#include "elements/element_contact.h"
#include "engine/collider2d.h"
#include "objects/interfaces.h"

void ObjectGasInvisible::OnTriggerEnter2D(engine::Collider2D& other) {
    const engine::GameObject& entering = other.GetGameObject();
    if (entering.CompareTag("Gas") || entering.CompareTag("Coin") || entering.CompareTag("Bug")) return;
    engine::GameObject* body = ElementContact::BodyObject(other);
    if (!body) return;
    if (IPoison* poison = body->GetComponent<IPoison>()) poison->OnPoison();
}
