#pragma once
// What a level's moving bodies must be for the physics solver to take them as placed.
//
// Piles: the solver pushes bodies placed inside each other apart over many steps, and with
// continuous collision on (rocks have it) re-solves every pair's impacts on each: 200 rocks placed
// on one point took eleven seconds for their first game second. A level may start a few bodies
// overlapping (a rock sunk a little into a cup), never a pile.
//
// Spin: Box2D finds a body's inertia about its centre of mass by taking the colliders' inertia
// about the body's origin and subtracting the mass times the centre's distance squared, in floats.
// A small collider far from its body leaves nothing after the subtraction, and Box2D aborts on the
// zero. Such a body is refused with the advice to put the body where its colliders are.
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

struct BodyFault {
    engine::GameObject* body;
    std::string what;
};

// At most this many pairs of moving bodies may start overlapping by half or more.
inline constexpr int kMaxPiledPairs = 8;
// More moving bodies than this in one level is refused whatever their places.
inline constexpr size_t kMaxMovingBodies = 5000;

// `all` is the root and everything below it, depth first. The piles of the level (one fault at
// most, on the body that overlaps the most others), then each body that cannot spin.
std::vector<BodyFault> CheckLevelBodies(engine::GameObject& root,
                                        const std::vector<engine::GameObject*>& all);
