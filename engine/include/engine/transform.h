#pragma once
// Position, rotation and scale of a scene object, local to its parent, and the hierarchy.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace engine {

class GameObject;
namespace physics_detail {
class World;
}

class Transform {
public:
    explicit Transform(GameObject& owner) : owner(&owner) {}

    GameObject& Owner() const { return *owner; }

    Vec3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(Vec3 p) {
        localPosition = p;
        Changed();
    }
    Quat LocalRotation() const { return localRotation; }
    void SetLocalRotation(Quat q) {
        localRotation = q;
        Changed();
    }
    Vec3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }
    Vec3 LocalScale() const { return localScale; }
    void SetLocalScale(Vec3 s) {
        localScale = s;
        Changed();
    }

    Vec3 Position() const;
    void SetPosition(Vec3 p);
    Quat Rotation() const;
    void SetRotation(Quat q);
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
    Vec3 LossyScale() const;

    Vec3 Right() const { return Rotation() * Vec3::Right(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }
    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }

    void Translate(Vec3 delta) { SetPosition(Position() + delta); }

    // Hierarchy.
    Transform* Parent() const { return parent; }
    // Re-parents; with worldPositionStays the object keeps its place on screen.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    const std::vector<Transform*>& Children() const { return children; }
    size_t ChildCount() const { return children.size(); }
    Transform* GetChild(size_t i) const { return i < children.size() ? children[i] : nullptr; }
    Transform* Find(std::string_view path) const;  // "A/B/C" below this one
    Transform* Root();
    bool IsChildOf(const Transform* other) const;  // true for itself too
    int SiblingIndex() const;
    void SetSiblingIndex(int index);

private:
    friend class GameObject;
    friend class TemplateStore;
    friend class Runtime;
    friend class physics_detail::World;
    // The physics world counts its bodies and colliders at or below each transform and hears of
    // a change only where that count is not zero, so a level at rest costs it nothing to follow.
    void Changed() {
        if (physicsBelow != 0 && !physicsHeard) TellPhysics();
    }
    void TellPhysics();  // with the physics world's sync
    void DropChild(const Transform* child);
    GameObject* owner;
    Transform* parent = nullptr;
    std::vector<Transform*> children;
    Vec3 localPosition;
    Quat localRotation;
    Vec3 localScale = Vec3::One();
    uint32_t physicsBelow = 0;
    bool physicsHeard = false;  // already on the world's list for its next sync
};

}  // namespace engine
