/*
 * Implements stepped movement and quaternion rotation. Quat::euler builds a rotation from three
 * single-axis quaternions, and Quat::eulerAngles undoes exactly that order, so the two must change
 * together. Rotating and reading angles both assume a unit quaternion.
 */
#include "core/Math.h"

namespace ld {

Vec3 moveTowards(Vec3 from, Vec3 to, float maxStep) {
    Vec3 d = to - from;
    float len = d.length();
    if (len <= maxStep || len == 0.0f) return to;
    return from + d * (maxStep / len);
}

float moveTowards(float from, float to, float maxStep) {
    if (std::fabs(to - from) <= maxStep) return to;
    return from + (to > from ? maxStep : -maxStep);
}

// The product applies o first and then this rotation.
Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::rotate(Vec3 v) const {
    // v' = q v q^-1, expanded.
    float tx = 2 * (y * v.z - z * v.y);
    float ty = 2 * (z * v.x - x * v.z);
    float tz = 2 * (x * v.y - y * v.x);
    return {v.x + w * tx + (y * tz - z * ty), v.y + w * ty + (z * tx - x * tz),
            v.z + w * tz + (x * ty - y * tx)};
}

Quat Quat::normalized() const {
    float n = std::sqrt(x * x + y * y + z * z + w * w);
    // A zero quaternion has no direction to keep, so it becomes the identity instead of dividing
    // by zero.
    if (n == 0.0f) return {};
    return {x / n, y / n, z / n, w / n};
}

Quat Quat::euler(Vec3 d) {
    auto axis = [](float deg, int which) {
        float h = deg * kDegToRad * 0.5f;
        float s = std::sin(h), c = std::cos(h);
        return which == 0 ? Quat{s, 0, 0, c} : which == 1 ? Quat{0, s, 0, c} : Quat{0, 0, s, c};
    };
    // z first, then x, then y: q = qy * qx * qz.
    return axis(d.y, 1) * axis(d.x, 0) * axis(d.z, 2);
}

float wrapDegrees360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative remainder plus 360 can round to exactly 360, which must become 0 to stay
    // below the upper bound.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

Vec3 Quat::eulerAngles() const {
    // Inverse of euler() for the y * x * z order.
    float sinX = 2 * (w * x - y * z);
    // Rounding can push the value just past 1, where asin would return NaN.
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float ex, ey, ez;
    // Near x = ±90 degrees, y and z turn about the same line and can't be told apart, so z becomes
    // 0 and y takes the whole turn: euler(90, 30, 10) reads back as about (90, 20, 0).
    if (std::fabs(sinX) > 0.99999f) {
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z)) * kRadToDeg;
        ez = 0;
    } else {
        ex = std::asin(sinX) * kRadToDeg;
        ey = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y)) * kRadToDeg;
        ez = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z)) * kRadToDeg;
    }
    return {wrapDegrees360(ex), wrapDegrees360(ey), wrapDegrees360(ez)};
}

} // namespace ld
