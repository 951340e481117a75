/*
 * Decides whether a level template starts with too many of its moving bodies lodged in one
 * another, and words the refusal. Simulated dynamic bodies are gathered first, then the world
 * bounds of their solid colliders are merged into one box per body, and a left-to-right sweep over
 * those boxes counts the overlapping pairs. A map from rigidbody to position in the list ties the
 * first two steps together, so the list must not be reordered or thinned until every collider has
 * been handed out.
 */
#include "level/piled_bodies.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/collider2d.h"
#include "engine/field_limits.h"
#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/rigidbody2d.h"
#include "engine/runtime.h"

namespace {

// Starts inside out, with the minimum at plus infinity and the maximum at minus infinity, so the
// first point added sets all four sides.
struct Box {
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    void Add(float x, float y, float r = 0) {
        minX = std::min(minX, x - r), maxX = std::max(maxX, x + r);
        minY = std::min(minY, y - r), maxY = std::max(maxY, y + r);
    }
    void Add(const Box& b) {
        Add(b.minX, b.minY);
        Add(b.maxX, b.maxY);
    }
    bool Empty() const { return !(minX <= maxX && minY <= maxY); }
    double Area() const { return double(maxX - minX) * double(maxY - minY); }
};

// The layer starts as the object's own and gives way to that of its first solid collider; overlaps
// counts the pairs this body is part of.
struct Body {
    engine::GameObject* object;
    int layer;
    Box box;
    int overlaps = 0;
};

// Whether the object would be in the world when the level is placed.
bool Placed(const engine::GameObject& g) {
    // ActiveSelf speaks for one object only, so each ancestor is asked as well.
    for (const engine::GameObject* p = &g; p; p = p->Parent())
        if (!p->ActiveSelf()) return false;
    return true;
}

// The collider's shape in the world, as the template lies (root at the origin).
Box Bounds(const engine::Collider2D& c) {
    const engine::Transform& t = c.GetTransform();
    const engine::Vec3 s = t.LossyScale(), p = t.Position();
    const engine::Vec3 right = t.Rotation() * engine::Vec3{1, 0, 0};
    const float angle = std::atan2(right.y, right.x), cs = std::cos(angle), sn = std::sin(angle);
    std::vector<engine::ShapePart> parts;
    // The parts are taken as already scaled, so place only has to turn and move them.
    c.BuildShape({std::fabs(s.x), std::fabs(s.y)}, parts);
    Box b;
    auto place = [&](engine::Vec2 q, float r) {
        b.Add(p.x + cs * q.x - sn * q.y, p.y + sn * q.x + cs * q.y, r);
    };
    for (const engine::ShapePart& part : parts) {
        // A circle needs just its centre turned, since the radius widens the box equally on all
        // sides; other parts are bounded by their points.
        if (part.kind == engine::ShapePart::Kind::Circle)
            place(part.center, part.radius);
        else
            for (engine::Vec2 q : part.points) place(q, 0);
    }
    return b;
}

}  // namespace

