// Every screen of the game built in Turkish shows Turkish words: each label with a letter
// in it reads as a text of the Turkish table, none is left in English.
#include "AssetFixture.h"

#include "core/Resources.h"
#include "core/UIText.h"

#include <functional>
#include <set>

namespace ld::test {
namespace {

bool hasLetter(const std::string& s) {
    // Every byte from 0x80 up, such as the two of a UTF-8 ı, counts as a letter, while a label
    // like "12" has none and is left out. The unsigned char keeps std::isalpha within the range it
    // accepts.
    for (unsigned char c : s)
        if (std::isalpha(c) || c >= 0x80) return true;
    return false;
}

void collectLabels(const GameObject& o, const std::string& scene, std::vector<std::string>& out) {
    // The object's own labels come before its children's, each as "scene/object: text", so a
    // failure names the place as well as the words.
    for (const Text* t : o.getComponents<Text>())
        if (hasLetter(t->text)) out.push_back(scene + "/" + o.name + ": " + t->text);
    for (const auto& c : o.children()) collectLabels(*c, scene, out);
}

TEST(LanguageScreensTest, EveryLabelOfEveryScreenIsATurkishTextInTurkish) {
    if (!assetsBuilt()) GTEST_SKIP() << "the assets were not built";
    AssetWorld world(1366, 768);
    Resources& res = world.engine->resources();
    const TextTable& turkish = res.texts("tr");
    ASSERT_FALSE(turkish.ids().empty()) << "no Turkish texts in the index";
    std::set<std::string> shown;
    // A label carries the shown text and not its id, so the set holds the values. The ids come
    // from the same table, which is why find is dereferenced unchecked.
    for (const std::string& id : turkish.ids()) shown.insert(*turkish.find(id));

    world.engine->prefs().setString("GameLanguage", "tr");
    for (const char* scene : {"Splash", "Menu", "CharacterChooser", "LevelChooser", "GamePlay1", "GamePlay2",
                              "GamePlay3", "GamePlay4", "Aquarium", "FishBook", "ParentsCorner", "SeeYouLater"}) {
        SCOPED_TRACE(scene);
        world.engine->loadSceneNow(scene);
        world.frames(2);
        // If a screen had moved on by itself within the two frames, another scene's labels would
        // be checked under this name.
        ASSERT_EQ(world.engine->activeSceneName(), scene);
        EXPECT_EQ(res.language(), "tr");
        std::vector<std::string> labels;
        for (const auto& root : world.engine->activeScene()->roots()) collectLabels(*root, scene, labels);
        for (const std::string& label : labels) {
            // The cut is at the first ": ", so a text with a colon of its own stays whole:
            // "Menu/Label: A: B" gives "A: B".
            const std::string text = label.substr(label.find(": ") + 2);
            EXPECT_TRUE(shown.count(text)) << label << " is not a Turkish text";
        }
    }
}

TEST(LanguageScreensTest, AChangedChoiceShowsFromTheNextSceneOn) {
    if (!assetsBuilt()) GTEST_SKIP() << "the assets were not built";
    AssetWorld world(1366, 768);
    auto label = [&world] {
        std::vector<std::string> labels;
        for (const auto& root : world.engine->activeScene()->roots()) collectLabels(*root, "", labels);
        return labels;
    };
    world.engine->loadSceneNow("CharacterChooser");
    world.frames(1);
    EXPECT_EQ(label(), std::vector<std::string>{"/Label: Who dives today?"});
    // The same scene is loaded again, so the stored language is what differs between the two
    // labels.
    world.engine->prefs().setString("GameLanguage", "tr");
    world.engine->loadSceneNow("CharacterChooser");
    world.frames(1);
    EXPECT_EQ(label(), std::vector<std::string>{"/Label: Bugün kim dalıyor?"});
}

} // namespace
} // namespace ld::test
