// Vectors and rotations shared by the engine and the game.
// World positions are in world units; 100 UI pixels make one world unit.
// Rotations are unit quaternions (x, y, z, w) or Euler angles in degrees,
// applied in the order z, then x, then y (the order a 2D-first engine uses).
#pragma once

#include <algorithm>
#include <cmath>

namespace ld {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    static constexpr Vec3 one() { return {1, 1, 1}; }
};

// Component-wise product and quotient (scales).
constexpr Vec3 mul(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline Vec3 divSafe(Vec3 a, Vec3 b) {
    auto d = [](float n, float m) { return m == 0.0f ? 0.0f : n / m; };
    return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}

inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
inline float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
// Distance in the x-y plane, z ignored.
inline float distanceXY(Vec3 a, Vec3 b) { return (a.xy() - b.xy()).length(); }

constexpr float clamp01(float t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }
constexpr float lerp(float a, float b, float t) { return a + (b - a) * t; }
// Interpolation with t clamped to 0..1.
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) {
    t = clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
constexpr Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
// Moves from `from` towards `to` by at most `maxStep`, never past it.
Vec3 moveTowards(Vec3 from, Vec3 to, float maxStep);
float moveTowards(float from, float to, float maxStep);
// A value below lo becomes lo; otherwise a value above hi becomes hi.
constexpr float clampLoFirst(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Quat&) const = default;
    Quat operator*(const Quat& o) const;
    Vec3 rotate(Vec3 v) const;
    Quat inverse() const { return {-x, -y, -z, w}; }
    Quat normalized() const;
    static Quat identity() { return {}; }
    // Euler angles in degrees; rotation about z first, then x, then y.
    static Quat euler(Vec3 degrees);
    static Quat euler(float x, float y, float z) { return euler(Vec3{x, y, z}); }
    // Euler angles in degrees, each in [0, 360).
    Vec3 eulerAngles() const;
};

float wrapDegrees360(float deg);

// An RGBA colour with channels in 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color rgb(unsigned hex, float alpha = 1) {
        return {((hex >> 16) & 0xFF) / 255.0f, ((hex >> 8) & 0xFF) / 255.0f, (hex & 0xFF) / 255.0f, alpha};
    }
};

} // namespace ld
