#include "game/LevelFixture.h"

#include "collectibles/HiddenObjectController.h"
#include "collectibles/HiddenObjectItem.h"
#include "common/LogCapture.h"
#include "core/Audio.h"
#include "core/Sprite.h"
#include "core/Tween.h"
#include "core/UI.h"
#include "progress/HiddenObjectsFile.h"
#include "progress/Keys.h"

#include <filesystem>
#include <fstream>
#include <set>

namespace ld::test {
namespace {

// A tiny level of any name: the controller, ten hiding places a side, a strip of three.
void buildTinyLevel(Scene& s) {
    GameObject* root = s.createObject("HiddenObjects");
    auto* c = root->addComponent<HiddenObjectController>();
    for (const char* sideName : {"Left", "Right"}) {
        GameObject* side = s.createObject(sideName, root);
        for (int i = 0; i < 10; ++i) {
            GameObject* p = s.createObject("Place" + std::to_string(i), side);
            p->setLocalPosition({(sideName[0] == 'L' ? -1.0f : 1.0f) * (2.0f + i), 0, 0});
            p->addComponent<SpriteRenderer>();
        }
        (sideName[0] == 'L' ? c->leftContent : c->rightContent) = Ref<GameObject>(side);
    }
    GameObject* strip = s.createObject("Slots");
    for (int i = 0; i < 3; ++i) {
        GameObject* slot = s.createObject("Slot" + std::to_string(i), strip);
        slot->addComponent<Image>();
        slot->addComponent<Button>()->setInteractable(false);
    }
    c->hiddenItemsPanel = Ref<GameObject>(strip);
}

struct HiddenObjectTest : LevelFixture {
    LogCapture log;
    // A level scene (the real first area, or a tiny one of another name), run until its
    // objects are placed.
    void enter(const std::string& scene) {
        if (scene == "GamePlay1") {
            load(scene);
        } else {
            registerGameScenes(engine);
            engine.registerScene(scene, buildTinyLevel);
            engine.loadSceneNow(scene);
        }
        frames(2);
    }
    HiddenObjectController* controller() {
        return engine.find("HiddenObjects")->getComponent<HiddenObjectController>();
    }
    struct Placed {
        int number;
        bool left;
        GameObject* place;
    };
    std::vector<Placed> placed() {
        std::vector<Placed> out;
        for (const char* side : {"Left", "Right"})
            for (auto& p : engine.find("HiddenObjects")->findChild(side)->children())
                if (p->getComponent<HiddenObjectItem>()) {
                    auto* sr = p->getComponent<SpriteRenderer>();
                    const std::string name = sr && sr->sprite ? sr->sprite->name : "";
                    out.push_back({parseHiddenObjectNumber(name).value_or(-1), side[0] == 'L', p.get()});
                }
        return out;
    }
    // The strip as "name:found" per slot ("-" for an empty slot).
    std::vector<std::string> strip() {
        std::vector<std::string> out;
        for (auto& slot : controller()->hiddenItemsPanel->children()) {
            auto* img = slot->getComponent<Image>();
            const bool found = slot->getComponent<Button>()->interactable();
            out.push_back(img->sprite ? img->sprite->name + (found ? ":found" : ":hidden") : "-");
        }
        return out;
    }
    void store(const std::vector<std::string>& names) { ASSERT_TRUE(HiddenObjectsFile::write(data.path(), names)); }
    std::vector<std::string> stored() { return HiddenObjectsFile::read(data.path()).names; }
    // Leaves the level the way a scene change does (its objects go, their destroy calls run).
    void leave() {
        engine.registerScene("Away", [](Scene&) {});
        engine.loadSceneNow("Away");
    }
    bool logged(const std::string& line) { return log.has(line); }
};

// The template sprites exist without the art only as named sprites; give each object one.
void giveArt(Engine& engine) {
    for (int n = 0; n < 24; ++n) {
        auto sp = std::make_shared<Sprite>();
        sp->name = "hidden_" + std::to_string(n);
        sp->width = sp->height = 280;
        sp->pixelsPerUnit = 200;
        engine.resources().addSprite("HiddenObjects/hidden_" + std::to_string(n), sp);
    }
}

TEST_F(HiddenObjectTest, AFirstVisitHidesThreeDifferentObjectsOfTheLevelAtMostTwoASide) {
    giveArt(engine);
    registerGameScenes(engine);
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        engine.random().seed(seed);
        engine.loadSceneNow("GamePlay1");
        frames(2);
        auto p = placed();
        ASSERT_EQ(p.size(), 3u);
        std::set<int> numbers;
        int left = 0;
        for (auto& o : p) {
            numbers.insert(o.number);
            left += o.left;
            EXPECT_GE(o.number, 0);
            EXPECT_LE(o.number, 5);
            if (distanceXY(o.place->position(), diver()->position()) > 6) {
                EXPECT_EQ(o.place->localScale().x, 0) << "hidden until the diver comes near";
            }
        }
        EXPECT_EQ(numbers.size(), 3u);
        EXPECT_GE(left, 1);
        EXPECT_LE(left, 2);
        EXPECT_EQ(controller()->itemCount, 3);
        for (const std::string& slot : strip()) EXPECT_NE(slot.find(":hidden"), std::string::npos) << slot;
    }
}

TEST_F(HiddenObjectTest, TheStoredListDecidesTheStripAndTheSet) {
    struct Case {
        const char* scene;
        std::vector<std::string> file;
        std::vector<std::string> strip; // "-" empty, name:found, or "?" for a placed one
        std::set<int> mayPlace;
        int itemCount;
    } cases[] = {
        // Three of the first area found: the set is complete, the strip starts empty.
        {"GamePlay1", {"hidden_0", "hidden_1", "hidden_2", "hidden_8"}, {"?", "?", "?"}, {3, 4, 5}, 3},
        // Only hidden_8 belongs to the second area.
        {"GamePlay2",
         {"hidden_0", "hidden_1", "hidden_2", "hidden_8"},
         {"hidden_8:found", "?", "?"},
         {6, 7, 9, 10, 11},
         2},
        // All six found: the area starts over.
        {"GamePlay1",
         {"hidden_0", "hidden_1", "hidden_2", "hidden_3", "hidden_4", "hidden_5"},
         {"?", "?", "?"},
         {0, 1, 2, 3, 4, 5},
         3},
        // Four of the third area: one of the new set is found already.
        // The set is topped up with one found before, which may be hidden_15 itself: then its
        // slot shows it as to be found again.
        {"GamePlay3",
         {"hidden_12", "hidden_13", "hidden_14", "hidden_15"},
         {"hidden_15:", "?", "?"},
         {12, 13, 14, 15, 16, 17},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene + std::string(" ") + std::to_string(c.file.size()));
        store(c.file);
        giveArt(engine);
        enter(c.scene);
        auto p = placed();
        EXPECT_EQ(static_cast<int>(p.size()), c.itemCount);
        EXPECT_EQ(controller()->itemCount, c.itemCount);
        for (auto& o : p) EXPECT_TRUE(c.mayPlace.count(o.number)) << o.number;
        auto s = strip();
        ASSERT_EQ(s.size(), c.strip.size());
        for (size_t i = 0; i < s.size(); ++i)
            if (std::string(c.strip[i]) != "?") {
                EXPECT_EQ(s[i].rfind(c.strip[i], 0), 0u) << s[i];
            }
        // Every object hidden in this visit waits in the strip, not yet found.
        for (auto& o : p)
            EXPECT_NE(std::find(s.begin(), s.end(), hiddenObjectName(o.number) + ":hidden"), s.end()) << o.number;
        EXPECT_EQ(controller()->collectedHiddenObjects, c.file) << "nothing is lost from the list";
        leave();
        EXPECT_EQ(stored(), c.file);
        std::filesystem::remove(HiddenObjectsFile::path(data.path()));
    }
}

TEST_F(HiddenObjectTest, ABadFileIsLoggedTheLevelPlaysAndNothingReadIsThrownAway) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        std::vector<std::string> keptInList; // names the controller still holds
    } cases[] = {
        {"truncated",
         [](const std::string& path) {
             auto bytes = HiddenObjectsFile::encode({"hidden_0", "hidden_1", "hidden_2", "hidden_3"});
             bytes.resize(bytes.size() - 1);
             std::ofstream(path, std::ios::binary)
                 .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
         },
         {}},
        {"not a hidden object",
         [](const std::string& path) {
             auto bytes = HiddenObjectsFile::encode({"hidden_7", "treasure", "hidden_1"});
             std::ofstream(path, std::ios::binary)
                 .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
         },
         {"hidden_7", "treasure", "hidden_1"}},
        {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.lines.clear();
        const std::string path = HiddenObjectsFile::path(data.path());
        std::filesystem::remove_all(path);
        std::filesystem::remove_all(path + ".unreadable");
        c.make(path);
        enter("GamePlay1");
        EXPECT_TRUE(logged("HiddenObject - hiddenObjects.list Read error..."));
        EXPECT_EQ(placed().size(), 3u);
        EXPECT_EQ(controller()->collectedHiddenObjects, c.keptInList);
        leave();
        if (c.keptInList.empty()) {
            EXPECT_TRUE(std::filesystem::exists(path + ".unreadable")) << "the unreadable file is kept aside";
            EXPECT_TRUE(stored().empty());
        } else {
            EXPECT_EQ(HiddenObjectsFile::readRaw(data.path()).names, c.keptInList);
        }
    }
}

