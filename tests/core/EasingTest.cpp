/*
 * Checks the easing curves against reference numbers, their end points and the lookup from text to
 * curve. A name goes through findEase to an Ease value, which ease then evaluates at a time
 * between 0 and 1. The tests that cover the whole enum count from 0 up to Ease::spring, so they
 * need consecutive enumerators with spring as the last. The logging test swaps the log output,
 * which is shared by the process, and must put it back before it ends.
 */
#include "core/Easing.h"
#include "core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ld;

namespace {

// One reference value. The curve is held by name rather than as an Ease, so each row also passes
// through the lookup.
struct Point {
    const char* name;
    float t;
    float expected;
};

// Worked out from the closed forms, outside the code under test.
const Point kPoints[] = {
    {"linear", 0.2f, 0.2f},
    {"linear", 0.5f, 0.5f},
    {"linear", 0.8f, 0.8f},
    {"easeInQuad", 0.2f, 0.04f},
    {"easeInQuad", 0.5f, 0.25f},
    {"easeInQuad", 0.8f, 0.64f},
    {"easeOutQuad", 0.2f, 0.36f},
    {"easeOutQuad", 0.5f, 0.75f},
    {"easeOutQuad", 0.8f, 0.96f},
    {"easeInOutQuad", 0.2f, 0.08f},
    {"easeInOutQuad", 0.3f, 0.18f},
    {"easeInOutQuad", 0.5f, 0.5f},
    {"easeInOutQuad", 0.7f, 0.82f},
    {"easeInOutQuad", 0.8f, 0.92f},
    {"easeInCubic", 0.2f, 0.008f},
    {"easeInCubic", 0.5f, 0.125f},
    {"easeInCubic", 0.8f, 0.512f},
    {"easeOutCubic", 0.2f, 0.488f},
    {"easeOutCubic", 0.5f, 0.875f},
    {"easeOutCubic", 0.8f, 0.992f},
    {"easeInOutCubic", 0.2f, 0.032f},
    {"easeInOutCubic", 0.3f, 0.108f},
    {"easeInOutCubic", 0.5f, 0.5f},
    {"easeInOutCubic", 0.7f, 0.892f},
    {"easeInOutCubic", 0.8f, 0.968f},
    {"easeInQuart", 0.5f, 0.0625f},
    {"easeOutQuart", 0.2f, 0.5904f},
    {"easeInOutQuart", 0.3f, 0.0648f},
    {"easeInOutQuart", 0.7f, 0.9352f},
    {"easeInQuint", 0.8f, 0.32768f},
    {"easeOutQuint", 0.2f, 0.67232f},
    {"easeInOutQuint", 0.3f, 0.03888f},
    {"easeInOutQuint", 0.7f, 0.96112f},
    {"easeInSine", 0.2f, 0.0489435f},
    {"easeInSine", 0.5f, 0.2928932f},
    {"easeInSine", 0.8f, 0.6909830f},
    {"easeOutSine", 0.2f, 0.3090170f},
    {"easeOutSine", 0.5f, 0.7071068f},
    {"easeOutSine", 0.8f, 0.9510565f},
    {"easeInOutSine", 0.2f, 0.0954915f},
    {"easeInOutSine", 0.3f, 0.2061074f},
    {"easeInOutSine", 0.5f, 0.5f},
    {"easeInOutSine", 0.8f, 0.9045085f},
    {"easeInExpo", 0.2f, 0.00390625f},
    {"easeInExpo", 0.5f, 0.03125f},
    {"easeInExpo", 0.8f, 0.25f},
    {"easeOutExpo", 0.2f, 0.75f},
    {"easeOutExpo", 0.5f, 0.96875f},
    {"easeOutExpo", 0.8f, 0.99609375f},
    {"easeInOutExpo", 0.2f, 0.0078125f},
    {"easeInOutExpo", 0.3f, 0.03125f},
    {"easeInOutExpo", 0.5f, 0.5f},
    {"easeInOutExpo", 0.7f, 0.96875f},
    {"easeInOutExpo", 0.8f, 0.9921875f},
    {"easeInCirc", 0.8f, 0.4f},
    {"easeOutCirc", 0.2f, 0.6f},
    {"easeInOutCirc", 0.3f, 0.1f},
    {"easeInOutCirc", 0.7f, 0.9f},
    // One point in each arc of the bounce.
    {"easeOutBounce", 0.2f, 0.3025f},
    {"easeOutBounce", 0.5f, 0.765625f},
    {"easeOutBounce", 0.8f, 0.94f},
    {"easeOutBounce", 0.95f, 0.9845312f},
    {"easeInBounce", 0.2f, 0.06f},
    {"easeInBounce", 0.5f, 0.234375f},
    {"easeInBounce", 0.8f, 0.6975f},
    {"easeInBounce", 0.95f, 0.9810937f},
    {"easeInOutBounce", 0.2f, 0.11375f},
    {"easeInOutBounce", 0.3f, 0.045f},
    {"easeInOutBounce", 0.5f, 0.5f},
    {"easeInOutBounce", 0.7f, 0.955f},
    {"easeInOutBounce", 0.8f, 0.88625f},
    {"easeInBack", 0.2f, -0.0464506f},
    {"easeInBack", 0.5f, -0.0876975f},
    {"easeInBack", 0.8f, 0.2941978f},
    {"easeOutBack", 0.2f, 0.7058022f},
    {"easeOutBack", 0.5f, 1.0876975f},
    {"easeOutBack", 0.8f, 1.0464506f},
    {"easeInOutBack", 0.2f, -0.0925557f},
    {"easeInOutBack", 0.5f, 0.5f},
    {"easeInOutBack", 0.8f, 1.0925557f},
    {"easeOutElastic", 0.2f, 1.125f},
    {"easeOutElastic", 0.5f, 1.015625f},
    {"easeOutElastic", 0.8f, 1.0019531f},
    {"easeInElastic", 0.2f, -0.0019531f},
    {"easeInElastic", 0.5f, -0.015625f},
    {"easeInElastic", 0.8f, -0.125f},
    {"easeInOutElastic", 0.2f, -0.0039063f},
    {"easeInOutElastic", 0.3f, 0.0239389f},
    {"easeInOutElastic", 0.5f, 0.5f},
    {"easeInOutElastic", 0.8f, 1.0039062f},
    {"spring", 0.2f, 0.5572999f},
    {"spring", 0.5f, 1.0510158f},
    {"spring", 0.8f, 0.9723576f},
};

// Example: easeOutQuad at 0.2 is 1 - 0.8 * 0.8 = 0.36. The in-out curves have rows on both sides
// of 0.5, where their formula changes: easeInOutQuad gives 2 * 0.3 * 0.3 = 0.18 at 0.3 and 1 -
// 0.18 = 0.82 at 0.7.
TEST(EasingTest, CurvesMatchReferenceValues) {
    for (const auto& p : kPoints) {
        auto e = findEase(p.name);
        // Must stop the test here, since reading an empty optional on the next line would be
        // undefined.
        ASSERT_TRUE(e.has_value()) << p.name;
        // The margin is absolute because the table holds values rounded to about seven decimals,
        // and some lie close to zero.
        EXPECT_NEAR(ease(*e, p.t), p.expected, 2e-6f) << p.name << " at " << p.t;
    }
}

TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOneAndClampsTime) {
    // A curve added after spring would not be visited until this bound is moved.
    for (int i = 0; i <= static_cast<int>(Ease::spring); ++i) {
        const Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(easeName(e));
        // Compared with a margin, as a relative comparison leaves almost no room around zero.
        EXPECT_NEAR(ease(e, 0.0f), 0.0f, 1e-6f);
        EXPECT_FLOAT_EQ(ease(e, 1.0f), 1.0f);
        // Exact equality is meant: a time outside the range has to be evaluated as the nearest
        // end, so -0.5 counts as 0 and 3 as 1.
        EXPECT_EQ(ease(e, -0.5f), ease(e, 0.0f));
        EXPECT_EQ(ease(e, 3.0f), ease(e, 1.0f));
    }
}

