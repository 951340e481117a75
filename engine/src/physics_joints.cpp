// Joints: a DistanceJoint2D becomes a Box2D distance joint whenever both its bodies are there.
#include <algorithm>

#include "engine/log.h"
#include "physics_internal.h"

namespace engine::physics_detail {

void World::AddJoint(DistanceJoint2D& j) {
    if (Joint(j.state)) return;
    const JointHandle h = joints.Make();
    JointState& js = *Joint(h);
    js.self = h;
    js.joint = &j;
    j.state = h;
    MakeJoint(js);
    if (!js.b2joint) Loosen(js);
}

void World::RemoveJoint(DistanceJoint2D& j) {
    JointState* js = Joint(j.state);
    j.state = {};
    if (!js) return;
    DropJoint(*js);
    joints.Drop(js->self);
}

void World::RebuildJoint(DistanceJoint2D& j) {
    JointState* js = Joint(j.state);
    if (!js) return;
    DropJoint(*js);
    MakeJoint(*js);
    if (!js->b2joint) Loosen(*js);
}

void World::DropJoint(JointState& js) {
    if (!js.b2joint) return;
    b2Joint* joint = js.b2joint;
    js.b2joint = nullptr;
    b2Body* a = joint->GetBodyA();
    b2Body* b = joint->GetBodyB();
    b2w.DestroyJoint(joint);
    // Box2D wakes both ends: whatever hung there falls now.
    for (b2Body* end : {a, b})
        if (BodyState* s = BodyOf(end)) Wake(*s);
}

void World::MakeJoint(JointState& js) {
    if (js.b2joint) return;
    DistanceJoint2D& j = *js.joint;
    Rigidbody2D* own = j.GetComponent<Rigidbody2D>();
    if (!own) {
        if (!js.warned)
            Log::Warning("[Physics] DistanceJoint2D on " + j.Name() + " needs a Rigidbody2D on its object");
        js.warned = true;
        return;
    }
    BodyState* a = Body(own->state);
    if (!a) return;
    Rigidbody2D* other = j.connectedBody.Get();
    // A connected body that has been destroyed leaves the joint holding nothing.
    if (j.connectedBody.Id() && !other) return;
    BodyState* b = other ? Body(other->state) : nullptr;
    if (other && !b) return;
    if (a == b) return;

    Vec2 worldA = j.GetTransform().TransformPoint(j.anchor).XY();
    if (j.autoConfigureConnectedAnchor)
        j.connectedAnchor = other ? other->GetTransform().InverseTransformPoint(worldA).XY() : worldA;
    Vec2 worldB = other ? other->GetTransform().TransformPoint(j.connectedAnchor).XY() : j.connectedAnchor;
    if (j.autoConfigureDistance) j.distance = Vec2::Distance(worldA, worldB);

    // Anchors are placed against the transforms, which the bodies will match by the next step.
    auto local = [&](const BodyState* s, Vec2 w) {
        if (!s) return ToB2(w);
        b2Vec2 p;
        float ang;
        ReadFrame(*s, p, ang);
        return b2MulT(b2Rot(ang), ToB2(w) - p);
    };
    b2DistanceJointDef def;
    def.bodyA = a->body;
    def.bodyB = b ? b->body : ground;
    def.localAnchorA = local(a, worldA);
    def.localAnchorB = local(b, worldB);
    def.length = std::max(j.distance, b2_linearSlop);
    def.maxLength = def.length;
    def.minLength = j.maxDistanceOnly ? 0.0f : def.length;
    def.stiffness = 0;
    def.damping = 0;
    def.collideConnected = j.enableCollision;
    def.userData.pointer = Pack(js.self);
    js.b2joint = static_cast<b2DistanceJoint*>(b2w.CreateJoint(&def));
    Wake(*a);
    if (b) Wake(*b);
}

void World::SayGoodbye(b2Joint* joint) {
    // A body went and took the joint with it; the component makes a new one when it can. Box2D
    // wakes the far end once this call returns, so it goes on the active list now.
    if (JointState* js = Joint(Unpack<JointState>(joint->GetUserData().pointer))) {
        js->b2joint = nullptr;
        Loosen(*js);
    }
    for (b2Body* end : {joint->GetBodyA(), joint->GetBodyB()})
        if (BodyState* s = BodyOf(end)) List(*s);
}

}  // namespace engine::physics_detail
