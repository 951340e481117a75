/*
 * Makes, combines and blends rotations as quaternions. Euler() and AngleAxis() build them from
 * degrees through one radian helper, EulerAngles() goes back to degrees, and the vector product
 * turns a point. That product holds for unit quaternions, so the helper needs a unit axis.
 */
#include "engine/math.h"

#include <algorithm>

namespace engine {

namespace {
Quat AxisAngleRad(Vec3 axis, float rad) {
    float s = std::sin(rad * 0.5f);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(rad * 0.5f)};
}
float Wrap360(float deg) {
    float d = std::fmod(deg, 360.0f);
    // fmod keeps the sign of its input: -450 leaves -90, which becomes 270.
    if (d < 0) d += 360.0f;
    // Values a hair below 360 read as 0, so (0, 180, 0) never comes back as (0, 180, 359.99998).
    if (d >= 360.0f - 1e-4f) d = 0;
    return d;
}
}  // namespace

Quat Quat::Euler(Vec3 e) {
    // z first, then x, then y: q = qy * qx * qz.
    Quat qx = AxisAngleRad({1, 0, 0}, e.x * kDeg2Rad);
    Quat qy = AxisAngleRad({0, 1, 0}, e.y * kDeg2Rad);
    Quat qz = AxisAngleRad({0, 0, 1}, e.z * kDeg2Rad);
    return qy * qx * qz;
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    return AxisAngleRad(axis.Normalized(), degrees * kDeg2Rad);
}

Vec3 Quat::EulerAngles() const {
    // Inverse of Euler() for the z-x-y order.
    float sinX = 2.0f * (w * x - y * z);
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float ex, ey, ez;
    // Within about 0.26 degrees of x = ±90, y and z turn about the same line and only their
    // difference or sum can be told. Z is set to 0 and y takes it all: (90, 50, 20) reads back as
    // (90, 30, 0).
    if (std::fabs(sinX) > 0.99999f) {
        ex = std::copysign(kPi / 2, sinX);
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
        ez = 0;
    } else {
        ex = std::asin(sinX);
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
    }
    return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * w + Vec3::Cross(u, t);
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation, so flipping b takes the shorter way round.
    if (dot < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    // sin(theta) nears 0 here and is a poor divisor, so blend straight and restore unit length.
    if (dot > 0.9995f) {
        Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
        float n = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
        return {r.x / n, r.y / n, r.z / n, r.w / n};
    }
    float theta = std::acos(dot);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

}  // namespace engine
