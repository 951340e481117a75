#pragma once
// A character's trigger area for meeting other characters. When two areas touch, each side
// tells its own hit box whom it met; the two sides decide independently.
#include "engine/collider2d.h"
#include "engine/component.h"
#include "engine/object.h"

class CharacterBase;
class CharacterHitbox;

class CommunicationHitbox : public engine::Component {
    ENGINE_COMPONENT(CommunicationHitbox)
public:
    void Fields(engine::Archive& a) override;

    ::CharacterHitbox* GetHitbox() const { return characterHitbox.Get(); }
    CharacterBase* BaseC() const { return baseC.Get(); }

protected:
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    engine::Ref<::CharacterHitbox> characterHitbox;
    engine::Ref<CharacterBase> baseC;
};
