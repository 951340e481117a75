/*
 * Keeps the settings of a distance joint and mirrors them into the physics world. Enabling adds
 * the joint there and disabling removes it, while each setter stores its value and asks for a
 * rebuild through Changed. The geometry queries read the live Box2D joint when there is one and
 * otherwise work from the transforms and the stored anchors.
 */
#include "engine/joint2d.h"

#include "physics_internal.h"

namespace engine {

using physics_detail::FromB2;
using physics_detail::WorldOf;

namespace {
// The Box2D joint behind a joint's handle; null while it holds nothing.
b2DistanceJoint* LiveJoint(const DistanceJoint2D& j, physics_detail::JointHandle h) {
    if (!h) return nullptr;
    physics_detail::World* w = WorldOf(j);
    physics_detail::JointState* js = w ? w->Joint(h) : nullptr;
    return js ? js->b2joint : nullptr;
}
}  // namespace

DistanceJoint2D::~DistanceJoint2D() {
    // The handle alone is not enough: the world may be gone or no longer know it, and then there
    // is nothing to remove.
    if (state)
        if (auto* w = WorldOf(*this); w && w->Joint(state)) w->RemoveJoint(*this);
}

void DistanceJoint2D::Fields(Archive& a) {
    a.Field("connectedBody", connectedBody);
    a.Field("anchor", anchor);
    a.Field("connectedAnchor", connectedAnchor);
    a.Field("autoConfigureConnectedAnchor", autoConfigureConnectedAnchor);
    a.Field("autoConfigureDistance", autoConfigureDistance);
    a.Field("distance", distance);
    a.Field("maxDistanceOnly", maxDistanceOnly);
    a.Field("enableCollision", enableCollision);
    // Loading writes the fields directly, past the setters, so a live joint must be rebuilt from
    // them. Saving changes nothing.
    if (a.Loading()) Changed();
}

void DistanceJoint2D::OnEnable() {
    if (auto* w = WorldOf(*this)) w->AddJoint(*this);
}

void DistanceJoint2D::OnDisable() {
    if (auto* w = WorldOf(*this)) w->RemoveJoint(*this);
}

void DistanceJoint2D::Changed() {
    // Without a handle the new values simply stay in the fields until OnEnable hands the component
    // to the world.
    if (!state) return;
    if (auto* w = WorldOf(*this)) w->RebuildJoint(*this);
}

void DistanceJoint2D::SetConnectedBody(Rigidbody2D* body) {
    connectedBody = body;
    Changed();
}

void DistanceJoint2D::SetAnchor(Vec2 value) {
    anchor = value;
    Changed();
}

void DistanceJoint2D::SetConnectedAnchor(Vec2 value) {
    connectedAnchor = value;
    // A hand-set anchor ends automatic configuration, which stays off until it is switched on
    // again.
    autoConfigureConnectedAnchor = false;
    Changed();
}

void DistanceJoint2D::SetAutoConfigureConnectedAnchor(bool value) {
    autoConfigureConnectedAnchor = value;
    Changed();
}

void DistanceJoint2D::SetAutoConfigureDistance(bool value) {
    autoConfigureDistance = value;
    Changed();
}

void DistanceJoint2D::SetDistance(float value) {
    // A negative length is stored as 0, so -2 becomes 0. As with the anchor, an explicit value
    // turns the automatic one off.
    distance = value < 0 ? 0 : value;
    autoConfigureDistance = false;
    Changed();
}

void DistanceJoint2D::SetMaxDistanceOnly(bool value) {
    maxDistanceOnly = value;
    Changed();
}

void DistanceJoint2D::SetEnableCollision(bool value) {
    enableCollision = value;
    Changed();
}

Rigidbody2D* DistanceJoint2D::AttachedRigidbody() const {
    return GetComponent<Rigidbody2D>();
}

bool DistanceJoint2D::Connected() const {
    return LiveJoint(*this, state) != nullptr;
}

float DistanceJoint2D::CurrentLength() const {
    if (b2DistanceJoint* j = LiveJoint(*this, state)) return j->GetCurrentLength();
    // Both anchors fall back to the transforms, so a disabled joint still has a length.
    return Vec2::Distance(WorldAnchor(), WorldConnectedAnchor());
}

Vec2 DistanceJoint2D::WorldAnchor() const {
    if (b2DistanceJoint* j = LiveJoint(*this, state)) return FromB2(j->GetAnchorA());
    // The anchor is local to this object; the z of the transformed point is dropped.
    return GetTransform().TransformPoint(anchor).XY();
}

Vec2 DistanceJoint2D::WorldConnectedAnchor() const {
    if (b2DistanceJoint* j = LiveJoint(*this, state)) return FromB2(j->GetAnchorB());
    if (Rigidbody2D* other = connectedBody.Get())
        return other->GetTransform().TransformPoint(connectedAnchor).XY();
    // With no connected body the anchor is taken as a world position already.
    return connectedAnchor;
}

}  // namespace engine
