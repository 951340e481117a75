#pragma once
// One end of a teleporter pair. Whatever enters an active end is handed to the manager above it,
// which sends it to the other end; that end stays quiet until the newcomer has left it, and shows
// its dim picture meanwhile.
#include <string>

#include "engine/collider2d.h"
#include "engine/component.h"

class Teleport : public engine::Component {
    ENGINE_COMPONENT(Teleport)
public:
    void Fields(engine::Archive& a) override;

    bool IsActiveTele() const { return isActiveTele; }
    void SetIsActiveTele(bool value);
    engine::Collider2D* Target() const { return target.Get(); }
    void SetTarget(engine::Collider2D* value) { target = value; }

    std::string spriteActive = "Sprites/Objects/Teleporter";
    std::string spriteIdle = "Sprites/Objects/TeleporterIdle";

protected:
    void Start() override { ShowState(); }
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

private:
    void ShowState();

    engine::Ref<engine::Collider2D> target;
    bool isActiveTele = true;
};
