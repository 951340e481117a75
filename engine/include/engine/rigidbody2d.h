#pragma once
// A rigid body: what makes an object and the colliders below it move under physics.
//
// The body lives while the component is enabled on an active object. Settings made while it has
// no body are kept and applied when it gets one. Stored fields (level JSON):
//   bodyType (0 dynamic, 1 kinematic, 2 static), simulated, useAutoMass, mass, drag, angularDrag,
//   gravityScale, collisionDetection (0 discrete, 1 continuous), constraints (RigidbodyConstraints2D
//   bits), sleepMode (0 never sleeps, 1 starts awake, 2 starts asleep), sharedMaterial (asset path)
//   or material (inline {"friction", "bounciness"}).
#include <string>
#include <vector>

#include "engine/collider2d.h"
#include "engine/component.h"
#include "engine/math.h"

namespace engine {

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };
enum class CollisionDetectionMode2D { Discrete = 0, Continuous = 1 };
enum class RigidbodySleepMode2D { NeverSleep = 0, StartAwake = 1, StartAsleep = 2 };

namespace RigidbodyConstraints2D {
inline constexpr int None = 0;
inline constexpr int FreezePositionX = 1;
inline constexpr int FreezePositionY = 2;
inline constexpr int FreezeRotation = 4;
inline constexpr int FreezePosition = FreezePositionX | FreezePositionY;
inline constexpr int FreezeAll = FreezePosition | FreezeRotation;
}  // namespace RigidbodyConstraints2D

class Rigidbody2D : public Component {
    ENGINE_COMPONENT(Rigidbody2D)
public:
    ~Rigidbody2D() override;
    void Fields(Archive& a) override;

    RigidbodyType2D BodyType() const { return bodyType; }
    void SetBodyType(RigidbodyType2D type);
    bool IsKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
    void SetIsKinematic(bool kinematic) {
        SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
    }

    // A body that is not simulated keeps its place and takes no part in contacts or queries.
    bool Simulated() const { return simulated; }
    void SetSimulated(bool value);

    float GravityScale() const { return gravityScale; }
    void SetGravityScale(float scale);

    // With useAutoMass the mass follows the colliders' areas times their densities; otherwise it
    // is the set mass, spread the way the colliders lie. Setting a mass switches useAutoMass off.
    float Mass() const;
    void SetMass(float value);
    bool UseAutoMass() const { return useAutoMass; }
    void SetUseAutoMass(bool value);
    float Inertia() const;  // about the centre of mass
    Vec2 WorldCenterOfMass() const;

    Vec2 Velocity() const;
    void SetVelocity(Vec2 v);
    float AngularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degreesPerSecond);
    Vec2 GetPointVelocity(Vec2 worldPoint) const;

    float Drag() const { return drag; }  // linear
    void SetDrag(float value);
    float AngularDrag() const { return angularDrag; }
    void SetAngularDrag(float value);

    int Constraints() const { return constraints; }
    void SetConstraints(int flags);
    bool FreezeRotation() const { return (constraints & RigidbodyConstraints2D::FreezeRotation) != 0; }
    void SetFreezeRotation(bool value);

    CollisionDetectionMode2D CollisionDetection() const { return collisionDetection; }
    void SetCollisionDetection(CollisionDetectionMode2D mode);
    RigidbodySleepMode2D SleepMode() const { return sleepMode; }
    void SetSleepMode(RigidbodySleepMode2D mode);

    bool IsAwake() const;
    bool IsSleeping() const { return !IsAwake(); }
    void Sleep();
    void WakeUp();

    // The body's own pose. Setting them teleports the body and its transform at once.
    Vec2 Position() const;
    void SetPosition(Vec2 p);
    float Rotation() const;  // degrees
    void SetRotation(float degrees);
    // Moves the body to the point during the next step (pushing what lies in the way), the way a
    // kinematic platform should move.
    void MovePosition(Vec2 p);
    void MoveRotation(float degrees);

    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void AddRelativeForce(Vec2 localForce, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    // The material of colliders that have none of their own; nullptr when none is set.
    const PhysicsMaterial2D* SharedMaterial() const;
    void SetSharedMaterial(const PhysicsMaterial2D& material);
    void SetSharedMaterialPath(std::string assetPath);

    // Enabled colliders whose fixtures ride on this body.
    std::vector<Collider2D*> AttachedColliders() const;
    bool IsTouching(const Collider2D& other) const;
    bool IsTouchingLayers(LayerMask mask = LayerMask{}) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class physics_detail::World;
    void Refresh();  // pushes the stored settings onto the body

    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    bool simulated = true;
    bool useAutoMass = false;
    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    float gravityScale = 1;
    CollisionDetectionMode2D collisionDetection = CollisionDetectionMode2D::Discrete;
    int constraints = RigidbodyConstraints2D::None;
    RigidbodySleepMode2D sleepMode = RigidbodySleepMode2D::StartAwake;
    MaterialSlot material;
    bool leaving = false;  // inside OnDisable: colliders must not take this body again
    // Motion kept while there is no body (and carried over when it is remade).
    Vec2 velocity;
    float angularVelocity = 0;  // degrees per second
    physics_detail::Handle<physics_detail::BodyState> state;
};

}  // namespace engine
