/*
 * Keeps 2D colliders in step with the physics world and describes their geometry to it. OnEnable
 * adds a collider and OnDisable removes it; in between, setters store the new value and have the
 * world rebuild the live collider. Each kind's BuildShape turns its fields into scaled polygon,
 * circle or chain parts. Geometric queries read the Box2D fixtures behind the state handle, so a
 * collider outside the world answers false or gives an empty box.
 */
#include "engine/collider2d.h"

#include <algorithm>
#include <cmath>

#include "physics_internal.h"

namespace engine {

using physics_detail::ColliderState;
using physics_detail::ToB2;
using physics_detail::World;
using physics_detail::WorldOf;

namespace {
// The world and the state behind a collider's handle; both null when it is not in the world.
struct Live {
    World* world = nullptr;
    ColliderState* state = nullptr;
    explicit operator bool() const { return state != nullptr; }
};
// The handle is looked up afresh on each call, so no pointer into the world is kept between calls.
// A missing handle, world or state gives the same empty Live, and callers need just one test.
Live LiveCollider(const Collider2D& c, physics_detail::ColliderHandle h) {
    if (!h) return {};
    World* w = WorldOf(c);
    ColliderState* cs = w ? w->Collider(h) : nullptr;
    return cs ? Live{w, cs} : Live{};
}
}  // namespace

// Loading without a "material" key leaves the inline material as it was. Saving leaves the key out
// when there is no inline material, so that its absence can be told from a material with default
// values.
void MaterialSlot::Fields(Archive& a) {
    a.Field("sharedMaterial", path);
    if (a.Loading()) {
        if (a.Has("material")) {
            a.Field("material", inlineMaterial);
            hasInline = true;
        }
    } else if (hasInline) {
        a.Field("material", inlineMaterial);
    }
}

// ---- the shared part ------------------------------------------------------------------------

Collider2D::~Collider2D() {
    // If the handle still resolves at destruction, the collider leaves the world here; otherwise
    // there is nothing to undo.
    if (Live l = LiveCollider(*this, state)) l.world->RemoveCollider(*this);
}

void Collider2D::Fields(Archive& a) {
    a.Field("isTrigger", isTrigger);
    a.Field("offset", offset);
    a.Field("density", density);
    material.Fields(a);
}

void Collider2D::OnEnable() {
    if (auto* w = WorldOf(*this)) w->AddCollider(*this);
}

void Collider2D::OnDisable() {
    if (auto* w = WorldOf(*this)) w->RemoveCollider(*this);
}

// Does nothing while the collider is out of the world, so setters and loading may call it at any
// time, even before OnEnable.
void Collider2D::ShapeChanged() {
    if (Live l = LiveCollider(*this, state)) l.world->RebuildCollider(*this);
}

void Collider2D::SetIsTrigger(bool value) {
    // An unchanged value returns early and saves a rebuild; the other setters rebuild even then.
    if (value == isTrigger) return;
    isTrigger = value;
    if (Live l = LiveCollider(*this, state)) l.world->RebuildCollider(*this, true);
}

void Collider2D::SetOffset(Vec2 value) {
    offset = value;
    ShapeChanged();
}

void Collider2D::SetDensity(float value) {
    // Negative input is stored as 0, since Box2D accepts only non-negative densities.
    density = std::max(value, 0.0f);
    ShapeChanged();
}

// Looks for the collider's own material first, then its attached body's, then that of a body found
// through GetComponentInParent. The last step serves a collider that is not live and so has no
// attached body. Without a world a path cannot be resolved, which leaves only the inline material.
const PhysicsMaterial2D* Collider2D::SharedMaterial() const {
    auto* w = WorldOf(*this);
    if (!w) return material.hasInline ? &material.inlineMaterial : nullptr;
    if (const PhysicsMaterial2D* m = w->Material(material)) return m;
    // Colliders without a material of their own take their body's.
    if (Rigidbody2D* rb = AttachedRigidbody()) return rb->SharedMaterial();
    if (Rigidbody2D* rb = GetGameObject().GetComponentInParent<Rigidbody2D>()) return rb->SharedMaterial();
    return nullptr;
}

void Collider2D::SetSharedMaterial(const PhysicsMaterial2D& m) {
    // Dropping the path leaves the inline material as the only source. SetSharedMaterialPath does
    // the reverse by clearing hasInline.
    material.path.clear();
    material.inlineMaterial = m;
    material.hasInline = true;
    ShapeChanged();
}

void Collider2D::SetSharedMaterialPath(std::string assetPath) {
    material.path = std::move(assetPath);
    material.hasInline = false;
    ShapeChanged();
}

float Collider2D::Friction() const {
    const PhysicsMaterial2D* m = SharedMaterial();
    // When no material is found, a default-constructed one supplies the value, so the defaults
    // live in one place.
    return m ? m->friction : PhysicsMaterial2D{}.friction;
}

float Collider2D::Bounciness() const {
    const PhysicsMaterial2D* m = SharedMaterial();
    return m ? m->bounciness : PhysicsMaterial2D{}.bounciness;
}

// Null when the collider is not in the world, and also when its body's state carries no rigidbody.
Rigidbody2D* Collider2D::AttachedRigidbody() const {
    Live l = LiveCollider(*this, state);
    const physics_detail::BodyState* b = l ? l.world->BodyOf(*l.state) : nullptr;
    return b ? b->rigidbody : nullptr;
}

bool Collider2D::InWorld() const {
    Live l = LiveCollider(*this, state);
    // A live state may hold no fixtures, so having a state is not enough.
    return l && !l.state->fixtures.empty();
}

Rect Collider2D::Bounds() const {
    Live l = LiveCollider(*this, state);
    // Without fixtures there is no shape to measure, so the result is a box of zero size at the
    // object's position.
    if (!l || l.state->fixtures.empty()) {
        Vec3 p = GetTransform().Position();
        return {p.x, p.y, 0, 0};
    }
    const std::vector<b2Fixture*>& fixtures = l.state->fixtures;
    b2AABB box;
    // The box starts inside out, lower at the maximum and upper at the minimum, so the first
    // Combine takes over the part's box whole.
    box.lowerBound.Set(b2_maxFloat, b2_maxFloat);
    box.upperBound.Set(-b2_maxFloat, -b2_maxFloat);
    for (b2Fixture* f : fixtures)
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2AABB part;
            f->GetShape()->ComputeAABB(&part, f->GetBody()->GetTransform(), i);
            box.Combine(part);
        }
    // Box2D pads polygons with a thin skin; the bounds are the shape as drawn.
    float skin = 0;
    if (fixtures.front()->GetShape()->GetType() == b2Shape::e_polygon) skin = b2_polygonRadius;
    // The lower edge moves in by one skin and the extent shrinks by two. With a skin of 0.01, a
    // box from -0.51 to 0.51 gives x = -0.5 and width 1.
    return {box.lowerBound.x + skin, box.lowerBound.y + skin, box.upperBound.x - box.lowerBound.x - 2 * skin,
            box.upperBound.y - box.lowerBound.y - 2 * skin};
}

