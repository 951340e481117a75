#include "level/level_bodies.h"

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

struct Box {
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    void Add(double x, double y, double r = 0) {
        minX = std::min(minX, x - r), maxX = std::max(maxX, x + r);
        minY = std::min(minY, y - r), maxY = std::max(maxY, y + r);
    }
    bool Empty() const { return !(minX <= maxX && minY <= maxY); }
    double Area() const { return (maxX - minX) * (maxY - minY); }
};

// Mass, its centre and inertia about the body's origin, added up in doubles.
struct Mass {
    double m = 0, cx = 0, cy = 0, iOrigin = 0;
    void Add(double dm, double x, double y, double iCentre) {
        m += dm, cx += dm * x, cy += dm * y;
        iOrigin += iCentre + dm * (x * x + y * y);
    }
};

struct Body {
    engine::GameObject* object;
    engine::Rigidbody2D* rigidbody;
    bool placed;  // in the world when the level is placed
    int layer = 0;
    Box box;
    Mass byDensity, evenly;  // evenly: as if every collider had density 1
    int overlaps = 0;
};

// Whether the object would be in the world when the level is placed.
bool Placed(const engine::GameObject& g) {
    for (const engine::GameObject* p = &g; p; p = p->Parent())
        if (!p->ActiveSelf()) return false;
    return true;
}

// Adds a collider's shape, as the template lies (root at the origin), to its body's bounds and
// mass. Pieces the solver leaves out (too thin, too small) are left out here too.
void AddCollider(const engine::Collider2D& c, Body& b) {
    const engine::Transform& t = c.GetTransform();
    const engine::Vec3 s = t.LossyScale(), p = t.Position();
    const engine::Vec3 origin = b.object->GetTransform().Position();
    const engine::Vec3 right = t.Rotation() * engine::Vec3{1, 0, 0};
    const double angle = std::atan2(right.y, right.x), cs = std::cos(angle), sn = std::sin(angle);
    std::vector<engine::ShapePart> parts;
    c.BuildShape({std::fabs(s.x), std::fabs(s.y)}, parts);
    // Points relative to the body's origin, in world axes: inertia does not care about rotation.
    auto place = [&](engine::Vec2 q, double& x, double& y) {
        x = p.x - origin.x + cs * q.x - sn * q.y;
        y = p.y - origin.y + sn * q.x + cs * q.y;
    };
    const double density = std::max(c.Density(), 0.0f);
    for (const engine::ShapePart& part : parts) {
        double x, y;
        if (part.kind == engine::ShapePart::Kind::Circle) {
            place(part.center, x, y);
            b.box.Add(x + origin.x, y + origin.y, part.radius);
            if (!(part.radius > 1e-4f)) continue;
            const double r = part.radius, area = M_PI * r * r;
            b.byDensity.Add(density * area, x, y, density * area * r * r / 2);
            b.evenly.Add(area, x, y, area * r * r / 2);
        } else if (part.kind == engine::ShapePart::Kind::Polygon) {
            std::vector<std::pair<double, double>> v;
            for (engine::Vec2 q : part.points) {
                place(q, x, y);
                v.push_back({x, y});
                b.box.Add(x + origin.x, y + origin.y);
            }
            // Area, centroid and inertia about the centroid of a simple polygon.
            double area = 0, gx = 0, gy = 0, i0 = 0;
            for (size_t k = 0; k < v.size(); ++k) {
                const auto [x1, y1] = v[k];
                const auto [x2, y2] = v[(k + 1) % v.size()];
                const double cross = x1 * y2 - x2 * y1;
                area += cross / 2;
                gx += (x1 + x2) * cross / 6;
                gy += (y1 + y2) * cross / 6;
                i0 += cross * (x1 * x1 + x1 * x2 + x2 * x2 + y1 * y1 + y1 * y2 + y2 * y2) / 12;
            }
            if (area < 0) area = -area, gx = -gx, gy = -gy, i0 = -i0;
            if (area < 1e-5) continue;
            gx /= area, gy /= area;
            const double iCentre = std::max(i0 - area * (gx * gx + gy * gy), 0.0);
            b.byDensity.Add(density * area, gx, gy, density * iCentre);
            b.evenly.Add(area, gx, gy, iCentre);
        } else {
            for (engine::Vec2 q : part.points) {
                place(q, x, y);
                b.box.Add(x + origin.x, y + origin.y);
            }
        }
    }
}

std::string Around(const Box& b) {
    auto middle = [](double lo, double hi) {
        return engine::DescribeNumber(std::round((lo + hi) * 50) / 100);
    };
    return "(" + middle(b.minX, b.maxX) + ", " + middle(b.minY, b.maxY) + ")";
}