// The whole life of one object: it grows as the diver comes, shrinks as it leaves,
// flies into the strip when touched, is announced, counted and finally stored.
TEST_F(HiddenObjectTest, TouchedItFliesIntoTheStripIsAnnouncedCountedAndStoredOnLeaving) {
    giveArt(engine);
    prefs().setInt("Sound", 1);
    prefs().setInt(std::string(keys::kGameCharacter), 1);
    for (int k = 1; k <= 3; ++k)
        for (int ch = 0; ch < 2; ++ch) {
            auto clip = std::make_shared<AudioClip>();
            clip->name = "object_" + std::to_string(k) + "_" + std::to_string(ch);
            clip->length = 2;
            engine.resources().addClip("Sounds_Intro/" + clip->name, clip);
        }
    enter("GamePlay1");
    auto p = placed();
    ASSERT_FALSE(p.empty());
    GameObject* obj = p[0].place;
    const Vec3 at = obj->position();
    for (size_t i = 1; i < p.size(); ++i) engine.destroy(p[i].place); // only one in the diver's way
    frames(1);
    auto* item = obj->getComponent<HiddenObjectItem>();
    auto park = [&](Vec3 where) {
        diver()->setPosition(where);
        move()->destination = where;
    };
    park({at.x + 4.0f, at.y, 0}); // near, not touching
    seconds(0.7f);
    EXPECT_FLOAT_EQ(obj->localScale().x, item->toScale.x) << "grown into view";
    park({at.x + 12.0f, at.y, 0});
    seconds(0.7f);
    EXPECT_FLOAT_EQ(obj->localScale().x, 0) << "shrunk away";
    park({at.x + 4.0f, at.y, 0});
    seconds(0.7f);
    park(at);
    frames(3);
    EXPECT_TRUE(item->collectFlag);
    AudioSource* voice = engine.find("Sound&MusicManager")->getComponent<AudioSource>();
    ASSERT_TRUE(voice->clip);
    EXPECT_EQ(voice->clip->name, "object_1_1") << "the first find of a set, in the girl's voice";
    EXPECT_TRUE(voice->isPlaying());
    seconds(2.6f); // 1.5 s to the middle, 1 s into the strip
    EXPECT_EQ(controller()->itemCount, 2);
    EXPECT_EQ(controller()->collectedHiddenObjects.size(), 1u);
    EXPECT_EQ(status()->objectCount, 0) << "the counter follows 1.25 s later";
    seconds(1.4f);
    EXPECT_EQ(status()->objectCount, 1);
    EXPECT_TRUE(stored().empty()) << "nothing is written at the moment of a find";
    leave();
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_EQ(parseHiddenObjectNumber(stored()[0]), p[0].number);
}