bool Collider2D::OverlapPoint(Vec2 p) const {
    Live l = LiveCollider(*this, state);
    if (!l) return false;
    // Box2D chain shapes contain no points, so a chain fixture never matches here.
    for (b2Fixture* f : l.state->fixtures)
        if (f->TestPoint(ToB2(p))) return true;
    return false;
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    Live l = LiveCollider(*this, state);
    return l && l.world->IsTouching(*l.state, other.Id());
}

bool Collider2D::IsTouchingLayers(LayerMask mask) const {
    Live l = LiveCollider(*this, state);
    return l && l.world->IsTouchingLayers(*l.state, mask);
}

// ---- the kinds ------------------------------------------------------------------------------

namespace {
Vec2 Scaled(Vec2 v, Vec2 s) {
    return {v.x * s.x, v.y * s.y};
}

// For a positive half size the corners run counter-clockwise from the lower left, the winding
// Box2D uses for polygons.
void AddBox(Vec2 center, Vec2 half, std::vector<ShapePart>& out) {
    ShapePart p;
    p.kind = ShapePart::Kind::Polygon;
    p.points = {center + Vec2{-half.x, -half.y}, center + Vec2{half.x, -half.y},
                center + Vec2{half.x, half.y}, center + Vec2{-half.x, half.y}};
    out.push_back(std::move(p));
}

void AddCircle(Vec2 center, float radius, std::vector<ShapePart>& out) {
    ShapePart p;
    p.kind = ShapePart::Kind::Circle;
    p.center = center;
    p.radius = radius;
    out.push_back(std::move(p));
}
}  // namespace

void BoxCollider2D::Fields(Archive& a) {
    Collider2D::Fields(a);
    a.Field("size", size);
    // Saving passes through here too, but only loading changes the shape. The rebuild waits until
    // this kind's own fields are read, which is why the base Fields does not trigger it.
    if (a.Loading()) ShapeChanged();
}

