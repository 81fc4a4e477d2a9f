/*
 * Computes easing curves and translates between them and their names. ease() clamps the time and
 * hands it to one switch that holds the formulas, working in double and rounding to float at the
 * end. The name lookups share one table that is indexed by the enum value, so the table and the
 * enum have to stay in the same order. An unknown name or enum value falls back to linear.
 */
#include "core/Easing.h"

#include "core/Log.h"

#include <array>
#include <cctype>
#include <cmath>
#include <string>

namespace ld {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Overshoot of the back curves (about 10 %).
constexpr double kBack = 1.70158;

// Four parabolas that meet at 1, where the ball touches. Since d * d = n, the first reaches n / (d
// * d) = 1 at t = 1 / d.
double outBounce(double t) {
    constexpr double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        // Centres the second arc: its ends lie 0.5 / d away, so they give 0.25 + 0.75 = 1. The
        // later arcs work alike, with 0.0625 + 0.9375 and 0.015625 + 0.984375.
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// The second half mirrors the first, and both give 0.5 in the middle. With p = 2, t = 0.25 gives
// 0.125 and t = 0.75 gives 0.875.
double inOutPow(double t, double p) {
    return t < 0.5 ? std::pow(2 * t, p) / 2 : 1 - std::pow(-2 * t + 2, p) / 2;
}

// Expects t already clamped to 0..1: beyond 1 the circular curves would take the root of a
// negative number and spring a fractional power of one, giving NaN.
double curve(Ease e, double t) {
    switch (e) {
    case Ease::linear: return t;
    case Ease::easeInQuad: return t * t;
    case Ease::easeOutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::easeInOutQuad: return inOutPow(t, 2);
    case Ease::easeInCubic: return t * t * t;
    case Ease::easeOutCubic: return 1 - std::pow(1 - t, 3);
    case Ease::easeInOutCubic: return inOutPow(t, 3);
    case Ease::easeInQuart: return std::pow(t, 4);
    case Ease::easeOutQuart: return 1 - std::pow(1 - t, 4);
    case Ease::easeInOutQuart: return inOutPow(t, 4);
    case Ease::easeInQuint: return std::pow(t, 5);
    case Ease::easeOutQuint: return 1 - std::pow(1 - t, 5);
    case Ease::easeInOutQuint: return inOutPow(t, 5);
    case Ease::easeInSine: return 1 - std::cos(t * kPi / 2);
    case Ease::easeOutSine: return std::sin(t * kPi / 2);
    case Ease::easeInOutSine: return -(std::cos(kPi * t) - 1) / 2;
    // The exponential curves never reach their ends by formula; the ends are pinned.
    case Ease::easeInExpo: return t <= 0 ? 0 : std::pow(2, 10 * t - 10);
    case Ease::easeOutExpo: return t >= 1 ? 1 : 1 - std::pow(2, -10 * t);
    case Ease::easeInOutExpo:
        if (t <= 0) return 0;
        if (t >= 1) return 1;
        return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
    case Ease::easeInCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::easeOutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::easeInOutCirc:
        return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                       : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::easeInBounce: return 1 - outBounce(1 - t);
    case Ease::easeOutBounce: return outBounce(t);
    case Ease::easeInOutBounce: return t < 0.5 ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
    case Ease::easeInBack: return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::easeOutBack: {
        double u = t - 1;
        return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::easeInOutBack: {
        // The larger overshoot cancels out at the join: at t = 0.5 the first half is ((c + 1) - c)
        // / 2 = 0.5.
        constexpr double c = kBack * 1.525;
        return t < 0.5 ? (4 * t * t * ((c + 1) * 2 * t - c)) / 2
                       : ((2 * t - 2) * (2 * t - 2) * ((c + 1) * (2 * t - 2) + c) + 2) / 2;
    }
    case Ease::easeInElastic:
        if (t <= 0) return 0;
        if (t >= 1) return 1;
        return -std::pow(2, 10 * t - 10) * std::sin((10 * t - 10.75) * (2 * kPi / 3));
    case Ease::easeOutElastic:
        if (t <= 0) return 0;
        if (t >= 1) return 1;
        return std::pow(2, -10 * t) * std::sin((10 * t - 0.75) * (2 * kPi / 3)) + 1;
    case Ease::easeInOutElastic: {
        if (t <= 0) return 0;
        if (t >= 1) return 1;
        // Shared by both halves. At t = 0.5 the sine is -1, so each half gives 0.5 and they join.
        const double s = std::sin((20 * t - 11.125) * (2 * kPi / 4.5));
        return t < 0.5 ? -(std::pow(2, 20 * t - 10) * s) / 2 : (std::pow(2, -20 * t + 10) * s) / 2 + 1;
    }
    case Ease::spring:
        // A damped wobble that overshoots and settles on 1.
        return (std::sin(t * kPi * (0.2 + 2.5 * t * t * t)) * std::pow(1 - t, 2.2) + t) * (1 + 1.2 * (1 - t));
    }
    // Reached only by a value that is not an enumerator.
    return t;
}

// Entry i names enumerator i. The size counts on spring being last, and a missing name would leave
// a null pointer that findEase() cannot compare.
constexpr std::array<const char*, static_cast<int>(Ease::spring) + 1> kNames = {
    "linear",         "easeInQuad",      "easeOutQuad",      "easeInOutQuad",   "easeInCubic",
    "easeOutCubic",   "easeInOutCubic",  "easeInQuart",      "easeOutQuart",    "easeInOutQuart",
    "easeInQuint",    "easeOutQuint",    "easeInOutQuint",   "easeInSine",      "easeOutSine",
    "easeInOutSine",  "easeInExpo",      "easeOutExpo",      "easeInOutExpo",   "easeInCirc",
    "easeOutCirc",    "easeInOutCirc",   "easeInBounce",     "easeOutBounce",   "easeInOutBounce",
    "easeInBack",     "easeOutBack",     "easeInOutBack",    "easeInElastic",   "easeOutElastic",
    "easeInOutElastic", "spring",
};

// The casts matter because std::tolower is undefined for negative char values.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

float ease(Ease e, float t) {
    if (!(t > 0)) t = 0; // NaN counts as the start
    if (t > 1) t = 1;
    return static_cast<float>(curve(e, t));
}

const char* easeName(Ease e) {
    // A negative value becomes huge as size_t, so one comparison covers both ends.
    auto i = static_cast<std::size_t>(e);
    return i < kNames.size() ? kNames[i] : "linear";
}

std::optional<Ease> findEase(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (sameIgnoringCase(name, kNames[i])) return static_cast<Ease>(i);
    return std::nullopt;
}

Ease easeByName(std::string_view name) {
    if (auto e = findEase(name)) return *e;
    debugLog("Unknown easing \"" + std::string(name) + "\", using linear");
    return Ease::linear;
}

float ease(std::string_view name, float t) { return ease(easeByName(name), t); }

} // namespace ld
