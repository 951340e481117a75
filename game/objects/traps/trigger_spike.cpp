#include "objects/traps/trigger_spike.h"

#include "objects/traps/spike.h"

void TriggerSpike::Fields(engine::Archive& a) {
    a.Field("spike", spike);
    a.Field("boxCollider", boxCollider);
    a.Field("anim", anim);
    a.Field("spritePressed", spritePressed);
}

void TriggerSpike::Start() {
    if (!boxCollider) boxCollider = GetComponent<engine::BoxCollider2D>();
    // The spike hangs where the level put it until the switch lets it go.
    if (Spike* s = spike.Get()) s->SetGravityScale(0);
}

void TriggerSpike::Fire() {
    // Two things arriving in the same step both report; the switch has one use.
    if (fired) return;
    fired = true;
    DisableCollision2D();
    if (Spike* s = spike.Get()) s->SetDefaultGravityScale();
    animState = AnimTrigger;
    if (engine::SpriteRenderer* plate = anim.Get(); plate && !spritePressed.empty())
        plate->sprite = spritePressed;
}

void TriggerSpike::EnableCollision2D() {
    if (auto* box = boxCollider.Get()) box->SetEnabled(true);
}

void TriggerSpike::DisableCollision2D() {
    if (auto* box = boxCollider.Get()) box->SetEnabled(false);
}
