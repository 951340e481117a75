#pragma once
// What every element reaction needs: the body a struck collider moves with (a rigid body's or a
// particle's), a stone where an element turned solid, the magma's hiss, a short-lived effect.
#include "engine/math.h"

namespace engine {
class Collider2D;
class Component;
class ParticleBody2D;
class GameObject;
class Runtime;
}  // namespace engine

namespace ElementContact {

// The object of the body the collider moves with; nullptr for a collider with no body.
engine::GameObject* BodyObject(const engine::Collider2D& collider);
bool HasBody(const engine::Collider2D& collider);

// How fast this component's object was moving into the contacts it hears about now.
engine::Vec2 ImpactVelocity(const engine::Component& self);

// A stone where `at` turned solid: a little above it and to either side (uniform ±0.05 across,
// 0.1 up), under the root of the level it is in, at the given scale. From the pool when
// `pooled`, else a copy of its own.
engine::GameObject* PlaceStone(engine::Component& at, engine::GameObject* stone, float scale, bool pooled);

// The particle a particle's trigger area (`area`) goes with: its `parent` when one is set, else
// the nearest particle body at or above it.
engine::ParticleBody2D* ParticleOf(const engine::Component& area, engine::GameObject* parent);

// The particle `area` goes with turned to stone: a stone placed from the pool where it is, and the
// particle back in its pool `seconds` of real time later (the stone's own fall takes that long).
void HardenAndRecycle(engine::Component& area, engine::GameObject* parent, engine::GameObject* stone,
                      float stoneScale, float seconds);

// How many copies of one effect may be out at once; more are not shown.
inline constexpr int kMaxEffectsShown = 48;

// An effect from the pool at a point, taken back after `seconds` of game time; nothing when
// kMaxEffectsShown of it are out already.
void ShowEffect(engine::Runtime& runtime, engine::GameObject* effect, engine::Vec3 at, float scale,
                float seconds);

void PlayMagmaSound();

}  // namespace ElementContact
