/*
 * Gives the arithmetic for positions, directions, rotations, tints and areas as plain structs that
 * are passed by value and hold no shared state. Operators build new values, while the compound
 * assignments change their left side and return it. Most of the code is inline, and the Euler
 * conversions, quaternion products and Slerp are just declared here. Interpolation takes its
 * factor as given, so a caller who wants to stay between the two ends passes it through Clamp01
 * first. Equality on the structs is exact, and Approximately offers a tolerance for single floats.
 */
#pragma once
// Small value types shared by the whole engine: vectors, rotations, colours.
#include <cmath>
#include <cstdint>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when lengths are just compared; the other side must then be squared
    // too: (3, 4) gives 25, to be tested against radius * radius.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    // A length of 1e-6 or less yields the zero vector instead of a division by almost nothing, so
    // callers cannot count on a unit result. (3, 4) has length 5 and becomes (0.6, 0.8).
    Vec2 Normalized() const {
        float m = Magnitude();
        return m > 1e-6f ? Vec2{x / m, y / m} : Vec2{};
    }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Magnitude(); }
    // A t outside 0 to 1 extrapolates: from (0, 0) to (10, 0), t = 1.5 gives (15, 0).
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
    static constexpr Vec2 Zero() { return {0, 0}; }
    static constexpr Vec2 One() { return {1, 1}; }
    static constexpr Vec2 Up() { return {0, 1}; }
    static constexpr Vec2 Right() { return {1, 0}; }
};
constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Lets a Vec2 go wherever a Vec3 is taken, at z = 0. The way back is explicit because it drops
    // z.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like the engines we mimic
    constexpr explicit operator Vec2() const { return {x, y}; }
    constexpr Vec2 XY() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    Vec3 Normalized() const {
        float m = Magnitude();
        return m > 1e-6f ? Vec3{x / m, y / m, z / m} : Vec3{};
    }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of arguments matters: Right with Up gives (0, 0, 1), which is Forward, and
    // swapping them flips the sign.
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
};
constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}

// Rotation as a unit quaternion. Euler angles are degrees applied z, then x, then y,
// so (0, 180, 0) mirrors a sprite horizontally and (0, 0, a) turns it in the plane.
struct Quat {
    // w starts at 1 so that a default Quat is the identity; four zeros would not be a rotation.
    float x = 0, y = 0, z = 0, w = 1;
    static constexpr Quat Identity() { return {}; }
    static Quat Euler(Vec3 degrees);
    static Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }
    static Quat AngleAxis(float degrees, Vec3 axis);
    Vec3 EulerAngles() const;  // each in [0, 360)
    Quat operator*(const Quat& o) const;
    Vec3 operator*(Vec3 v) const;  // rotate a vector
    // Negating x, y and z inverts a rotation only at unit length, which nothing here checks or
    // restores.
    Quat Inverse() const { return {-x, -y, -z, w}; }
    static Quat Slerp(Quat a, Quat b, float t);
    // Compares components, so q and its negation count as different although they turn a vector
    // the same way.
    bool operator==(const Quat&) const = default;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Rgb(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // x, y: the lower-left corner
    // All four edges count as inside, so a point on the border shared by two adjoining rects is in
    // both. A negative width or height is not normalised.
    constexpr bool Contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

// NaN fails both comparisons and comes back unchanged.
inline float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
// The tolerance is absolute, not scaled to the values: near 1000 neighbouring floats are about
// 6e-5 apart, so the default eps accepts just equal values there.
inline bool Approximately(float a, float b, float eps = 1e-5f) {
    return std::fabs(a - b) <= eps;
}

}  // namespace engine