// An install that lost an object's picture still counts and stores that object by name.
TEST_F(HiddenObjectTest, AnObjectWithoutItsPictureIsStillStoredByName) {
    enter("GamePlay1");
    auto p = placed(); // without art every placed number reads as -1
    ASSERT_FALSE(p.empty());
    for (size_t i = 1; i < p.size(); ++i) engine.destroy(p[i].place);
    const std::string expected = p[0].place->getComponent<HiddenObjectItem>()->itemName;
    diver()->setPosition(p[0].place->position());
    move()->destination = diver()->position();
    seconds(4.5f);
    ASSERT_EQ(controller()->collectedHiddenObjects.size(), 1u);
    EXPECT_EQ(controller()->collectedHiddenObjects[0], expected);
    EXPECT_TRUE(parseHiddenObjectNumber(expected).has_value());
}

// A phone may kill the game once it is in the background: the finds are written then.
TEST_F(HiddenObjectTest, SuspendingWritesTheFoundObjects) {
    enter("GamePlay1");
    controller()->addCollectedObject("hidden_4");
    engine.suspend();
    EXPECT_EQ(stored(), std::vector<std::string>{"hidden_4"});
}

// Leaving before the first frame has read nothing: the file must stay as it was.
TEST_F(HiddenObjectTest, ALevelLeftBeforeItsFirstFrameLeavesTheFileAlone) {
    store({"hidden_0", "hidden_9"});
    load();
    leave();
    EXPECT_EQ(stored(), (std::vector<std::string>{"hidden_0", "hidden_9"}));
}

} // namespace
} // namespace ld::test
