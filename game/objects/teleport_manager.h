#pragma once
// The parent of a teleporter pair: sends whatever can be teleported from one end to the other.
#include "engine/collider2d.h"
#include "objects/object_in_game.h"
#include "objects/teleport.h"

class TeleportManager : public ObjectInGame {
    ENGINE_COMPONENT(TeleportManager)
public:
    void Fields(engine::Archive& a) override;

    // Objects without ITeleport pass through unaffected.
    void TelePort(Teleport* startPos, engine::Collider2D* objectTele);

    Teleport* TeleportA() const { return teleportA.Get(); }
    Teleport* TeleportB() const { return teleportB.Get(); }
    engine::Collider2D* TeleportTarget() const { return teleportTarget.Get(); }

    // Nothing switches a teleporter's collision; a caller that tries is told so.
    void EnableCollision2D() override;
    void DisableCollision2D() override;

protected:
    void Awake() override;

private:
    engine::Ref<Teleport> teleportA, teleportB;
    engine::Ref<engine::Collider2D> teleportTarget;
};
