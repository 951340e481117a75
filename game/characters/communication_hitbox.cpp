/*
 * Reports a meeting to this character's own hit box, passing it the other's.
 */
#include "characters/communication_hitbox.h"

#include "characters/character_base.h"
#include "characters/character_hitbox.h"
#include "engine/game_object.h"

void CommunicationHitbox::Fields(engine::Archive& a) {
    a.Field("characterHitbox", characterHitbox);
    a.Field("baseC", baseC);
}

void CommunicationHitbox::OnTriggerEnter2D(engine::Collider2D& other) {
    CharacterBase* own = baseC.Get();
    // Only this side's death is checked; a dead character that is met is still passed on to
    // Communicate.
    if (!own || own->IsDead()) return;
    auto* theirs = other.GetGameObject().GetComponent<CommunicationHitbox>();
    if (!theirs) return;
    ::CharacterHitbox* mine = characterHitbox.Get();
    ::CharacterHitbox* met = theirs->GetHitbox();
    if (mine && met) mine->Communicate(met);
}
