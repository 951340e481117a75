#pragma once
// Joints between bodies. The joint's own body is the Rigidbody2D on its object.
#include "engine/collider2d.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class Rigidbody2D;

// Keeps two anchor points at a distance: a rod, or with maxDistanceOnly a rope that can slacken.
// Without a connected body the far end is the world point connectedAnchor. A joint whose
// connected body has been destroyed holds nothing. Stored fields: connectedBody, anchor,
// connectedAnchor (local to each body's transform), autoConfigureConnectedAnchor,
// autoConfigureDistance, distance, maxDistanceOnly, enableCollision.
class DistanceJoint2D : public Component {
    ENGINE_COMPONENT(DistanceJoint2D)
public:
    ~DistanceJoint2D() override;
    void Fields(Archive& a) override;

    Rigidbody2D* ConnectedBody() const { return connectedBody.Get(); }
    void SetConnectedBody(Rigidbody2D* body);
    Vec2 Anchor() const { return anchor; }
    void SetAnchor(Vec2 value);
    Vec2 ConnectedAnchor() const { return connectedAnchor; }
    void SetConnectedAnchor(Vec2 value);
    bool AutoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor; }
    void SetAutoConfigureConnectedAnchor(bool value);
    // With autoConfigureDistance the distance is measured when the joint is made. Setting a
    // distance switches that off.
    bool AutoConfigureDistance() const { return autoConfigureDistance; }
    void SetAutoConfigureDistance(bool value);
    float Distance() const { return distance; }
    void SetDistance(float value);
    bool MaxDistanceOnly() const { return maxDistanceOnly; }
    void SetMaxDistanceOnly(bool value);
    bool EnableCollision() const { return enableCollision; }
    void SetEnableCollision(bool value);

    Rigidbody2D* AttachedRigidbody() const;
    bool Connected() const;  // the joint is in the solver
    float CurrentLength() const;
    Vec2 WorldAnchor() const;
    Vec2 WorldConnectedAnchor() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class physics_detail::World;
    void Changed();  // remakes the joint with the new settings

    Ref<Rigidbody2D> connectedBody;
    Vec2 anchor;
    Vec2 connectedAnchor;
    bool autoConfigureConnectedAnchor = false;
    bool autoConfigureDistance = true;
    float distance = 1;
    bool maxDistanceOnly = false;
    bool enableCollision = false;
    physics_detail::Handle<physics_detail::JointState> state;
};

}  // namespace engine