void BoxCollider2D::SetSize(Vec2 value) {
    size = value;
    ShapeChanged();
}

void BoxCollider2D::BuildShape(Vec2 scale, std::vector<ShapePart>& out) const {
    // A negative size counts by its magnitude: size (-2, 1) under scale (3, 2) gives half extents
    // (3, 1).
    Vec2 half = Scaled({std::fabs(size.x), std::fabs(size.y)}, scale) * 0.5f;
    AddBox(Scaled(Offset(), scale), half, out);
}

void CircleCollider2D::Fields(Archive& a) {
    Collider2D::Fields(a);
    a.Field("radius", radius);
    if (a.Loading()) ShapeChanged();
}

void CircleCollider2D::SetRadius(float value) {
    radius = value;
    ShapeChanged();
}

// Radius -0.5 under scale (2, 3) becomes 0.5 * 3 = 1.5, while the offset is still scaled on each
// axis separately.
void CircleCollider2D::BuildShape(Vec2 scale, std::vector<ShapePart>& out) const {
    // A circle stays round: the larger scale wins.
    AddCircle(Scaled(Offset(), scale), std::fabs(radius) * std::max(scale.x, scale.y), out);
}

void CapsuleCollider2D::Fields(Archive& a) {
    Collider2D::Fields(a);
    a.Field("size", size);
    a.Field("direction", direction);
    if (a.Loading()) ShapeChanged();
}

void CapsuleCollider2D::SetSize(Vec2 value) {
    size = value;
    ShapeChanged();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D value) {
    direction = value;
    ShapeChanged();
}

// Builds a box with a circle centred on each of its short ends. A vertical capsule of size (1, 3)
// at scale 1 has r = 0.5 and half = 1: a box 1 wide and 2 high, with circles at y = 1 and y = -1,
// for a total height of 3.
void CapsuleCollider2D::BuildShape(Vec2 scale, std::vector<ShapePart>& out) const {
    Vec2 s = Scaled({std::fabs(size.x), std::fabs(size.y)}, scale);
    Vec2 c = Scaled(Offset(), scale);
    const bool vertical = direction == CapsuleDirection2D::Vertical;
    float across = vertical ? s.x : s.y;
    float along = vertical ? s.y : s.x;
    float r = across * 0.5f;
    // Shorter than it is wide, a capsule is a circle.
    if (along <= across) {
        AddCircle(c, r, out);
        return;
    }
    float half = (along - across) * 0.5f;
    Vec2 axis = vertical ? Vec2{0, 1} : Vec2{1, 0};
    AddBox(c, vertical ? Vec2{r, half} : Vec2{half, r}, out);
    AddCircle(c + axis * half, r, out);
    AddCircle(c - axis * half, r, out);
}

void PolygonCollider2D::Fields(Archive& a) {
    Collider2D::Fields(a);
    a.Field("points", points);
    if (a.Loading()) ShapeChanged();
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> value) {
    points = std::move(value);
    ShapeChanged();
}

// Points are moved by the offset and scaled before the split, so the pieces come out in their
// final coordinates. Each piece becomes a part of its own because a Box2D polygon must be convex.
void PolygonCollider2D::BuildShape(Vec2 scale, std::vector<ShapePart>& out) const {
    std::vector<Vec2> pts;
    pts.reserve(points.size());
    for (Vec2 p : points) pts.push_back(Scaled(p + Offset(), scale));
    for (auto& piece : physics_detail::ConvexPieces(pts)) {
        ShapePart part;
        part.kind = ShapePart::Kind::Polygon;
        part.points = std::move(piece);
        out.push_back(std::move(part));
    }
}

void EdgeCollider2D::Fields(Archive& a) {
    Collider2D::Fields(a);
    a.Field("points", points);
    if (a.Loading()) ShapeChanged();
}

void EdgeCollider2D::SetPoints(std::vector<Vec2> value) {
    points = std::move(value);
    ShapeChanged();
}

// The line stays one chain and needs no split. A part is added even when there are no points, so
// the receiver must expect an empty chain.
void EdgeCollider2D::BuildShape(Vec2 scale, std::vector<ShapePart>& out) const {
    ShapePart part;
    part.kind = ShapePart::Kind::Chain;
    for (Vec2 p : points) part.points.push_back(Scaled(p + Offset(), scale));
    out.push_back(std::move(part));
}

}  // namespace engine
