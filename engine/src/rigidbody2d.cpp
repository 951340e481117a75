#include "engine/rigidbody2d.h"

#include <algorithm>

#include "physics_internal.h"

namespace engine {

using physics_detail::FromB2;
using physics_detail::ToB2;
using physics_detail::WorldOf;

Rigidbody2D::~Rigidbody2D() {
    // Normally gone with OnDisable; this covers a body destroyed some other way.
    if (state)
        if (auto* w = WorldOf(*this)) w->RemoveBody(*this);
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
    if (a.Loading()) Refresh();
}

void Rigidbody2D::OnEnable() {
    if (auto* w = WorldOf(*this)) w->AddBody(*this);
}

void Rigidbody2D::OnDisable() {
    leaving = true;
    if (auto* w = WorldOf(*this)) w->RemoveBody(*this);
    leaving = false;
}

void Rigidbody2D::Refresh() {
    if (!state) return;
    if (auto* w = WorldOf(*this)) w->RefreshBody(*this);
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
    if (state) state->body->SetGravityScale(scale);
}

float Rigidbody2D::Mass() const {
    if (state && state->body->GetType() == b2_dynamicBody) return state->body->GetMass();
    return mass;
}

void Rigidbody2D::SetMass(float value) {
    mass = std::max(value, 1e-6f);
    useAutoMass = false;
    Refresh();
}

void Rigidbody2D::SetUseAutoMass(bool value) {
    useAutoMass = value;
    Refresh();
}

float Rigidbody2D::Inertia() const {
    return state ? state->body->GetInertia() -
                       state->body->GetMass() * state->body->GetLocalCenter().LengthSquared()
                 : 0.0f;
}

Vec2 Rigidbody2D::WorldCenterOfMass() const {
    return state ? FromB2(state->body->GetWorldCenter()) : GetTransform().Position().XY();
}

Vec2 Rigidbody2D::Velocity() const {
    return state ? FromB2(state->body->GetLinearVelocity()) : velocity;
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    velocity = v;
    if (!state) return;
    if (v.x != 0 || v.y != 0) state->body->SetAwake(true);
    state->body->SetLinearVelocity(ToB2(v));
}

float Rigidbody2D::AngularVelocity() const {
    return state ? state->body->GetAngularVelocity() * kRad2Deg : angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    angularVelocity = degreesPerSecond;
    if (!state) return;
    if (degreesPerSecond != 0) state->body->SetAwake(true);
    state->body->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

Vec2 Rigidbody2D::GetPointVelocity(Vec2 p) const {
    return state ? FromB2(state->body->GetLinearVelocityFromWorldPoint(ToB2(p))) : velocity;
}

void Rigidbody2D::SetDrag(float value) {
    drag = std::max(value, 0.0f);
    if (state) state->body->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float value) {
    angularDrag = std::max(value, 0.0f);
    if (state) state->body->SetAngularDamping(angularDrag);
}

void Rigidbody2D::SetConstraints(int flags) {
    constraints = flags & RigidbodyConstraints2D::FreezeAll;
    Refresh();
}

void Rigidbody2D::SetFreezeRotation(bool value) {
    SetConstraints(value ? constraints | RigidbodyConstraints2D::FreezeRotation
                         : constraints & ~RigidbodyConstraints2D::FreezeRotation);
}

void Rigidbody2D::SetCollisionDetection(CollisionDetectionMode2D mode) {
    collisionDetection = mode;
    if (state) state->body->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

void Rigidbody2D::SetSleepMode(RigidbodySleepMode2D mode) {
    sleepMode = mode;
    if (state) state->body->SetSleepingAllowed(mode != RigidbodySleepMode2D::NeverSleep);
}

bool Rigidbody2D::IsAwake() const {
    return state && state->body->IsAwake();
}

void Rigidbody2D::Sleep() {
    if (state) state->body->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
    if (state) state->body->SetAwake(true);
}

Vec2 Rigidbody2D::Position() const {
    return state ? FromB2(state->body->GetPosition()) : GetTransform().Position().XY();
}

void Rigidbody2D::SetPosition(Vec2 p) {
    if (!state) {
        Vec3 cur = GetTransform().Position();
        GetTransform().SetPosition({p.x, p.y, cur.z});
        return;
    }
    if (auto* w = WorldOf(*this)) w->TeleportBody(*state, ToB2(p), state->body->GetAngle(), true);
}

float Rigidbody2D::Rotation() const {
    return state ? state->body->GetAngle() * kRad2Deg
                 : physics_detail::AngleOf(GetTransform().Rotation()) * kRad2Deg;
}

void Rigidbody2D::SetRotation(float degrees) {
    if (!state) {
        Vec3 e = GetTransform().EulerAngles();
        GetTransform().SetEulerAngles({e.x, e.y, degrees});
        return;
    }
    if (auto* w = WorldOf(*this))
        w->TeleportBody(*state, state->body->GetPosition(), degrees * kDeg2Rad, true);
}

void Rigidbody2D::MovePosition(Vec2 p) {
    if (!state) {
        SetPosition(p);
        return;
    }
    state->moving = true;
    state->moveTarget = ToB2(p);
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!state) {
        SetRotation(degrees);
        return;
    }
    state->rotating = true;
    state->rotateTarget = degrees * kDeg2Rad;
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (!state) return;
    if (mode == ForceMode2D::Impulse)
        state->body->ApplyLinearImpulseToCenter(ToB2(force), true);
    else
        state->body->ApplyForceToCenter(ToB2(force), true);
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 p, ForceMode2D mode) {
    if (!state) return;
    if (mode == ForceMode2D::Impulse)
        state->body->ApplyLinearImpulse(ToB2(force), ToB2(p), true);
    else
        state->body->ApplyForce(ToB2(force), ToB2(p), true);
}

void Rigidbody2D::AddRelativeForce(Vec2 localForce, ForceMode2D mode) {
    if (!state) return;
    AddForce(FromB2(b2Mul(state->body->GetTransform().q, ToB2(localForce))), mode);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!state) return;
    if (mode == ForceMode2D::Impulse)
        state->body->ApplyAngularImpulse(torque, true);
    else
        state->body->ApplyTorque(torque, true);
}

const PhysicsMaterial2D* Rigidbody2D::SharedMaterial() const {
    if (auto* w = WorldOf(*this)) return w->Material(material);
    return material.hasInline ? &material.inlineMaterial : nullptr;
}

void Rigidbody2D::SetSharedMaterial(const PhysicsMaterial2D& m) {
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
    if (state)
        for (auto* cs : state->colliders) out.push_back(cs->collider);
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
