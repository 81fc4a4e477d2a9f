// Text labels on the headless frame: Turkish capitals, alignment, wrapping, the cache.
#include "DrawFixture.h"

#include "platform/sdl/SdlRenderDevice.h"

using namespace ld;
using namespace ld::test;

namespace {

// The box of lit pixels (any channel above 64) inside a region; empty when none.
struct Lit {
    int count = 0, left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    int width() const { return count ? right - left + 1 : 0; }
    int height() const { return count ? bottom - top + 1 : 0; }
};
Lit litPixels(const Image& img, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) {
    if (x1 < 0) x1 = img.width();
    if (y1 < 0) y1 = img.height();
    Lit l;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Rgb c = img.at(x, y);
            if (std::max({c.r, c.g, c.b}) <= 64) continue;
            ++l.count;
            l.left = std::min(l.left, x);
            l.right = std::max(l.right, x);
            l.top = std::min(l.top, y);
            l.bottom = std::max(l.bottom, y);
        }
    return l;
}

class TextDrawTest : public DrawFixture {
protected:
    SdlRenderDevice& device() { return *platform.device(); }

    // Draws one label alone on a black frame.
    std::unique_ptr<Image> label(const std::string& text, DrawText::Align align = DrawText::Align::center,
                                 bool wrap = false, Vec2 topLeft = {10, 10}, Vec2 size = {180, 80},
                                 float px = 32, Color color = Color::white()) {
        DrawText t;
        t.text = text;
        t.pixelSize = px;
        t.color = color;
        t.topLeft = topLeft;
        t.size = size;
        t.align = align;
        t.wrap = wrap;
        device().beginFrame(kW, kH, Color{0, 0, 0, 1});
        device().drawText(t);
        device().endFrame();
        if (!device().text().hasFont()) return nullptr;
        const std::string path = dir.file("text.png");
        if (!platform.saveScreenshot(path)) return nullptr;
        return std::make_unique<Image>(path);
    }
};

#define LABEL_OR_SKIP(var, ...)                               \
    auto var = label(__VA_ARGS__);                            \
    if (!device().text().hasFont()) GTEST_SKIP() << "no font"; \
    ASSERT_TRUE(var && var->ok())

TEST_F(TextDrawTest, TurkishCapitalsGetTheirOwnMarks) {
    LABEL_OR_SKIP(all, "ÇİZGİ IŞIK");
    EXPECT_GT(litPixels(*all).count, 100);

    // İ is an I with a dot above; Ş an S with a cedilla below. A font without them draws
    // an empty box of about the letters' height instead, with neither mark. (The game's
    // font lacks İ and Ğ: they are drawn as I and G with its own combining marks.)
    struct Pair {
        const char* plain;
        const char* marked;
        bool markAbove;
    } pairs[] = {{"I", "İ", true}, {"S", "Ş", false}, {"C", "Ç", false}, {"G", "Ğ", true}};
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.marked);
        const Lit plain = litPixels(*label(p.plain, DrawText::Align::left, false, {10, 10}, {180, 80}, 48));
        const Lit marked = litPixels(*label(p.marked, DrawText::Align::left, false, {10, 10}, {180, 80}, 48));
        ASSERT_GT(plain.count, 0);
        ASSERT_GT(marked.count, plain.count);
        if (p.markAbove) EXPECT_LT(marked.top, plain.top - 3);
        else EXPECT_GT(marked.bottom, plain.bottom + 3);
    }
}

TEST_F(TextDrawTest, LettersTheFontCannotDrawComeFromTheFallback) {
    // U+10FFFD is in no font: it shows the missing-glyph box. Greek and Cyrillic capitals
    // are not in Comic Neue but are in DejaVu Sans.
    LABEL_OR_SKIP(box, "\U0010FFFD", DrawText::Align::left, false, {10, 10}, {180, 80}, 48);
    const Lit missing = litPixels(*box);
    for (const char* letter : {"Ж", "Ω"}) {
        SCOPED_TRACE(letter);
        const Lit l = litPixels(*label(letter, DrawText::Align::left, false, {10, 10}, {180, 80}, 48));
        EXPECT_GT(l.count, 0);
        EXPECT_FALSE(l.count == missing.count && l.width() == missing.width() && l.top == missing.top);
    }
}

TEST_F(TextDrawTest, AlignmentPlacesTheLineInTheBox) {
    const Vec2 at{20, 10}, size{160, 80};
    LABEL_OR_SKIP(left, "Deniz", DrawText::Align::left, false, at, size);
    auto centre = label("Deniz", DrawText::Align::center, false, at, size);
    auto right = label("Deniz", DrawText::Align::right, false, at, size);
    const Lit l = litPixels(*left), c = litPixels(*centre), r = litPixels(*right);
    EXPECT_NEAR(l.left, at.x, 4);
    EXPECT_NEAR(r.right, at.x + size.x, 4);
    EXPECT_NEAR((c.left + c.right) / 2.0, at.x + size.x / 2, 3);
    // The line is centred vertically in the box.
    EXPECT_NEAR((c.top + c.bottom) / 2.0, at.y + size.y / 2, 8);
    EXPECT_EQ(l.width(), r.width());
}

TEST_F(TextDrawTest, WrappingBreaksLinesAtTheBoxWidth) {
    const std::string text = "Balık deniz yosun";
    LABEL_OR_SKIP(wide, text, DrawText::Align::center, false, {10, 0}, {90, 100}, 20);
    auto wrapped = label(text, DrawText::Align::center, true, {10, 0}, {90, 100}, 20);
    const Lit one = litPixels(*wide), many = litPixels(*wrapped);
    EXPECT_GT(one.width(), 90) << "unwrapped, the line runs over the box";
    EXPECT_LE(many.width(), 92);
    EXPECT_GT(many.height(), one.height() * 2);
}

TEST_F(TextDrawTest, ColourTintsWithoutNewTextures) {
    LABEL_OR_SKIP(red, "Ahtapot", DrawText::Align::center, false, {10, 10}, {180, 80}, 32, Color{1, 0, 0, 1});
    const size_t cached = device().text().cachedTextures();
    auto faded = label("Ahtapot", DrawText::Align::center, false, {10, 10}, {180, 80}, 32, Color{0, 0, 1, 0.5f});
    EXPECT_EQ(device().text().cachedTextures(), cached);
    int reddest = 0, bluest = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            reddest = std::max(reddest, red->at(x, y).r - red->at(x, y).b);
            bluest = std::max(bluest, faded->at(x, y).b);
            EXPECT_EQ(faded->at(x, y).r, 0);
        }
    EXPECT_GT(reddest, 200);
    EXPECT_NEAR(bluest, 128, 6) << "half alpha over black";
}

TEST_F(TextDrawTest, CacheStaysSmall) {
    LABEL_OR_SKIP(first, "0");
    DrawText t;
    t.size = {100, 50};
    for (int i = 0; i < 300; ++i) {
        t.text = std::to_string(i);
        device().drawText(t);
    }
    EXPECT_LE(device().text().cachedTextures(), TextRenderer::kCacheSize);
}

TEST_F(TextDrawTest, EmptyAndBrokenTextAreHarmless) {
    LABEL_OR_SKIP(some, "A");
    auto blank = label("");
    EXPECT_EQ(litPixels(*blank).count, 0);
    auto spaces = label("   ");
    EXPECT_EQ(litPixels(*spaces).count, 0);
    auto broken = label(std::string("A\xC3(\xFF", 4));
    EXPECT_GT(litPixels(*broken).count, 0);
}

} // namespace