TEST(EasingTest, NamesRoundTripAndIgnoreLetterCase) {
    for (int i = 0; i <= static_cast<int>(Ease::spring); ++i) {
        const Ease e = static_cast<Ease>(i);
        // findEase returns an optional, and an empty one is unequal to any curve, so this also
        // fails when the name is not found.
        EXPECT_EQ(findEase(easeName(e)), e);
    }
    EXPECT_EQ(findEase("EaseOutBounce"), Ease::easeOutBounce);
    EXPECT_EQ(findEase("LINEAR"), Ease::linear);
    // The beginning of several real names, but not a whole one: a partial match must not count.
    EXPECT_FALSE(findEase("easeOut").has_value());
    EXPECT_FALSE(findEase("").has_value());
}

TEST(EasingTest, UnknownNameIsLinearAndLogged) {
    std::vector<std::string> lines;
    // The sink holds a reference to the local vector, so it has to be removed before this test
    // returns.
    logging::setSink([&lines](const std::string& l) { lines.push_back(l); });
    logging::setStderr(false);
    EXPECT_EQ(easeByName("easeOutWobble"), Ease::linear);
    EXPECT_FLOAT_EQ(ease("easeOutWobble", 0.3f), 0.3f);
    // A known name adds no log line. The value is 1 - 2^-5 = 0.96875.
    EXPECT_FLOAT_EQ(ease("easeOutExpo", 0.5f), 0.96875f);
    logging::setSink(nullptr);
    logging::setStderr(true);
    // Two lines, one for each use of the unknown name above. This assertion can leave the test
    // early, so it comes after the log output is restored.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("easeOutWobble"), std::string::npos);
}

} // namespace
