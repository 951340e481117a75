#pragma once
// The pressure switch of a door: whatever touches or hits it (a character, a falling object, a
// drop of liquid) sets the door moving. It fires once.
#include <string>

#include "engine/collider2d.h"
#include "engine/component.h"
#include "engine/drawable.h"
#include "objects/door.h"
#include "objects/interfaces.h"

class TriggerDoor : public engine::Component,
                    public engine::Drawable,
                    public ICollision,
                    public IHit,
                    public ICollision2D {
    ENGINE_COMPONENT(TriggerDoor)
public:
    void Fields(engine::Archive& a) override;

    void OnCollision() override;
    void OnHit() override;
    void EnableCollision2D() override;
    void DisableCollision2D() override;

    // The animation state on show: empty while armed, "AnimTrigger" once fired.
    const std::string& CurrentAnimation() const { return animState; }
    bool Armed() const;

    void Draw(engine::Renderer& r) override;

protected:
    void Start() override;

private:
    void Fire();

    engine::Ref<Door> door;
    engine::Ref<engine::BoxCollider2D> boxCollider;
    std::string animState;
    double firedAt = 0;
};
