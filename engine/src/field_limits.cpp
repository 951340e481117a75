/*
 * Stores the permitted ranges of component fields under "Type.field" keys and fills in those of
 * the engine's own components. Set and Find build the key the same way, so both names must match
 * exactly, nested ones such as "material.friction" included. SetEngineFieldLimits only records
 * bounds and checks no values. The two Describe functions put numbers and ranges into words.
 */
#include "engine/field_limits.h"

#include <cmath>
#include <cstdio>

namespace engine {

void FieldLimits::Set(std::string_view type, std::string_view field, FieldRange range) {
    std::string key(type);
    key += '.';
    key += field;
    // Setting the same key again replaces the earlier range.
    ranges[std::move(key)] = range;
}

const FieldRange* FieldLimits::Find(std::string_view type, std::string_view field) const {
    // Spares building a key when no limits were set at all.
    if (ranges.empty()) return nullptr;
    std::string key;
    key.reserve(type.size() + field.size() + 1);
    key.append(type).append(1, '.').append(field);
    auto it = ranges.find(key);
    return it == ranges.end() ? nullptr : &it->second;
}

std::string DescribeNumber(double v) {
    char text[40];
    // Whole numbers below 1e15 in magnitude print without point or exponent, so 1000 gives "1000".
    // The rest, infinities and NaN included, take the second form with up to nine significant
    // digits, so 0.01 gives "0.01".
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        std::snprintf(text, sizeof text, "%.0f", v);
    else
        std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}

std::string DescribeRange(double min, double max) {
    return "from " + DescribeNumber(min) + " to " + DescribeNumber(max);
}

void SetEngineFieldLimits(FieldLimits& limits) {
    // Sizes past a kilometre or a collider far off its body: the solver's inertia sums lose all
    // precision and Box2D asserts that a body's inertia is positive.
    constexpr double kSize = 1000, kOffset = 1000;
    for (const char* collider :
         {"BoxCollider2D", "CircleCollider2D", "CapsuleCollider2D", "PolygonCollider2D", "EdgeCollider2D"}) {
        limits.Set(collider, "offset", {-kOffset, kOffset});
        limits.Set(collider, "density", {0, 1e4});
        limits.Set(collider, "material.friction", {0, 100});
        limits.Set(collider, "material.bounciness", {0, 10});
    }
    limits.Set("BoxCollider2D", "size", {0, kSize});
    // Half the size limit, so the widest circle is as wide as the widest box.
    limits.Set("CircleCollider2D", "radius", {0, kSize / 2});
    limits.Set("CapsuleCollider2D", "size", {0, kSize});
    limits.Set("CapsuleCollider2D", "direction", {0, 1});
    // A polygon is split into convex pieces by ear clipping, which is cubic in its corners.
    limits.Set("PolygonCollider2D", "points", {-kOffset, kOffset, 64});
    // An edge is not split into pieces, so it may have far more points than a polygon.
    limits.Set("EdgeCollider2D", "points", {-kOffset, kOffset, 1000});

    limits.Set("Rigidbody2D", "bodyType", {0, 2});
    limits.Set("Rigidbody2D", "mass", {0, 1e6});
    // Box2D asserts on negative damping.
    limits.Set("Rigidbody2D", "drag", {0, 1000});
    limits.Set("Rigidbody2D", "angularDrag", {0, 1000});
    limits.Set("Rigidbody2D", "gravityScale", {-1000, 1000});
    limits.Set("Rigidbody2D", "collisionDetection", {0, 1});
    limits.Set("Rigidbody2D", "constraints", {0, 7});
    limits.Set("Rigidbody2D", "sleepMode", {0, 2});
    limits.Set("Rigidbody2D", "material.friction", {0, 100});
    limits.Set("Rigidbody2D", "material.bounciness", {0, 10});

    limits.Set("DistanceJoint2D", "anchor", {-kOffset, kOffset});
    limits.Set("DistanceJoint2D", "connectedAnchor", {-1e5, 1e5});
    limits.Set("DistanceJoint2D", "distance", {0, 1e4});

    // This becomes the view's half height, so the lower bound stays above zero.
    limits.Set("Camera", "orthographicSize", {0.01, 1e4});
    limits.Set("SkeletonAnimation", "timeScale", {-100, 100});
}

}  // namespace engine
