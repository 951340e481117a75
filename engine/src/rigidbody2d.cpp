/*
 * Lets game code steer a Box2D body through a component. The component keeps its own settings,
 * while the physics world holds the live body behind a handle that LiveBody looks up afresh for
 * each use. Setters of plain settings store the value first, so it lasts while there is no body,
 * then change the body directly or go through Refresh. Getters of motion and place ask the body
 * and fall back to the stored value or the transform. Angles are degrees here and radians in
 * Box2D.
 */
#include "engine/rigidbody2d.h"

#include <algorithm>

#include "physics_internal.h"

namespace engine {

using physics_detail::BodyState;
using physics_detail::FromB2;
using physics_detail::ToB2;
using physics_detail::World;
using physics_detail::WorldOf;

namespace {
// The world and the body behind a rigidbody's handle; both null when it has no body.
struct Live {
    World* world = nullptr;
    BodyState* state = nullptr;
    explicit operator bool() const { return state != nullptr; }
    // The arrow reaches the Box2D body and must not be used on an empty Live; the dot reaches the
    // world and the state.
    b2Body* operator->() const { return state->body; }
};
// A null handle returns before the world is looked up, and a handle that finds no body gives the
// same empty Live, so callers need a single test.
Live LiveBody(const Rigidbody2D& rb, physics_detail::BodyHandle h) {
    if (!h) return {};
    World* w = WorldOf(rb);
    BodyState* b = w ? w->Body(h) : nullptr;
    return b ? Live{w, b} : Live{};
}
}  // namespace

Rigidbody2D::~Rigidbody2D() {
    // Normally gone with OnDisable; this covers a body destroyed some other way.
    if (Live b = LiveBody(*this, state)) b.world->RemoveBody(*this);
}

void Rigidbody2D::Fields(Archive& a) {
    a.Field("bodyType", bodyType);
    a.Field("simulated", simulated);
    a.Field("useAutoMass", useAutoMass);
    a.Field("mass", mass);
    a.Field("drag", drag);
    a.Field("angularDrag", angularDrag);
    a.Field("gravityScale", gravityScale);
    a.Field("collisionDetection", collisionDetection);
    a.Field("constraints", constraints);
    a.Field("sleepMode", sleepMode);
    material.Fields(a);
    // Loading can change settings under a live body, which must then be brought in line; without a
    // body this does nothing.
    if (a.Loading()) Refresh();
}

void Rigidbody2D::OnEnable() {
    if (auto* w = WorldOf(*this)) w->AddBody(*this);
}

void Rigidbody2D::OnDisable() {
    // The flag is up exactly while RemoveBody runs, so code reached from there can tell that the
    // body is on its way out.
    leaving = true;
    if (auto* w = WorldOf(*this)) w->RemoveBody(*this);
    leaving = false;
}

void Rigidbody2D::Refresh() {
    if (Live b = LiveBody(*this, state)) b.world->RefreshBody(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == bodyType) return;
    bodyType = type;
    Refresh();
}

void Rigidbody2D::SetSimulated(bool value) {
    simulated = value;
    Refresh();
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale = scale;
    if (Live b = LiveBody(*this, state)) b->SetGravityScale(scale);
}

float Rigidbody2D::Mass() const {
    // Box2D gives static and kinematic bodies a mass of zero, so for those the stored mass is
    // returned instead.
    if (Live b = LiveBody(*this, state); b && b->GetType() == b2_dynamicBody) return b->GetMass();
    return mass;
}

void Rigidbody2D::SetMass(float value) {
    // Mass stays above zero: SetMass(0) stores 0.000001. Setting it by hand also turns automatic
    // mass off.
    mass = std::max(value, 1e-6f);
    useAutoMass = false;
    Refresh();
}

void Rigidbody2D::SetUseAutoMass(bool value) {
    useAutoMass = value;
    Refresh();
}

float Rigidbody2D::Inertia() const {
    Live b = LiveBody(*this, state);
    // Box2D reports inertia about the body's origin; taking off mass times squared distance moves
    // it to the centre of mass. With 5 about the origin, mass 2 and a centre 1 unit away, the
    // result is 5 - 2 * 1 = 3.
    return b ? b->GetInertia() - b->GetMass() * b->GetLocalCenter().LengthSquared() : 0.0f;
}

Vec2 Rigidbody2D::WorldCenterOfMass() const {
    Live b = LiveBody(*this, state);
    return b ? FromB2(b->GetWorldCenter()) : GetTransform().Position().XY();
}

Vec2 Rigidbody2D::Velocity() const {
    Live b = LiveBody(*this, state);
    return b ? FromB2(b->GetLinearVelocity()) : velocity;
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    // Stored even without a body, where Velocity returns it.
    velocity = v;
    Live b = LiveBody(*this, state);
    if (!b) return;
    // Setting a zero velocity leaves a sleeping body asleep.
    if (v.x != 0 || v.y != 0) b->SetAwake(true);
    b->SetLinearVelocity(ToB2(v));
    b.world->Track(*b.state);
}

float Rigidbody2D::AngularVelocity() const {
    Live b = LiveBody(*this, state);
    return b ? b->GetAngularVelocity() * kRad2Deg : angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    angularVelocity = degreesPerSecond;
    Live b = LiveBody(*this, state);
    if (!b) return;
    if (degreesPerSecond != 0) b->SetAwake(true);
    b->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
    b.world->Track(*b.state);
}

Vec2 Rigidbody2D::GetPointVelocity(Vec2 p) const {
    Live b = LiveBody(*this, state);
    // Without a body there is no spin to add, so every point gets the stored linear velocity.
    return b ? FromB2(b->GetLinearVelocityFromWorldPoint(ToB2(p))) : velocity;
}

void Rigidbody2D::SetDrag(float value) {
    // A negative drag would speed the body up, so it becomes 0.
    drag = std::max(value, 0.0f);
    if (Live b = LiveBody(*this, state)) b->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float value) {
    angularDrag = std::max(value, 0.0f);
    if (Live b = LiveBody(*this, state)) b->SetAngularDamping(angularDrag);
}

void Rigidbody2D::SetConstraints(int flags) {
    // Bits outside FreezeAll are dropped before they are stored.
    constraints = flags & RigidbodyConstraints2D::FreezeAll;
    Refresh();
}

void Rigidbody2D::SetFreezeRotation(bool value) {
    // Only the rotation flag changes; the other constraints stay as they were.
    SetConstraints(value ? constraints | RigidbodyConstraints2D::FreezeRotation
                         : constraints & ~RigidbodyConstraints2D::FreezeRotation);
}

void Rigidbody2D::SetCollisionDetection(CollisionDetectionMode2D mode) {
    collisionDetection = mode;
    // A Box2D bullet is also checked for tunnelling through other moving bodies, at a higher cost.
    if (Live b = LiveBody(*this, state)) b->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

void Rigidbody2D::SetSleepMode(RigidbodySleepMode2D mode) {
    sleepMode = mode;
    if (Live b = LiveBody(*this, state)) {
        b->SetSleepingAllowed(mode != RigidbodySleepMode2D::NeverSleep);  // wakes it when never sleeping
        b.world->Track(*b.state);
    }
}

bool Rigidbody2D::IsAwake() const {
    Live b = LiveBody(*this, state);
    // A rigidbody without a body counts as not awake.
    return b && b->IsAwake();
}

void Rigidbody2D::Sleep() {
    if (Live b = LiveBody(*this, state)) b->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
    if (Live b = LiveBody(*this, state)) b.world->Wake(*b.state);
}

Vec2 Rigidbody2D::Position() const {
    Live b = LiveBody(*this, state);
    return b ? FromB2(b->GetPosition()) : GetTransform().Position().XY();
}

void Rigidbody2D::SetPosition(Vec2 p) {
    Live b = LiveBody(*this, state);
    if (!b) {
        // Only x and y belong to physics, so the transform's z is kept.
        Vec3 cur = GetTransform().Position();
        GetTransform().SetPosition({p.x, p.y, cur.z});
        return;
    }
    b.world->TeleportBody(*b.state, ToB2(p), b->GetAngle(), true);
}

float Rigidbody2D::Rotation() const {
    Live b = LiveBody(*this, state);
    return b ? b->GetAngle() * kRad2Deg : physics_detail::AngleOf(GetTransform().Rotation()) * kRad2Deg;
}

void Rigidbody2D::SetRotation(float degrees) {
    Live b = LiveBody(*this, state);
    if (!b) {
        // The turn is about z alone; the other two angles are carried over.
        Vec3 e = GetTransform().EulerAngles();
        GetTransform().SetEulerAngles({e.x, e.y, degrees});
        return;
    }
    b.world->TeleportBody(*b.state, b->GetPosition(), degrees * kDeg2Rad, true);
}

void Rigidbody2D::MovePosition(Vec2 p) {
    Live b = LiveBody(*this, state);
    if (!b) {
        SetPosition(p);
        return;
    }
    // Only the target is noted here, so a second call before the step replaces the first. Without
    // a body the move above happens at once.
    b.state->moving = true;
    b.state->moveTarget = ToB2(p);
    b.world->List(*b.state);  // woken just before the step that moves it
}

void Rigidbody2D::MoveRotation(float degrees) {
    Live b = LiveBody(*this, state);
    if (!b) {
        SetRotation(degrees);
        return;
    }
    // Kept apart from the position target, so both can be pending for the same step.
    b.state->rotating = true;
    b.state->rotateTarget = degrees * kDeg2Rad;
    b.world->List(*b.state);
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    Live b = LiveBody(*this, state);
    // Without a body the force is dropped, not saved for later.
    if (!b) return;
    // An impulse changes velocity at once, while a force builds it up over the step: an impulse of
    // 6 on a mass of 2 adds 3 units per second, and a force of 6 needs a whole second for that.
    if (mode == ForceMode2D::Impulse)
        b->ApplyLinearImpulseToCenter(ToB2(force), true);
    else
        b->ApplyForceToCenter(ToB2(force), true);
    b.world->Track(*b.state);
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 p, ForceMode2D mode) {
    Live b = LiveBody(*this, state);
    if (!b) return;
    // The point is in world units; a push that does not pass through the centre of mass also spins
    // the body.
    if (mode == ForceMode2D::Impulse)
        b->ApplyLinearImpulse(ToB2(force), ToB2(p), true);
    else
        b->ApplyForce(ToB2(force), ToB2(p), true);
    b.world->Track(*b.state);
}

void Rigidbody2D::AddRelativeForce(Vec2 localForce, ForceMode2D mode) {
    Live b = LiveBody(*this, state);
    if (!b) return;
    // Only the body's rotation is applied, not its position: on a body turned by 90 degrees, (1,
    // 0) becomes (0, 1). AddForce then does the tracking.
    AddForce(FromB2(b2Mul(b->GetTransform().q, ToB2(localForce))), mode);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    Live b = LiveBody(*this, state);
    if (!b) return;
    if (mode == ForceMode2D::Impulse)
        b->ApplyAngularImpulse(torque, true);
    else
        b->ApplyTorque(torque, true);
    b.world->Track(*b.state);
}

const PhysicsMaterial2D* Rigidbody2D::SharedMaterial() const {
    if (auto* w = WorldOf(*this)) return w->Material(material);
    // Without a world a material named by path gives null; only an inline one can be returned.
    return material.hasInline ? &material.inlineMaterial : nullptr;
}

void Rigidbody2D::SetSharedMaterial(const PhysicsMaterial2D& m) {
    // The path and the inline material exclude each other, so setting one switches the other off.
    material.path.clear();
    material.inlineMaterial = m;
    material.hasInline = true;
    for (Collider2D* c : AttachedColliders()) c->ShapeChanged();
}

void Rigidbody2D::SetSharedMaterialPath(std::string path) {
    material.path = std::move(path);
    material.hasInline = false;
    for (Collider2D* c : AttachedColliders()) c->ShapeChanged();
}

std::vector<Collider2D*> Rigidbody2D::AttachedColliders() const {
    std::vector<Collider2D*> out;
    if (Live b = LiveBody(*this, state))
        for (physics_detail::ColliderHandle h : b.state->colliders)
            if (auto* cs = b.world->Collider(h)) out.push_back(cs->collider);
    return out;
}

bool Rigidbody2D::IsTouching(const Collider2D& other) const {
    for (Collider2D* c : AttachedColliders())
        if (c->IsTouching(other)) return true;
    return false;
}

bool Rigidbody2D::IsTouchingLayers(LayerMask mask) const {
    for (Collider2D* c : AttachedColliders())
        if (c->IsTouchingLayers(mask)) return true;
    return false;
}

}  // namespace engine
