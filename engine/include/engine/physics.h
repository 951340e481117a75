#pragma once
// Rigid-body physics. The world steps inside the fixed step of the frame loop.

namespace engine {

class PhysicsWorld {
public:
    virtual ~PhysicsWorld() = default;
    virtual void Step(float dt) = 0;
};

}  // namespace engine
