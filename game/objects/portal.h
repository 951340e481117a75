#pragma once
// A pair of portal mouths. A character or sword that walks into one shrinks away, waits unseen
// and grows back at the other mouth. The mouths are the first two colliders below the portal
// and ride on the portal's own body, so their contacts come here. Each mouth's picture is a child
// of it that spins (violet for the first mouth, orange for the second).
#include <string>
#include <vector>

#include "engine/collider2d.h"
#include "engine/component.h"
#include "engine/rigidbody2d.h"

class Portal : public engine::Component {
    ENGINE_COMPONENT(Portal)
public:
    void Fields(engine::Archive& a) override;

    // What the level editor's reset does too: the tags, an empty list and the two mouths.
    void Reset();

    engine::Collider2D* Portal1() const { return portal1.Get(); }
    engine::Collider2D* Portal2() const { return portal2.Get(); }
    const std::vector<std::string>& TagTarget() const { return tagTarget; }
    // Bodies that have just come through and are not taken again yet.
    bool JustChanged(const engine::Rigidbody2D* body) const;
    size_t JustChangedCount() const;

    float timeScaleIn = 2;
    float timeScaleOut = 2;
    float timeWait = 1;

protected:
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

private:
    void Carry(engine::Rigidbody2D& body);

    engine::Ref<engine::Collider2D> portal1, portal2;
    std::vector<engine::Ref<engine::Rigidbody2D>> objectJustChange;
    std::vector<std::string> tagTarget;
};
