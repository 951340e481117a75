#pragma once
// Colliders: the shapes of an object for contacts, triggers, queries and pointer presses.
//
// A collider rides on the nearest enabled Rigidbody2D found on its object or up the hierarchy;
// without one it gets a static body of its own. Its shape follows its transform (scale and
// mirroring included) relative to that body. The object's layer decides what it collides with.
// Stored fields shared by all colliders: isTrigger, offset, density, sharedMaterial (asset path)
// or material (inline {"friction", "bounciness"}). Each kind adds its own below.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/layers.h"
#include "engine/math.h"

namespace engine {

class Rigidbody2D;
namespace physics_detail {
struct BodyState;
struct ColliderState;
struct JointState;
class World;

// Names a state in one of the world's slot arrays: the slot and how many times it had been used
// before. Once the state goes, the handle reads as none, even after the slot has a new occupant.
template <class T>
struct Handle {
    uint32_t index = 0;  // 0 names nothing
    uint32_t generation = 0;
    constexpr bool operator==(const Handle&) const = default;
    constexpr explicit operator bool() const { return index != 0; }
};
}  // namespace physics_detail

struct PhysicsMaterial2D {
    float friction = 0.4f;
    float bounciness = 0;
    void Fields(Archive& a) {
        a.Field("friction", friction);
        a.Field("bounciness", bounciness);
    }
    bool operator==(const PhysicsMaterial2D&) const = default;
};

// Where a collider or body takes its material from: a shared asset, its own values, or nothing.
struct MaterialSlot {
    std::string path;  // "PhysicsMaterials/Sticky" → assets/PhysicsMaterials/Sticky.json
    PhysicsMaterial2D inlineMaterial;
    bool hasInline = false;
    void Fields(Archive& a);  // "sharedMaterial" and "material"
};

// One convex piece or circle or chain of a collider, in the collider's own (scaled) space.
struct ShapePart {
    enum class Kind { Circle, Polygon, Chain };
    Kind kind = Kind::Polygon;
    std::vector<Vec2> points;  // polygon corners (≤ 8, convex) or chain points
    Vec2 center;               // circle
    float radius = 0;          // circle
};

class Collider2D : public Component {
public:
    ~Collider2D() override;
    void Fields(Archive& a) override;

    bool IsTrigger() const { return isTrigger; }
    void SetIsTrigger(bool value);
    Vec2 Offset() const { return offset; }
    void SetOffset(Vec2 value);
    float Density() const { return density; }
    void SetDensity(float value);

    // nullptr when neither this collider nor its body names a material.
    const PhysicsMaterial2D* SharedMaterial() const;
    void SetSharedMaterial(const PhysicsMaterial2D& material);
    void SetSharedMaterialPath(std::string assetPath);
    float Friction() const;  // as used by the solver (material or the default)
    float Bounciness() const;

    // The body this collider rides on; nullptr when it has none (or is not in the world).
    Rigidbody2D* AttachedRigidbody() const;
    // World-space bounds of the fixtures; empty (size 0 at the transform) when not in the world.
    Rect Bounds() const;
    bool OverlapPoint(Vec2 worldPoint) const;
    bool IsTouching(const Collider2D& other) const;
    bool IsTouchingLayers(LayerMask mask = LayerMask{}) const;
    // True while the collider has fixtures in the solver.
    bool InWorld() const;

    // The shape in the collider's space with scale applied (scale.x, scale.y ≥ 0). Kinds write
    // this; the world maps it onto the body.
    virtual void BuildShape(Vec2 scale, std::vector<ShapePart>& out) const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Call after changing a field that changes the shape.
    void ShapeChanged();

private:
    friend class physics_detail::World;
    friend class Rigidbody2D;
    bool isTrigger = false;
    Vec2 offset;
    float density = 1;
    MaterialSlot material;
    physics_detail::Handle<physics_detail::ColliderState> state;
};

class BoxCollider2D : public Collider2D {
    ENGINE_COMPONENT(BoxCollider2D)
public:
    void Fields(Archive& a) override;  // size
    Vec2 Size() const { return size; }
    void SetSize(Vec2 value);
    void BuildShape(Vec2 scale, std::vector<ShapePart>& out) const override;

private:
    Vec2 size{1, 1};
};

class CircleCollider2D : public Collider2D {
    ENGINE_COMPONENT(CircleCollider2D)
public:
    void Fields(Archive& a) override;  // radius
    float Radius() const { return radius; }
    void SetRadius(float value);
    void BuildShape(Vec2 scale, std::vector<ShapePart>& out) const override;

private:
    float radius = 0.5f;
};

enum class CapsuleDirection2D { Vertical = 0, Horizontal = 1 };

// A box with a half circle at each end, along its direction.
class CapsuleCollider2D : public Collider2D {
    ENGINE_COMPONENT(CapsuleCollider2D)
public:
    void Fields(Archive& a) override;  // size, direction (0 vertical, 1 horizontal)
    Vec2 Size() const { return size; }
    void SetSize(Vec2 value);
    CapsuleDirection2D Direction() const { return direction; }
    void SetDirection(CapsuleDirection2D value);
    void BuildShape(Vec2 scale, std::vector<ShapePart>& out) const override;

private:
    Vec2 size{0.5f, 1};
    CapsuleDirection2D direction = CapsuleDirection2D::Vertical;
};

// Any simple polygon: convex ones of up to 8 corners are one piece, others are split.
class PolygonCollider2D : public Collider2D {
    ENGINE_COMPONENT(PolygonCollider2D)
public:
    void Fields(Archive& a) override;  // points
    const std::vector<Vec2>& Points() const { return points; }
    void SetPoints(std::vector<Vec2> value);
    void BuildShape(Vec2 scale, std::vector<ShapePart>& out) const override;

private:
    std::vector<Vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

// An open line of segments (ground outlines); it has no inside.
class EdgeCollider2D : public Collider2D {
    ENGINE_COMPONENT(EdgeCollider2D)
public:
    void Fields(Archive& a) override;  // points
    const std::vector<Vec2>& Points() const { return points; }
    void SetPoints(std::vector<Vec2> value);
    void BuildShape(Vec2 scale, std::vector<ShapePart>& out) const override;

private:
    std::vector<Vec2> points{{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace engine