std::optional<BodyFault> Piles(engine::GameObject& root, std::vector<Body> bodies) {
    std::erase_if(bodies, [](const Body& b) {
        return !b.placed || !b.rigidbody->Simulated() || b.box.Empty() || !(b.box.Area() > 0);
    });
    const engine::PhysicsWorld* physics = root.GetRuntime().Physics();
    std::stable_sort(bodies.begin(), bodies.end(),
                     [](const Body& a, const Body& b) { return a.box.minX < b.box.minX; });
    // Counting stops well past the limit: the body named is then among the worst, and a level of
    // thousands of bodies in a column costs no more than that.
    constexpr int kEnough = 64 * kMaxPiledPairs;
    int pairs = 0;
    for (size_t i = 0; i < bodies.size() && pairs < kEnough; ++i) {
        Body& a = bodies[i];
        for (size_t j = i + 1; j < bodies.size() && bodies[j].box.minX < a.box.maxX && pairs < kEnough; ++j) {
            Body& b = bodies[j];
            const double w = std::min(a.box.maxX, b.box.maxX) - b.box.minX;
            const double h = std::min(a.box.maxY, b.box.maxY) - std::max(a.box.minY, b.box.minY);
            if (!(w > 0 && h > 0) || w * h < 0.5 * std::min(a.box.Area(), b.box.Area())) continue;
            if (physics && physics->GetIgnoreLayerCollision(a.layer, b.layer)) continue;
            ++a.overlaps, ++b.overlaps, ++pairs;
        }
    }
    if (pairs <= kMaxPiledPairs) return std::nullopt;
    const Body& worst = *std::max_element(
        bodies.begin(), bodies.end(), [](const Body& a, const Body& b) { return a.overlaps < b.overlaps; });
    return BodyFault{worst.object,
                     "moving bodies placed inside each other: " +
                         (pairs >= kEnough ? "over " + std::to_string(kEnough) : std::to_string(pairs)) +
                         " pairs overlap by half or more (at most " + std::to_string(kMaxPiledPairs) +
                         " may), this one with " + std::to_string(worst.overlaps) + " around " +
                         Around(worst.box) + "; the solver would take seconds to push them apart"};
}

// Whether the solver's float sums leave the body an inertia about its centre of mass: what is left
// must stand well clear of the rounding of the sum it is taken from.
bool CanSpin(const Body& b) {
    if (b.rigidbody->FreezeRotation()) return true;
    Mass m = b.byDensity;
    double iCentre;
    if (b.rigidbody->UseAutoMass()) {
        if (!(m.m > 0)) return true;  // no mass: the solver gives it one and no inertia
        iCentre = m.iOrigin - (m.cx * m.cx + m.cy * m.cy) / m.m;
    } else {
        // The set mass, spread as the colliders lie, and never less inertia than the engine gives.
        if (!(m.m > 0)) m = b.evenly;
        if (!(m.m > 0)) return true;
        const double target = std::max(double(b.rigidbody->Mass()), 1e-6);
        const double scale = target / m.m;
        iCentre = std::max((m.iOrigin - (m.cx * m.cx + m.cy * m.cy) / m.m) * scale, target * 1e-4);
        m = {target, m.cx * scale, m.cy * scale,
             iCentre + (m.cx * m.cx + m.cy * m.cy) * scale * scale / target};
    }
    return iCentre > 1e-5 * m.iOrigin;
}

}  // namespace

std::vector<BodyFault> CheckLevelBodies(engine::GameObject& root,
                                        const std::vector<engine::GameObject*>& all) {
    std::vector<Body> bodies;
    std::unordered_map<const engine::Rigidbody2D*, size_t> index;
    for (engine::GameObject* g : all) {
        auto* rb = g->GetComponent<engine::Rigidbody2D>();
        if (!rb || !rb->Enabled() || rb->BodyType() != engine::RigidbodyType2D::Dynamic) continue;
        index.emplace(rb, bodies.size());
        bodies.push_back({g, rb, Placed(*g), g->Layer(), {}, {}, {}, 0});
    }
    if (bodies.size() > kMaxMovingBodies)
        return {{&root, "more than " + std::to_string(kMaxMovingBodies) + " moving bodies (" +
                            std::to_string(bodies.size()) + ") in one level"}};
    std::vector<bool> layered(bodies.size(), false);
    for (engine::GameObject* g : all)
        for (engine::Collider2D* c : g->GetComponents<engine::Collider2D>()) {
            if (!c->Enabled() || c->IsTrigger()) continue;
            auto it = index.find(g->GetComponentInParent<engine::Rigidbody2D>());
            if (it == index.end()) continue;
            Body& b = bodies[it->second];
            if (!layered[it->second]) b.layer = g->Layer(), layered[it->second] = true;
            AddCollider(*c, b);
        }

    std::vector<BodyFault> faults;
    if (std::optional<BodyFault> piled = Piles(root, bodies)) faults.push_back(std::move(*piled));
    for (const Body& b : bodies)
        if (!CanSpin(b))
            faults.push_back(
                {b.object, "the colliders of this moving body lie too far from it for their size (around " +
                               Around(b.box) +
                               "): the solver could not spin it; put the Rigidbody2D where they are"});
    return faults;
}
