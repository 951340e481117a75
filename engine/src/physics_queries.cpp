// Ray, shape and overlap queries against layer masks, and the pointer picker.
//
// Box2D's world queries ignore collision filters and report sensors, so every callback filters by
// the collider's layer and trigger flag itself. Box2D 2.4 has no world shape cast: a cast is an
// AABB query over the swept area and b2ShapeCast against each fixture found.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/runtime.h"
#include "physics_internal.h"

namespace engine {
namespace physics_detail {

namespace {

// Polygons carry a thin skin for the solver; queries see the shapes as the level drew them.
float TrueRadius(const b2Shape* s) {
    // Edges and chains count as bare lines here as well; a circle's radius is its real size and
    // has to stay.
    return s->GetType() == b2Shape::e_circle ? s->m_radius : 0.0f;
}

// For a ray, centroid equals point; for a shape cast it is where the shape's origin stood on
// contact. The fraction is distance over the full cast length, so 3 out of 12 gives 0.25, and a
// zero length gives 0 instead of dividing by it.
RaycastHit2D MakeHit(Collider2D* c, Vec2 point, Vec2 normal, Vec2 centroid, float distance, float length) {
    RaycastHit2D h;
    h.collider = c;
    h.rigidbody = c->AttachedRigidbody();
    h.transform = &c->GetTransform();
    h.point = point;
    h.normal = normal;
    h.centroid = centroid;
    h.distance = distance;
    h.fraction = length > 0 ? distance / length : 0;
    return h;
}

// One hit per collider (its nearest), nearest first; ties keep the order the world found them.
void Finish(std::vector<RaycastHit2D>& hits) {
    // Maps each collider to its slot in unique. Hits A at 5, B at 2, A at 3 become A 3, B 2, and
    // after sorting B 2, A 3. On equal distances the hit found first stays.
    std::unordered_map<const Collider2D*, size_t> seen;
    std::vector<RaycastHit2D> unique;
    for (const RaycastHit2D& h : hits) {
        auto [it, fresh] = seen.emplace(h.collider, unique.size());
        if (fresh)
            unique.push_back(h);
        else if (h.distance < unique[it->second].distance)
            unique[it->second] = h;
    }
    std::stable_sort(unique.begin(), unique.end(),
                     [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
    hits.swap(unique);
}

// Keeps the first appearance of each collider and the order of the list. Repeats arise because one
// collider can own several fixtures, and a chain can be reported once per segment.
void Unique(std::vector<Collider2D*>& list) {
    std::vector<Collider2D*> out;
    out.reserve(list.size());
    std::unordered_map<const Collider2D*, bool> seen;
    for (Collider2D* c : list)
        if (seen.emplace(c, true).second) out.push_back(c);
    list.swap(out);
}

// Lets a lambda serve as Box2D's query callback. Returning true keeps the query going, so the
// lambda has no way to end it early.
template <class F>
struct AabbQuery final : b2QueryCallback {
    F f;
    explicit AabbQuery(F fn) : f(std::move(fn)) {}
    bool ReportFixture(b2Fixture* fixture) override {
        f(fixture);
        return true;
    }
};

// Reports candidates only: Box2D compares the box with its enlarged broad-phase boxes, so a
// fixture found here may not touch the box at all. Callers must follow up with an exact test.
template <class F>
void QueryBox(b2World& w, const b2AABB& box, F&& f) {
    AabbQuery<std::decay_t<F>> q(std::forward<F>(f));
    w.QueryAABB(&q, box);
}

}  // namespace

// A true result also promises that ColliderOf(f) is not null, which the queries below rely on when
// they dereference it unchecked.
bool World::Accepts(const b2Fixture* f, const QueryFilter& q) {
    const ColliderState* cs = ColliderOf(f);
    if (!cs) return false;
    if (f->IsSensor() && !q.triggers) return false;
    int layer = cs->collider->GetGameObject().Layer();
    // The range check comes before the shift, as shifting by a negative or too large count is
    // undefined. With mask 5 (binary 101), layer 2 passes and layer 1 does not.
    return layer >= 0 && layer < kLayerCount && ((q.mask >> layer) & 1u);
}

// Gathers hits in two passes, first the colliders around the origin and then those along the ray,
// and lets Finish merge and sort them. The sync comes first so that, with autoSyncTransforms on,
// moved objects are found at their new places.
std::vector<RaycastHit2D> World::Ray(Vec2 origin, Vec2 direction, float distance, const QueryFilter& q) {
    AutoSync();
    std::vector<RaycastHit2D> hits;
    Vec2 d = direction.Normalized();
    // Written as a negation so that a NaN distance is turned away too. Without a direction or a
    // length there is no ray, and the result is empty.
    if (!(distance > 0) || d == Vec2{}) return hits;
    // Hit distances and fractions are measured against this capped length, not the one passed in.
    distance = std::min(distance, PhysicsWorld::kInfinity);
    const b2Vec2 p1 = ToB2(origin);
    const b2Vec2 p2 = p1 + distance * ToB2(d);

    // A ray that starts inside a collider hits it at once.
    b2AABB at;
    // The tiny box only collects candidates; TestPoint then decides. This pass is needed because
    // Box2D's ray cast reports no hit for a circle or polygon that contains the start point.
    at.lowerBound = p1 - b2Vec2(1e-4f, 1e-4f);
    at.upperBound = p1 + b2Vec2(1e-4f, 1e-4f);
    QueryBox(b2w, at, [&](b2Fixture* f) {
        if (Accepts(f, q) && f->TestPoint(p1))
            hits.push_back(MakeHit(ColliderOf(f)->collider, origin, -d, origin, 0, distance));
    });

    struct Cast final : b2RayCastCallback {
        World* w;
        const QueryFilter* q;
        std::vector<RaycastHit2D>* hits;
        Vec2 origin;
        float length;
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                            float fraction) override {
            // Box2D takes -1 as "ignore this fixture and carry on", so a filtered collider does
            // not block what lies behind it.
            if (!w->Accepts(f, *q)) return -1;
            // Box2D gives the hit as a share of the ray: 0.25 on a ray of length 8 is a distance
            // of 2.
            hits->push_back(MakeHit(w->ColliderOf(f)->collider, FromB2(point), FromB2(normal), FromB2(point),
                                    fraction * length, length));
            return 1;  // keep going: every hit is wanted
        }
    } cast;
    cast.w = this;
    cast.q = &q;
    cast.hits = &hits;
    cast.origin = origin;
    cast.length = distance;
    b2w.RayCast(&cast, p1, p2);
    // Box2D reports fixtures in tree order, not by distance, so the hits are unsorted until here.
    Finish(hits);
    return hits;
}

// Slides the shape along a straight line without turning it; the angle is in degrees. Each
// candidate is first measured at the start pose, where an overlap counts as a hit at distance 0,
// and only then cast against.
std::vector<RaycastHit2D> World::ShapeCast(const b2Shape& shape, Vec2 origin, float angle, Vec2 direction,
                                           float distance, const QueryFilter& q) {
    AutoSync();
    std::vector<RaycastHit2D> hits;
    Vec2 d = direction.Normalized();
    if (!(distance > 0) || d == Vec2{}) return hits;
    distance = std::min(distance, PhysicsWorld::kInfinity);
    const b2Vec2 dir = ToB2(d);
    const b2Vec2 r = distance * dir;
    const b2Transform xfB(ToB2(origin), b2Rot(angle * kDeg2Rad));
    b2Transform xfEnd = xfB;
    xfEnd.p += r;
    b2AABB swept, end;
    shape.ComputeAABB(&swept, xfB, 0);
    shape.ComputeAABB(&end, xfEnd, 0);
    // As the shape keeps its angle, the box around its start and end poses covers every pose
    // between them.
    swept.Combine(end);

    b2DistanceProxy proxyB;
    proxyB.Set(&shape, 0);
    const float rB = TrueRadius(&shape);
    // Must follow Set, which writes the shape's own radius, including a polygon's skin, into the
    // proxy. The proxy also points at the shape's vertices, so the shape has to outlive it.
    proxyB.m_radius = rB;

    std::vector<b2Fixture*> found;
    QueryBox(b2w, swept, [&](b2Fixture* f) {
        if (Accepts(f, q)) found.push_back(f);
    });
    const float skin = b2_polygonRadius;
    for (b2Fixture* f : found) {
        const b2Shape* s = f->GetShape();
        const float rA = TrueRadius(s);
        const b2Transform& xfA = f->GetBody()->GetTransform();
        Collider2D* c = ColliderOf(f)->collider;
        for (int32 child = 0; child < s->GetChildCount(); ++child) {
            // For a chain segment the proxy points into its own buffer, and the copies in di and
            // in still point there. This one must therefore live until both Box2D calls are done.
            b2DistanceProxy proxyA;
            proxyA.Set(s, child);
            proxyA.m_radius = rA;

            b2DistanceInput di;
            di.proxyA = proxyA;
            di.proxyB = proxyB;
            di.transformA = xfA;
            di.transformB = xfB;
            di.useRadii = true;
            b2SimplexCache cache;
            // A count of zero tells b2Distance that there is no earlier result to start from; the
            // cache is not initialised otherwise.
            cache.count = 0;
            b2DistanceOutput dout;
            b2Distance(&dout, &cache, &di);
            if (dout.distance <= b2_epsilon) {
                // With no surface crossed there is no real normal, so the reverse of the travel
                // direction stands in, as it does for a ray starting inside.
                hits.push_back(MakeHit(c, FromB2(dout.pointA), -d, origin, 0, distance));
                continue;
            }
            b2ShapeCastInput in;
            in.proxyA = proxyA;
            in.proxyB = proxyB;
            in.transformA = xfA;
            in.transformB = xfB;
            in.translationB = r;
            b2ShapeCastOutput out;
            // b2ShapeCast stops a skin short (or past, for two circles); the gap left is corrected
            // along the direction of travel.
            const float ra = std::max(rA, skin), rb = std::max(rB, skin);
            // Repeats the stopping gap b2ShapeCast works out for itself, so the two must agree.
            // With Box2D's default skin of 0.01, two boxes stop 0.01 apart. Two circles of radius
            // 0.5 stop with centres 0.99 apart, which is 0.01 too deep.
            const float sigma = std::max(skin, ra + rb - skin);
            if (b2ShapeCast(&out, &in)) {
                float along = out.lambda * distance;
                float cosv = -b2Dot(out.normal, dir);
                // Where it stopped, the shapes are sigma apart, or as far as they began when it
                // could not advance at all.
                float gap = out.lambda > 0 ? sigma - rA - rB : dout.distance;
                // The gap is measured along the normal, so the travel needed to close it grows
                // with the slant: 0.01 head-on stays 0.01, but at 60 degrees off the normal it is
                // 0.02. Near-grazing hits skip this, as the division would blow up.
                if (cosv > 0.05f) along += gap / cosv;
                // Only the skin was reached within the cast; the true surfaces would meet beyond
                // its end. The small tolerance spares hits right at the end, which the clamp then
                // pulls back into range.
                if (along > distance + 1e-5f) continue;
                along = std::clamp(along, 0.0f, distance);
                // Moves the point from the skin back to the drawn surface. For a polygon that is
                // the skin's width; for a circle larger than the skin, ra equals rA and nothing
                // moves.
                Vec2 point = FromB2(out.point - (ra - rA) * out.normal);
                hits.push_back(MakeHit(c, point, FromB2(out.normal), origin + d * along, along, distance));
            } else if (dout.distance < sigma + b2_linearSlop) {
                // Closer than the cast's own stopping gap: b2ShapeCast calls that an overlap.
                b2Vec2 sep = dout.pointB - dout.pointA;
                // Normalize returns the old length; when it is almost zero there is no usable
                // direction to take as the normal.
                if (sep.Normalize() < b2_epsilon) continue;
                float cosv = -b2Dot(sep, dir);
                // The shape is moving away from the collider or nearly alongside it, so this small
                // gap is not counted as a hit.
                if (cosv <= 0.05f) continue;
                // The same slant rule as above: a gap of 0.004 met at cosv 0.5 takes 0.008 of
                // travel.
                float along = dout.distance / cosv;
                if (along > distance) continue;
                hits.push_back(
                    MakeHit(c, FromB2(dout.pointA), FromB2(sep), origin + d * along, along, distance));
            }
        }
    }
    Finish(hits);
    return hits;
}

// Measures the real distance from the shape to each candidate, using radii without the polygon
// skin, so shapes that merely come within the skin of each other do not count as overlapping.
std::vector<Collider2D*> World::OverlapShape(const b2Shape& shape, Vec2 center, float angle,
                                             const QueryFilter& q) {
    AutoSync();
    std::vector<Collider2D*> out;
    const b2Transform xfB(ToB2(center), b2Rot(angle * kDeg2Rad));
    b2AABB box;
    shape.ComputeAABB(&box, xfB, 0);
    b2DistanceProxy proxyB;
    proxyB.Set(&shape, 0);
    proxyB.m_radius = TrueRadius(&shape);
    QueryBox(b2w, box, [&](b2Fixture* f) {
        if (!Accepts(f, q)) return;
        const b2Shape* s = f->GetShape();
        for (int32 child = 0; child < s->GetChildCount(); ++child) {
            b2DistanceInput di;
            di.proxyA.Set(s, child);
            di.proxyA.m_radius = TrueRadius(s);
            di.proxyB = proxyB;
            di.transformA = f->GetBody()->GetTransform();
            di.transformB = xfB;
            di.useRadii = true;
            b2SimplexCache cache;
            cache.count = 0;
            b2DistanceOutput dout;
            b2Distance(&dout, &cache, &di);
            if (dout.distance <= b2_epsilon) {
                out.push_back(ColliderOf(f)->collider);
                // One touching segment is enough for the whole fixture; the rest need no
                // measuring.
                break;
            }
        }
    });
    Unique(out);
    return out;
}

// Only shapes with an inside can be found: Box2D's TestPoint is false for edges and chains
// wherever the point lies.
std::vector<Collider2D*> World::OverlapPoint(Vec2 p, const QueryFilter& q) {
    AutoSync();
    std::vector<Collider2D*> out;
    const b2Vec2 point = ToB2(p);
    b2AABB box;
    box.lowerBound = point - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = point + b2Vec2(1e-4f, 1e-4f);
    QueryBox(b2w, box, [&](b2Fixture* f) {
        if (Accepts(f, q) && f->TestPoint(point)) out.push_back(ColliderOf(f)->collider);
    });
    Unique(out);
    return out;
}

// Triggers are included whatever the global setting says. The lowest z wins, so -1 beats 0; at
// exactly equal z the collider with the higher sequence does, which keeps the choice independent
// of the order Box2D reports them in.
GameObject* World::Pick(Vec2 p) {
    QueryFilter q{kDefaultRaycastLayers.value, true};
    Collider2D* best = nullptr;
    float bestZ = 0;
    for (Collider2D* c : OverlapPoint(p, q)) {
        float z = c->GetTransform().Position().z;
        if (!best || z < bestZ ||
            (z == bestZ && Collider(c->state)->sequence > Collider(best->state)->sequence)) {
            best = c;
            bestZ = z;
        }
    }
    return best ? &best->GetGameObject() : nullptr;
}

}  // namespace physics_detail

// ---- the public queries ---------------------------------------------------------------------

namespace {
// The list arrives sorted by Finish, so its front is the nearest hit. No hits give a default
// RaycastHit2D.
RaycastHit2D First(std::vector<RaycastHit2D> hits) {
    return hits.empty() ? RaycastHit2D{} : hits.front();
}
// Overlap lists are not sorted, so this is whichever collider Box2D reported first, not the
// closest one.
Collider2D* First(const std::vector<Collider2D*>& list) {
    return list.empty() ? nullptr : list.front();
}
// SetAsBox wants half sizes. A size of (2, -1) becomes 1 by 0.5, and a zero side is raised to
// 0.0001 so the box keeps some area.
b2PolygonShape Box(Vec2 size) {
    b2PolygonShape box;
    box.SetAsBox(std::max(std::fabs(size.x) * 0.5f, 1e-4f), std::max(std::fabs(size.y) * 0.5f, 1e-4f));
    return box;
}
// A zero or negative radius becomes 0.0001, leaving something very close to a point.
b2CircleShape Circle(float radius) {
    b2CircleShape c;
    c.m_radius = std::max(radius, 1e-4f);
    return c;
}
}  // namespace

// Costs as much as RaycastAll, since all hits are gathered before the nearest is taken.
RaycastHit2D PhysicsWorld::Raycast(Vec2 o, Vec2 dir, float dist, LayerMask mask, QueryTriggers t) {
    return First(RaycastAll(o, dir, dist, mask, t));
}
std::vector<RaycastHit2D> PhysicsWorld::RaycastAll(Vec2 o, Vec2 dir, float dist, LayerMask mask,
                                                   QueryTriggers t) {
    return world->Ray(o, dir, dist, world->Filter(mask, t));
}
RaycastHit2D PhysicsWorld::Linecast(Vec2 a, Vec2 b, LayerMask mask, QueryTriggers t) {
    return First(LinecastAll(a, b, mask, t));
}
std::vector<RaycastHit2D> PhysicsWorld::LinecastAll(Vec2 a, Vec2 b, LayerMask mask, QueryTriggers t) {
    // Ray normalises the direction, so the length goes in separately: from (0, 0) to (3, 4) it is
    // 5, and a hit's fraction runs from 0 at a to 1 at b. Equal points give no hits.
    return world->Ray(a, b - a, (b - a).Magnitude(), world->Filter(mask, t));
}
RaycastHit2D PhysicsWorld::BoxCast(Vec2 o, Vec2 size, float angle, Vec2 dir, float dist, LayerMask mask,
                                   QueryTriggers t) {
    return First(BoxCastAll(o, size, angle, dir, dist, mask, t));
}
std::vector<RaycastHit2D> PhysicsWorld::BoxCastAll(Vec2 o, Vec2 size, float angle, Vec2 dir, float dist,
                                                   LayerMask mask, QueryTriggers t) {
    // Held in a local because the cast keeps pointers into the shape until it returns.
    b2PolygonShape box = Box(size);
    return world->ShapeCast(box, o, angle, dir, dist, world->Filter(mask, t));
}
RaycastHit2D PhysicsWorld::CircleCast(Vec2 o, float radius, Vec2 dir, float dist, LayerMask mask,
                                      QueryTriggers t) {
    return First(CircleCastAll(o, radius, dir, dist, mask, t));
}
std::vector<RaycastHit2D> PhysicsWorld::CircleCastAll(Vec2 o, float radius, Vec2 dir, float dist,
                                                      LayerMask mask, QueryTriggers t) {
    b2CircleShape c = Circle(radius);
    // The angle is 0 because a circle centred on its origin looks the same however it is turned.
    return world->ShapeCast(c, o, 0, dir, dist, world->Filter(mask, t));
}
Collider2D* PhysicsWorld::OverlapPoint(Vec2 p, LayerMask mask, QueryTriggers t) {
    return First(OverlapPointAll(p, mask, t));
}
std::vector<Collider2D*> PhysicsWorld::OverlapPointAll(Vec2 p, LayerMask mask, QueryTriggers t) {
    return world->OverlapPoint(p, world->Filter(mask, t));
}
Collider2D* PhysicsWorld::OverlapCircle(Vec2 c, float radius, LayerMask mask, QueryTriggers t) {
    return First(OverlapCircleAll(c, radius, mask, t));
}
std::vector<Collider2D*> PhysicsWorld::OverlapCircleAll(Vec2 c, float radius, LayerMask mask,
                                                        QueryTriggers t) {
    b2CircleShape s = Circle(radius);
    return world->OverlapShape(s, c, 0, world->Filter(mask, t));
}
Collider2D* PhysicsWorld::OverlapBox(Vec2 c, Vec2 size, float angle, LayerMask mask, QueryTriggers t) {
    return First(OverlapBoxAll(c, size, angle, mask, t));
}
std::vector<Collider2D*> PhysicsWorld::OverlapBoxAll(Vec2 c, Vec2 size, float angle, LayerMask mask,
                                                     QueryTriggers t) {
    b2PolygonShape s = Box(size);
    // The angle is in degrees, as for BoxCast; OverlapShape converts it.
    return world->OverlapShape(s, c, angle, world->Filter(mask, t));
}
GameObject* PhysicsWorld::Pick(Vec2 p) {
    return world->Pick(p);
}

}  // namespace engine
