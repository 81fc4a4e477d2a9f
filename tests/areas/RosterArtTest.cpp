// Every creature of the roster has what the levels and the aquarium need of it: its
// template, its body and tail in the built art and in the fish layout, and a short
// description in both voices.
#include "AssetFixture.h"

#include "core/Resources.h"
#include "scenes/FishRoster.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace ld::test {
namespace {

// A child listens to the whole description before the fish swims on: it must stay short.
constexpr float kLongestClip = 7.0f;

TEST(RosterArtTest, EveryFishHasItsTemplateArtLayoutAndBothVoices) {
    if (!assetsBuilt()) GTEST_SKIP() << "the assets were not built";
    AssetWorld world(1366, 768);
    std::ifstream in(std::string(LD_ASSET_DIR) + "/Fish/layout.json");
    const auto layout = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(layout.is_object() && layout.contains("fish"));
    int fish = 0;
    for (const RosterFish& f : fishRoster()) {
        ++fish;
        const std::string n = std::to_string(f.number);
        SCOPED_TRACE("fish" + n + " (" + std::string(f.creature) + ")");
        GameObject* tmpl = loadTemplate("Fish/fish" + n);
        ASSERT_NE(tmpl, nullptr);
        EXPECT_EQ(tmpl->name, "Fish" + n);
        for (const char* part : {"_body", "_tail"}) {
            auto sprite = loadSprite("Fish/fish" + n + part);
            ASSERT_NE(sprite, nullptr) << part;
            EXPECT_GT(sprite->width, 0);
        }
        ASSERT_TRUE(layout["fish"].contains("fish" + n));
        EXPECT_TRUE(layout["fish"]["fish" + n].contains("body"));
        EXPECT_TRUE(layout["fish"]["fish" + n].contains("tail"));
        for (int character = 0; character < 2; ++character) {
            auto clip = loadClip("Sound_Info_" + std::to_string(character) + "/fish" + n);
            ASSERT_NE(clip, nullptr) << "voice " << character;
            EXPECT_GT(clip->length, 0.5f) << "voice " << character;
            EXPECT_LE(clip->length, kLongestClip) << "voice " << character;
        }
    }
    EXPECT_EQ(fish, 40);
    EXPECT_NE(loadSprite("Fish/fish30_puffed"), nullptr) << "the balloon fish blown up";
}

} // namespace
} // namespace ld::test
