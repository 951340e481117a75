#pragma once
// A rock: hits what it falls or rolls onto, only touches what it rests on.
#include <limits>
#include <string>
#include <vector>

#include "engine/math.h"
#include "objects/object_in_game.h"

class Rock : public ObjectInGame {
    ENGINE_COMPONENT(Rock)
public:
    void Fields(engine::Archive& a) override;

    // Below this the rock counts as still: the smallest positive float.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    // A struck body falling faster than this is taken to be falling with the rock, not struck.
    static constexpr float FallingFastSpeed = -1.5f;

    // The pictures a rock may wear; one is picked for it when it starts, so a heap of rocks is
    // not a row of twins. Empty keeps the picture its sprite renderer names.
    std::vector<std::string> variants;
    // Which of them a rock starting at that world point wears.
    size_t VariantAt(engine::Vec2 where) const;

protected:
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    // The rock's velocity as the step began: contacts are judged by the motion before impact,
    // not by what the solver left after it.
    engine::Vec2 velocityBeforeStep;
};
