// Downloaded image bytes drawn by the render device: PNG and JPEG decode from memory
// into the picture; anything else, or a picture cut short, draws nothing and the frame
// goes on.
#include "DrawFixture.h"
#include "Fetchers.h"

#include "core/Log.h"
#include "platform/headless/TableHttpClient.h"

#include <fstream>
#include <iterator>

using namespace ld;
using namespace ld::test;

namespace {

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The quadrant picture at 64 x 64, saved as a JPEG (large enough for its colours to
// survive the compression near each quadrant's centre).
std::string quadrantJpeg(const std::string& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return {};
    auto* px = static_cast<std::uint32_t*>(s->pixels);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            px[y * (s->pitch / 4) + x] = y < 32 ? (x < 32 ? 0xFFFF0000u : 0xFF00FF00u)
                                                : (x < 32 ? 0xFF0000FFu : 0xFFFFFF00u);
    const bool ok = IMG_SaveJPG(s, path.c_str(), 95) == 0;
    SDL_FreeSurface(s);
    return ok ? fileBytes(path) : std::string();
}

// The same PNG with the compressed pixels overwritten: every chunk still fits, so only
// the decoder can tell.
std::string corruptPixels(std::string png) {
    const size_t idat = png.find("IDAT");
    if (idat == std::string::npos) return {};
    for (size_t i = idat + 4; i < png.size() - 16; ++i) png[i] = '\x5A';
    return png;
}

class DownloadedImageTest : public DrawFixture {
protected:
    TableHttpClient* table = nullptr;
    void SetUp() override {
        DrawFixture::SetUp();
        auto owned = std::make_unique<TableHttpClient>();
        table = owned.get();
        engine.setHttpClient(std::move(owned));
    }
};

TEST_F(DownloadedImageTest, PngAndJpegBytesDrawTheirPictureAndBadBytesDrawNothing) {
    const std::string png = fileBytes(quadrants->file);
    const std::string jpeg = quadrantJpeg(dir.file("q.jpg"));
    ASSERT_FALSE(png.empty());
    ASSERT_FALSE(jpeg.empty());
    struct Case {
        const char* name;
        int status;
        std::string body;
        float pixelsPerUnit; // the picture covers 4 x 4 world units
        int width;           // read from the header; 0 when there is none
        bool drawn;
    } cases[] = {
        {"png", 200, png, 2, 8, true},
        {"jpeg", 200, jpeg, 16, 64, true},
        {"png cut short after its header", 200, png.substr(0, 40), 2, 0, false},
        {"png whose chunks are garbage", 200, png.substr(0, 33) + std::string(200, '\x5A'), 2, 0, false},
        {"png whose pixel data is garbage", 200, corruptPixels(png), 2, 8, false},
        {"an error page", 404, "<html><body>Not Found</body></html>", 2, 0, false},
        {"nothing at all", 200, "", 2, 0, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string url = "https://games.example/icons/" + std::to_string(n++);
        table->answer(url, c.status, c.body);
        GameObject* o = engine.createObject("icon");
        o->addComponent<SpriteRenderer>();
        auto* fetcher = o->addComponent<IconFetcher>();
        fetcher->url = url;
        fetcher->pixelsPerUnit = c.pixelsPerUnit;
        for (int i = 0; i < 3; ++i) engine.frame(1 / 60.f);
        ASSERT_TRUE(fetcher->resumed);
        auto* sr = o->getComponent<SpriteRenderer>();
        ASSERT_NE(sr->sprite, nullptr);
        EXPECT_EQ(sr->sprite->width, c.width);
        for (int shot = 0; shot < 2; ++shot) { // a failed picture is not tried again, and still draws nothing
            auto img = shoot();
            ASSERT_TRUE(img && img->ok());
            const Rgb tl = img->at(90, 40), tr = img->at(110, 40), bl = img->at(90, 60), br = img->at(110, 60);
            if (c.drawn) {
                EXPECT_TRUE(tl.near(kRed, 40)) << tl;
                EXPECT_TRUE(tr.near(kGreen, 40)) << tr;
                EXPECT_TRUE(bl.near(kBlue, 40)) << bl;
                EXPECT_TRUE(br.near(kYellow, 40)) << br;
            } else {
                for (Rgb p : {tl, tr, bl, br}) EXPECT_TRUE(p.near(kBlack)) << p;
            }
        }
        o->setActive(false); // out of the next case's picture
    }
}

} // namespace
