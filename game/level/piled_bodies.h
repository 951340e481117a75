#pragma once
// Moving bodies placed inside each other. The solver pushes such a pile apart over many steps,
// and with continuous collision on every step re-solves each pair's impacts: 200 rocks placed on
// one point took eleven seconds for their first game second. A level may start a few bodies
// overlapping (a rock resting in a cup it sinks into a little), never a pile.
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

struct PiledBodies {
    engine::GameObject* body;  // the one that overlaps the most others
    std::string what;
};

// At most this many pairs of moving bodies may start overlapping by half or more.
inline constexpr int kMaxPiledPairs = 8;
// More moving bodies than this in one level is refused whatever their places.
inline constexpr size_t kMaxMovingBodies = 5000;

// `all` is the root and everything below it. Nothing when the level's bodies are placed apart.
std::optional<PiledBodies> FindPiledBodies(engine::GameObject& root,
                                           const std::vector<engine::GameObject*>& all);
