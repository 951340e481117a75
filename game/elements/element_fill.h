#pragma once
// A pool of an element as a level lays it out: a box (or a polygon) filled with the element's
// particles on a hexagonal lattice, from the bottom up, when the level starts. The particles come
// from the pool and live under this object; it is their spawner and counts the ones still on.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

class ElementFill : public engine::Component {
    ENGINE_COMPONENT(ElementFill)
public:
    // Beyond this a level would not keep its frame rate on a phone.
    static constexpr int MaxParticles = 4000;

    void Fields(engine::Archive& a) override;

    // Where the particles go, in this object's own units, from the bottom row up; at most
    // MaxParticles (and at most `count` when it is set).
    std::vector<engine::Vec2> Places() const;
    // The area inside the shape, in its own units.
    float Area() const;
    // The rest distance used: `spacing`, or the one that fits `count` into the shape.
    float Spacing() const;

    int LiveCount() const { return liveCount; }
    void ParticleOff();

    engine::Ref<engine::GameObject> element;  // the particle's template
    engine::Vec2 size{1, 1};                  // the box, centred on the object
    std::vector<engine::Vec2> points;         // a polygon instead, when it has three or more
    float spacing = 0;                        // between neighbours; 0: worked out from count
    int count = 0;                            // particles; 0: as many as the spacing fits

protected:
    void Start() override;

private:
    bool Inside(engine::Vec2 p) const;
    std::vector<engine::Vec2> PlacesAt(float spacing) const;
    int liveCount = 0;
    bool filled = false;
};
