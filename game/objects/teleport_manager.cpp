/*
 * Settles the two ends at Awake, then carries travellers between them when an end calls TelePort.
 * A crossing needs both an ITeleport for the arriving object and an exit; lacking either, the ends
 * keep their state.
 */
#include "objects/teleport_manager.h"

#include "core/logs.h"
#include "engine/game_object.h"
#include "objects/interfaces.h"

void TeleportManager::Fields(engine::Archive& a) {
    ObjectInGame::Fields(a);
    a.Field("teleportA", teleportA);
    a.Field("teleportB", teleportB);
}

void TeleportManager::Awake() {
    // A pair laid out without its ends named uses the first two ends below it.
    if (teleportA && teleportB) return;
    auto ends = GetGameObject().GetComponentsInChildren<Teleport>(true);
    if (!teleportA && ends.size() > 0) teleportA = ends[0];
    // If A was named and is the second end found, B takes the first instead of the same one.
    if (!teleportB && ends.size() > 1) teleportB = ends[ends[1] == teleportA.Get() ? 0 : 1];
}

void TeleportManager::TelePort(Teleport* startPos, engine::Collider2D* objectTele) {
    teleportTarget = objectTele;
    if (!objectTele) return;
    ITeleport* traveller = FindContact<ITeleport>(objectTele->GetGameObject());
    Teleport* exit = startPos == teleportA.Get() ? teleportB.Get() : teleportA.Get();
    if (!traveller || !exit) return;
    // The exit is quieted and given its target before the move; otherwise the arrival there could
    // send the traveller straight back.
    exit->SetIsActiveTele(false);
    exit->SetTarget(objectTele);
    traveller->OnTeleport(exit->GetTransform().Position());
}

void TeleportManager::EnableCollision2D() {
    Logs::LogError("TeleportManager.EnableCollision2D is not implemented");
}

void TeleportManager::DisableCollision2D() {
    Logs::LogError("TeleportManager.DisableCollision2D is not implemented");
}