std::optional<PiledBodies> FindPiledBodies(engine::GameObject& root,
                                           const std::vector<engine::GameObject*>& all) {
    std::vector<Body> bodies;
    std::unordered_map<const engine::Rigidbody2D*, size_t> index;
    for (engine::GameObject* g : all) {
        auto* rb = g->GetComponent<engine::Rigidbody2D>();
        if (!rb || !rb->Enabled() || !rb->Simulated() || rb->BodyType() != engine::RigidbodyType2D::Dynamic ||
            !Placed(*g))
            continue;
        index.emplace(rb, bodies.size());
        bodies.push_back({g, g->Layer(), {}});
    }
    // Tested before any collider is measured; the root is named because no single body is to
    // blame.
    if (bodies.size() > kMaxMovingBodies)
        return PiledBodies{&root, "more than " + std::to_string(kMaxMovingBodies) + " moving bodies (" +
                                      std::to_string(bodies.size()) + ") in one level"};
    if (bodies.size() < 2) return std::nullopt;
    for (engine::GameObject* g : all)
        for (engine::Collider2D* c : g->GetComponents<engine::Collider2D>()) {
            if (!c->Enabled() || c->IsTrigger() || !Placed(*g)) continue;
            // A child's collider counts towards the body found above it. Null is never a key, so
            // colliders without a body drop out along with those of filtered bodies.
            auto it = index.find(g->GetComponentInParent<engine::Rigidbody2D>());
            if (it == index.end()) continue;
            Body& b = bodies[it->second];
            if (b.box.Empty()) b.layer = g->Layer();
            b.box.Add(Bounds(*c));
        }
    // Both tests are needed: the area of an untouched box is minus infinity times minus infinity,
    // which is positive. From here on the positions in index are stale.
    std::erase_if(bodies, [](const Body& b) { return b.box.Empty() || !(b.box.Area() > 0); });

    const engine::PhysicsWorld* physics = root.GetRuntime().Physics();
    // The order by left edge is what lets the inner loop stop early; a stable sort keeps ties in
    // the order of the input.
    std::stable_sort(bodies.begin(), bodies.end(),
                     [](const Body& a, const Body& b) { return a.box.minX < b.box.minX; });
    // Counting stops well past the limit: the body named is then among the worst, and a level of
    // thousands of bodies in a column costs no more than that.
    constexpr int kEnough = 64 * kMaxPiledPairs;
    int pairs = 0;
    for (size_t i = 0; i < bodies.size() && pairs < kEnough; ++i) {
        Body& a = bodies[i];
        // Once a body starts at or beyond a's right edge, so do the ones after it.
        for (size_t j = i + 1; j < bodies.size() && bodies[j].box.minX < a.box.maxX && pairs < kEnough; ++j) {
            Body& b = bodies[j];
            // Sorting puts b's left edge at or right of a's, so it is the left side of the shared
            // area.
            const double w = std::min(a.box.maxX, b.box.maxX) - b.box.minX;
            const double h = std::min(a.box.maxY, b.box.maxY) - std::max(a.box.minY, b.box.minY);
            // Measured against the smaller box, so a pebble inside a boulder counts. Two unit
            // boxes shifted sideways by 0.4 share 0.6 and count; shifted by 0.6 they share 0.4 and
            // do not.
            if (!(w > 0 && h > 0) || w * h < 0.5 * std::min(a.box.Area(), b.box.Area())) continue;
            if (physics && physics->GetIgnoreLayerCollision(a.layer, b.layer)) continue;
            ++a.overlaps, ++b.overlaps, ++pairs;
        }
    }
    // Exactly kMaxPiledPairs is still accepted. Past this line at least one pair exists, so
    // max_element has a body to return.
    if (pairs <= kMaxPiledPairs) return std::nullopt;
    const Body& worst = *std::max_element(
        bodies.begin(), bodies.end(), [](const Body& a, const Body& b) { return a.overlaps < b.overlaps; });
    // The midpoint to two decimals: 1 and 2.25 add up to 3.25, times 50 is 162.5, rounded to 163,
    // giving 1.63.
    auto middle = [](float lo, float hi) {
        return engine::DescribeNumber(std::round((double(lo) + hi) * 50) / 100);
    };
    return PiledBodies{worst.object,
                       "moving bodies placed inside each other: " +
                           (pairs >= kEnough ? "over " + std::to_string(kEnough) : std::to_string(pairs)) +
                           " pairs overlap by half or more (at most " + std::to_string(kMaxPiledPairs) +
                           " may), this one with " + std::to_string(worst.overlaps) + " around (" +
                           middle(worst.box.minX, worst.box.maxX) + ", " +
                           middle(worst.box.minY, worst.box.maxY) +
                           "); the solver would take seconds to push them apart"};
}
