// The fish book over a saved progress: what it shows of each creature and object, what a
// tap on an entry does, its pages and its way back, that it leaves the progress as it
// found it, and where its parts lie on screens from 4:3 to 21:9.
#include "ShellFixture.h"

#include "core/Audio.h"
#include "core/UIButton.h"
#include "core/UIGraphic.h"
#include "core/UIText.h"
#include "progress/HiddenObjectsFile.h"
#include "scenes/FishRoster.h"
#include "shell/FishBookController.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace ld::test {
namespace {

std::vector<std::uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct FishBookTest : ShellFixture {
    void SetUp() override {
        store.setInt("Sound", 1);
        store.setInt("GameCharacter", 1);
    }
    // Opens the book; the voices of the fish that a test taps are made in code.
    void open(int w = 1366, int h = 768, const std::string& scene = "FishBook") {
        start(w, h);
        std::vector<std::string> voices{"Sound_Info_0/fish3", "Sound_Info_1/fish3", "Sound_Info_1/fish2",
                                        "Sounds_Intro/book_1"};
        for (int p = 1; p <= 5; ++p) voices.push_back("Sounds_Intro/book_page" + std::to_string(p) + "_1");
        for (const auto& path : voices) {
            auto clip = std::make_shared<AudioClip>();
            clip->length = 4;
            engine->resources().addClip(path, clip);
        }
        engine->loadSceneNow(scene);
        frames(2); // the effect player follows the sound setting from its first physics step
    }
    FishBookController& book() { return *find("FishBook")->getComponent<FishBookController>(); }
    AudioSource& voice() { return *find("Sound&MusicManager")->getComponent<AudioSource>(); }
    GameObject* entry(const std::string& key) {
        for (auto& e : book().entries)
            if (e.key == key) return e.card.get();
        return nullptr;
    }
    int index(const std::string& key) {
        for (size_t i = 0; i < book().entries.size(); ++i)
            if (book().entries[i].key == key) return static_cast<int>(i);
        return -1;
    }
    void showPageOf(const std::string& key) { book().showPage(book().entries[static_cast<size_t>(index(key))].page); }
};

TEST_F(FishBookTest, EveryRosterFishHasOneCardOnItsAreasPageAndEveryObjectOneOnTheLast) {
    open();
    auto& entries = book().entries;
    ASSERT_EQ(entries.size(), fishRoster().size() + kHiddenObjectCount);
    for (const RosterFish& f : fishRoster()) {
        const std::string key = "fish" + std::to_string(f.number);
        ASSERT_EQ(std::count_if(entries.begin(), entries.end(), [&](auto& e) { return e.key == key; }), 1) << key;
        EXPECT_EQ(entries[static_cast<size_t>(index(key))].page, f.area - 1) << key;
        EXPECT_EQ(entry(key)->parent(), book().pages[static_cast<size_t>(f.area - 1)].get()) << key;
    }
    for (int n = 0; n < kHiddenObjectCount; ++n)
        EXPECT_EQ(entries[static_cast<size_t>(index(hiddenObjectName(n)))].page, 4) << n;
}

// Each entry as the progress has it: in colour with its name once found, dark with a "?"
// otherwise. A fish counts as found only with "OK", as everywhere else in the game.
TEST_F(FishBookTest, EntriesShowWhatTheProgressHoldsAndOnlyThat) {
    store.setString("fish3", "OK");
    store.setString("fish41", "OK");
    store.setString("fish2", "ok");
    store.setString("fish5", "");
    ASSERT_TRUE(HiddenObjectsFile::write(data.path(), {"hidden_7", "hidden_0"}));
    open();
    struct Case {
        const char* key;
        bool found;
    };
    const Case cases[] = {{"fish3", true},    {"fish41", true},    {"fish2", false},
                          {"fish5", false},   {"fish1", false},    {"hidden_0", true},
                          {"hidden_7", true}, {"hidden_6", false}, {"hidden_23", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        GameObject* card = entry(c.key);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(book().isFound(index(c.key)), c.found);
        const Color tint = card->child(0)->getComponent<Graphic>()->color;
        EXPECT_EQ(tint, c.found ? Color::white() : book().silhouette);
        EXPECT_EQ(card->child(1)->activeSelf(), c.found);
        EXPECT_EQ(card->child(2)->activeSelf(), !c.found);
    }
    EXPECT_EQ(entry("fish3")->child(1)->getComponent<Text>()->text, "Seahorse");
}

// A damaged file is read as far as it goes and left exactly as it was.
TEST_F(FishBookTest, ADamagedObjectsFileShowsWhatStillReadsAndStaysUntouched) {
    auto bytes = HiddenObjectsFile::encode({"hidden_4", "hidden_9", "hidden_11"});
    bytes.resize(bytes.size() - 14); // the last name and the end record are cut off
    const std::string path = HiddenObjectsFile::path(data.path());
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    open();
    EXPECT_TRUE(book().isFound(index("hidden_4")));
    EXPECT_TRUE(book().isFound(index("hidden_9")));
    EXPECT_FALSE(book().isFound(index("hidden_11")));
    engine->loadSceneNow("Menu");
    frames(2);
    EXPECT_EQ(fileBytes(path), bytes);
}

TEST_F(FishBookTest, AVisitWritesNoKeyAndNoFile) {
    store.setString("fish3", "OK");
    store.setInt("coinCount", 12);
    store.deleteKey("Sound"); // the sound settings are not switched on here, as the menu does
    const auto before = store.all();
    open();
    showPageOf("fish3");
    ASSERT_TRUE(tapObject("fish3"));
    ASSERT_TRUE(tapObject("CloseView"));
    ASSERT_TRUE(tapObject("BackButton"));
    // Up to the moment the menu comes (which switches the settings on).
    seconds(1.9f);
    ASSERT_EQ(scene(), "FishBook");
    EXPECT_EQ(store.all(), before);
    EXPECT_FALSE(std::filesystem::exists(HiddenObjectsFile::path(data.path())));
}

// A discovered fish opens large and speaks in the chosen character's voice; a tap on the
// picture speaks again; an undiscovered one neither opens nor speaks.
TEST_F(FishBookTest, ATapOnAFoundFishShowsItLargeAndSpeaksItsLines) {
    store.setString("fish3", "OK");
    for (int character : {0, 1}) {
        SCOPED_TRACE(character);
        store.setInt("GameCharacter", character);
        open();
        showPageOf("fish3");

        ASSERT_TRUE(tapObject("fish2"));
        EXPECT_FALSE(find("FishView"));
        EXPECT_FALSE(voice().isPlaying());

        ASSERT_TRUE(tapObject("fish3"));
        ASSERT_TRUE(find("FishView"));
        EXPECT_EQ(book().bigName->text, "Seahorse");
        ASSERT_TRUE(voice().isPlaying());
        EXPECT_EQ(voice().clip, engine->resources().loadClip("Sound_Info_" + std::to_string(character) + "/fish3"));

        seconds(1.0f);
        ASSERT_TRUE(tapObject("BigPicture"));
        EXPECT_LT(voice().playTime(), 0.1f);

        ASSERT_TRUE(tapObject("CloseView"));
        EXPECT_FALSE(find("FishView"));
        EXPECT_FALSE(voice().isPlaying());
    }
}

TEST_F(FishBookTest, WithSoundOffAFoundFishOpensSilently) {
    store.setString("fish3", "OK");
    store.setInt("Sound", 0);
    open();
    showPageOf("fish3");
    ASSERT_TRUE(tapObject("fish3"));
    EXPECT_TRUE(find("FishView"));
    EXPECT_FALSE(voice().isPlaying());
}

// The arrows turn the pages and a voice says each page's title; the book opens on the
// first page without a word, since the menu's line may still be playing.
TEST_F(FishBookTest, ArrowsPageThroughTheAreasToTheObjectsAndStopAtTheEnds) {
    open();
    EXPECT_FALSE(voice().isPlaying());
    const char* titles[] = {"Coral Reef", "Kelp Forest", "Open Ocean", "Deep Sea", "Found Treasures"};
    for (int p = 0; p < 5; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(book().page(), p);
        if (p > 0) {
            EXPECT_TRUE(voice().isPlaying());
            EXPECT_EQ(voice().clip,
                      engine->resources().loadClip("Sounds_Intro/book_page" + std::to_string(p + 1) + "_1"));
        }
        EXPECT_EQ(find("Title")->child(0)->getComponent<Text>()->text, titles[p]);
        EXPECT_EQ(find("Previous") != nullptr, p > 0);
        EXPECT_EQ(find("Next") != nullptr, p < 4);
        for (int q = 0; q < 5; ++q) {
            EXPECT_EQ(book().pages[static_cast<size_t>(q)]->activeSelf(), q == p);
            EXPECT_EQ(find("Dots")->child(q)->child(0)->activeSelf(), q == p);
        }
        if (p < 4) {
            ASSERT_TRUE(tapObject("Next"));
        }
    }
    ASSERT_TRUE(tapObject("Previous"));
    EXPECT_EQ(book().page(), 3);
}

// The back key presses whatever carries the tag "BackButton": the large view while it is
// open, then the corner button that leads to the menu.
TEST_F(FishBookTest, TheBackKeyClosesTheLargeViewFirstThenLeavesForTheMenu) {
    store.setString("fish1", "OK");
    open();
    ASSERT_TRUE(tapObject("fish1"));
    ASSERT_TRUE(find("FishView"));
    auto pressBack = [&] {
        GameObject* b = engine->findWithTag("BackButton");
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(tapObject(b->name));
    };
    pressBack();
    EXPECT_FALSE(find("FishView"));
    seconds(2.5f);
    EXPECT_EQ(scene(), "FishBook");
    pressBack();
    seconds(2.5f);
    EXPECT_EQ(scene(), "Menu");
}

TEST_F(FishBookTest, TheMenusBookButtonSaysWhatItIsAndOpensTheBook) {
    open(1366, 768, "Menu");
    ASSERT_TRUE(tapObject("FishBookButton"));
    EXPECT_TRUE(voice().isPlaying());
    EXPECT_EQ(voice().clip, engine->resources().loadClip("Sounds_Intro/book_1"));
    seconds(2.5f);
    EXPECT_EQ(scene(), "FishBook");
}

// On every shape the cards lie inside the window and clear of the arrows, the back button
// and the title; the arrows stay above the bottom edge.
TEST_F(FishBookTest, PagesFitEveryScreenShapeFromFourThirdsToTwentyOneNinths) {
    struct Shape {
        int w, h;
    };
    for (const Shape sh :
         {Shape{1024, 768}, Shape{2048, 1536}, Shape{1366, 768}, Shape{2400, 1080}, Shape{2520, 1080}}) {
        SCOPED_TRACE(std::to_string(sh.w) + "x" + std::to_string(sh.h));
        open(sh.w, sh.h);
        auto rect = [&](const std::string& name) { return *engine->ui().screenRect(*find(name)); };
        auto overlap = [](const ScreenRect& a, const ScreenRect& b) {
            return a.topLeft.x < b.topLeft.x + b.size.x && b.topLeft.x < a.topLeft.x + a.size.x &&
                   a.topLeft.y < b.topLeft.y + b.size.y && b.topLeft.y < a.topLeft.y + a.size.y;
        };
        const float W = static_cast<float>(sh.w), H = static_cast<float>(sh.h);
        for (int p = 0; p < 5; ++p) {
            book().showPage(p);
            frames(1);
            const ScreenRect back = rect("BackButton"), title = rect("Title");
            for (const auto& e : book().entries) {
                if (e.page != p) continue;
                SCOPED_TRACE(e.key);
                const ScreenRect r = *engine->ui().screenRect(*e.card);
                EXPECT_GE(r.topLeft.x, 0);
                EXPECT_GE(r.topLeft.y, 0);
                EXPECT_LE(r.topLeft.x + r.size.x, W);
                EXPECT_LE(r.topLeft.y + r.size.y, H);
                EXPECT_FALSE(overlap(r, back));
                EXPECT_FALSE(overlap(r, title));
                for (const char* arrow : {"Previous", "Next"})
                    if (find(arrow)) {
                        EXPECT_FALSE(overlap(r, rect(arrow))) << arrow;
                    }
            }
            for (const char* arrow : {"Previous", "Next"})
                if (find(arrow)) {
                    const ScreenRect a = rect(arrow);
                    EXPECT_GE(a.topLeft.x, 0);
                    EXPECT_LE(a.topLeft.x + a.size.x, W);
                    EXPECT_LT(a.topLeft.y + a.size.y, H * 0.85f) << arrow;
                }
        }
    }
}

} // namespace
} // namespace ld::test
