// Every line the game speaks by path is in the built assets in the boy's and the girl's
// voice, and every fish's name card has its picture.
#include "AssetFixture.h"

#include "audio/VoiceLines.h"
#include "core/Resources.h"
#include "scenes/FishRoster.h"

namespace ld::test {
namespace {

TEST(VoiceLinesTest, EveryLineTheGameSpeaksExistsInBothVoices) {
    if (!assetsBuilt()) GTEST_SKIP() << "the assets were not built";
    AssetWorld world(1366, 768);
    ASSERT_FALSE(voice::all().empty());
    for (const std::string& prefix : voice::all())
        for (int character = 0; character < 2; ++character) {
            SCOPED_TRACE(prefix + std::to_string(character));
            auto clip = loadClip(prefix + std::to_string(character));
            ASSERT_NE(clip, nullptr);
            EXPECT_GT(clip->length, 0.3f);
            EXPECT_TRUE(clip->spoken) << "the music ducks only under spoken clips";
        }
}

TEST(VoiceLinesTest, EveryFishHasItsNameCardPicture) {
    if (!assetsBuilt()) GTEST_SKIP() << "the assets were not built";
    AssetWorld world(1366, 768);
    for (const RosterFish& f : fishRoster())
        EXPECT_NE(loadSprite("MiniGames/fish" + std::to_string(f.number)), nullptr) << f.creature;
}

} // namespace
} // namespace ld::test
