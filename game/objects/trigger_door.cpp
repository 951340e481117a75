/*
 * Turns the first touch or hit on a switch into a moving door. Start holds the door's gravity at
 * 0, settles the pair number and hands it to the gem, the glow and the door. OnCollision and OnHit
 * both lead to Fire, which moves the door and shows the plate pressed. Whether it may fire again
 * rests on two things together: animState and the box's enabled flag.
 */
#include "objects/trigger_door.h"

#include <algorithm>
#include <vector>

#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/sprite_renderer.h"
#include "objects/link_glow.h"
#include "objects/link_look.h"

void TriggerDoor::Fields(engine::Archive& a) {
    a.Field("door", door);
    a.Field("boxCollider", boxCollider);
    a.Field("gem", gem);
    a.Field("glow", glow);
    a.Field("link", link);
    a.Field("spritePressed", spritePressed);
}

void TriggerDoor::Start() {
    if (!boxCollider) boxCollider = GetComponent<engine::BoxCollider2D>();
    // The door hangs where the level put it until the switch moves it.
    if (auto* d = door.Get()) d->SetGravityScale(0);
    if (link < 0) link = PairInLevel();
    ShowLink();
}

// Numbers the doors by their first appearance among the switches under the same root. Switches
// leading to doors A, B, A, C get 0, 1, 0, 2. A switch without a door gets the count of doors
// found before it.
int TriggerDoor::PairInLevel() const {
    std::vector<const Door*> doors;
    for (TriggerDoor* s : GetTransform().Root()->Owner().GetComponentsInChildren<TriggerDoor>(true)) {
        const Door* d = s->door.Get();
        // A switch with no door is no pair; switches sharing a door share its colour.
        if (d && std::find(doors.begin(), doors.end(), d) == doors.end()) doors.push_back(d);
        // Later switches cannot change the number, since this one's door is already in the list.
        if (s == this) break;
    }
    const Door* mine = door.Get();
    if (!mine) return static_cast<int>(doors.size());
    return static_cast<int>(std::find(doors.begin(), doors.end(), mine) - doors.begin());
}

void TriggerDoor::ShowLink() {
    const LinkLook& look = LinkLookOf(link);
    if (engine::GameObject* g = gem.Get())
        if (auto* sr = g->GetComponent<engine::SpriteRenderer>()) sr->sprite = std::string(look.gem);
    if (engine::GameObject* g = glow.Get())
        if (auto* halo = g->GetComponent<LinkGlow>()) halo->SetTint(look.glow);
    if (auto* d = door.Get()) d->SetLink(link);
}

bool TriggerDoor::Armed() const {
    auto* box = boxCollider.Get();
    return !box || box->Enabled();
}

void TriggerDoor::OnCollision() {
    Fire();
}
void TriggerDoor::OnHit() {
    Fire();
}

// Refuses only when it has fired before and its box is off, so calling EnableCollision2D after a
// firing lets it fire again.
void TriggerDoor::Fire() {
    // Two things striking in the same step both report; only the first one counts.
    if (!animState.empty() && !Armed()) return;
    DisableCollision2D();
    if (auto* d = door.Get()) {
        d->ActiveDoor();
        d->FlareLink();
    }
    animState = "AnimTrigger";
    if (auto* plate = GetComponent<engine::SpriteRenderer>()) plate->sprite = spritePressed;
    if (engine::GameObject* g = glow.Get())
        if (auto* halo = g->GetComponent<LinkGlow>()) halo->Flare();
}

void TriggerDoor::EnableCollision2D() {
    if (auto* box = boxCollider.Get()) box->SetEnabled(true);
}

void TriggerDoor::DisableCollision2D() {
    if (auto* box = boxCollider.Get()) box->SetEnabled(false);
}
