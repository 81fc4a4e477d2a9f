/*
 * Checks how window and touch positions turn into engine pixels, and which finger or mouse input
 * becomes a pointer event. The mapping tests call free functions that keep no state. The
 * translator tests feed one object a sequence of calls, so each expectation depends on the calls
 * before it.
 */
#include "platform/sdl/PointerTranslator.h"

#include <gtest/gtest.h>

using namespace ld;

namespace {

TEST(PointerMapping, WindowPointsBecomeBottomLeftDrawablePixels) {
    struct Case {
        const char* name;
        Vec2 window, windowSize, drawable, engine;
    } cases[] = {
        {"top-left corner", {0, 0}, {800, 600}, {800, 600}, {0, 600}},
        {"bottom-left corner", {0, 600}, {800, 600}, {800, 600}, {0, 0}},
        {"bottom-right corner", {800, 600}, {800, 600}, {800, 600}, {800, 0}},
        {"a point", {100, 150}, {800, 600}, {800, 600}, {100, 450}},
        {"high-DPI: twice the pixels", {100, 150}, {800, 600}, {1600, 1200}, {200, 900}},
        {"high-DPI: uneven scale", {400, 300}, {800, 600}, {1200, 900}, {600, 450}},
        {"zero-sized window does not divide by zero", {5, 5}, {0, 0}, {10, 10}, {5, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The drawable's height does the flip, after scaling: 150 of 600 points on a 1200-pixel
        // drawable is 300 from the top, so 900 from the bottom. With a zero-sized window the point
        // goes unscaled, and 10 - 5 gives 5.
        const Vec2 e = windowToEngine(c.window, c.windowSize, c.drawable);
        EXPECT_FLOAT_EQ(e.x, c.engine.x);
        EXPECT_FLOAT_EQ(e.y, c.engine.y);
    }
}

TEST(PointerMapping, TouchFractionsBecomeDrawablePixels) {
    const Vec2 d{1366, 768};
    // Fractions also count from the top: 0.25 of 768 is 192 down, hence 576 up.
    const Vec2 tl = touchToEngine({0, 0}, d), br = touchToEngine({1, 1}, d), mid = touchToEngine({0.5f, 0.25f}, d);
    EXPECT_FLOAT_EQ(tl.x, 0);
    EXPECT_FLOAT_EQ(tl.y, 768);
    EXPECT_FLOAT_EQ(br.x, 1366);
    EXPECT_FLOAT_EQ(br.y, 0);
    EXPECT_FLOAT_EQ(mid.x, 683);
    EXPECT_FLOAT_EQ(mid.y, 576);
}

using T = PointerEvent::Type;

TEST(PointerTranslator, FirstFingerIsThePointerOthersAreIgnored) {
    PointerTranslator p;
    auto down = p.fingerDown(7, {10, 10});
    // An ignored input gives an empty result, so this must stop the test before the result is
    // dereferenced.
    ASSERT_TRUE(down);
    EXPECT_EQ(down->type, T::down);
    EXPECT_FALSE(p.fingerDown(8, {50, 50})) << "second finger";
    EXPECT_FALSE(p.fingerMotion(8, {55, 55}));
    auto move = p.fingerMotion(7, {12, 11});
    ASSERT_TRUE(move);
    EXPECT_EQ(move->type, T::move);
    EXPECT_FLOAT_EQ(move->x, 12);
    // Lifting the ignored finger must not release the pointer; finger 7 still gets its own up
    // event next.
    EXPECT_FALSE(p.fingerUp(8, {55, 55}));
    auto up = p.fingerUp(7, {12, 11});
    ASSERT_TRUE(up);
    EXPECT_EQ(up->type, T::up);
    // The second finger was never the pointer: lifting it later changes nothing, and the
    // next finger down becomes the pointer.
    EXPECT_FALSE(p.fingerUp(8, {55, 55}));
    EXPECT_TRUE(p.fingerDown(8, {60, 60}));
}

TEST(PointerTranslator, MouseEventsMadeFromTouchesDoNotCountTwice) {
    PointerTranslator p;
    ASSERT_TRUE(p.fingerDown(1, {10, 10}));
    EXPECT_FALSE(p.mouseButton(true, {10, 10}, true));
    EXPECT_FALSE(p.mouseMotion({11, 10}, true));
    EXPECT_FALSE(p.mouseButton(true, {10, 10}, false)) << "a real mouse waits while a finger is down";
    ASSERT_TRUE(p.fingerUp(1, {11, 10}));
    // The finger is already up here, so the made-from-touch flag alone has to reject this release.
    EXPECT_FALSE(p.mouseButton(false, {11, 10}, true));

    auto press = p.mouseButton(true, {3, 4}, false);
    ASSERT_TRUE(press);
    EXPECT_EQ(press->type, T::down);
    // The y comes back unchanged: the translator does no flipping of its own.
    EXPECT_FLOAT_EQ(press->y, 4);
    auto motion = p.mouseMotion({5, 4}, false);
    ASSERT_TRUE(motion);
    EXPECT_EQ(motion->type, T::move);
    auto release = p.mouseButton(false, {5, 4}, false);
    ASSERT_TRUE(release);
    EXPECT_EQ(release->type, T::up);
}

} // namespace
