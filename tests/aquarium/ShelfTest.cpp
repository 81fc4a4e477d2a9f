/*
 * Checks what the shelf holds when the aquarium opens and how the panel fits and slides. The
 * entries come from the scene's own list, the bought and placed marks in the store, and the file
 * of found hidden objects. Most tests therefore write that saved state first, call open(), and
 * then compare names, tags, press areas and copies. Tests that loop over cases open the aquarium
 * again for each one.
 */
#include "aquarium/AquariumFixture.h"

#include "core/UIText.h"
#include "scenes/aquarium/AquariumScene.h"

#include <cmath>
#include <fstream>

namespace ld::test {
namespace {

using ShelfTest = AquariumFixture;

// The order the shelf has with nothing bought or found, taken from shelfItems(), so the
// expectations follow the list when entries are added.
std::vector<std::string> sceneOrder() {
    std::vector<std::string> out;
    for (const ShelfItem& i : shelfItems()) out.emplace_back(i.name);
    return out;
}

bool isNumber(const std::string& line) {
    // The empty check matters because all_of is true for an empty string. Only plain digits pass,
    // so a line with a sign, a point or a space is not taken for an index.
    return !line.empty() && std::all_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; });
}

TEST_F(ShelfTest, AFreshInstallationShowsTheSceneEntriesInOrderWithTheirPrices) {
    open();
    EXPECT_EQ(entryNames(), sceneOrder());
    int priced = 0;
    for (const ShelfItem& item : shelfItems()) {
        SCOPED_TRACE(std::string(item.name));
        GameObject* e = entry(std::string(item.name));
        EXPECT_EQ(e->tag, "StoreItem");
        EXPECT_TRUE(interactable(e));
        // Only the free entries can be pulled out; the locked ones show their price.
        EXPECT_EQ(areaOn(e), item.price == 0);
        // Free entries are done here, since the checks below need a price tag as first child.
        if (item.price == 0) continue;
        ++priced;
        ASSERT_TRUE(e->child(0));
        EXPECT_TRUE(e->child(0)->activeSelf());
        EXPECT_EQ(AquariumStoreOperations::priceOf(*e), item.price);
    }
    EXPECT_GE(static_cast<int>(shelfItems().size()), 12);
    // The floor is one third: of 12 entries, at least 4 must have a price.
    EXPECT_GE(priced * 3, static_cast<int>(shelfItems().size())) << "about half are bought with coins";
    EXPECT_TRUE(placed().empty());
    // A bare number in the log is the index of a bought entry, so a fresh installation must have
    // none.
    EXPECT_TRUE(std::none_of(log.begin(), log.end(), isNumber));
}

TEST_F(ShelfTest, BoughtEntriesComeFirstTheHighestSceneIndexForemost) {
    const std::vector<std::string> order = sceneOrder();
    store.setInt(keys::aquariumBought(order[2]), 1);
    store.setInt(keys::aquariumBought(order[5]), 1);
    open();
    // The order that results when bought entries are moved to the front one by one in scene order:
    // moving 2 gives 2, 0, 1, 3, 4, 5, and moving 5 then gives 5, 2, 0, 1, 3, 4. Entries from 6 on
    // keep their places.
    std::vector<std::string> expected{order[5], order[2], order[0], order[1], order[3], order[4]};
    expected.insert(expected.end(), order.begin() + 6, order.end());
    EXPECT_EQ(entryNames(), expected);
    std::vector<std::string> indices;
    std::copy_if(log.begin(), log.end(), std::back_inserter(indices), isNumber);
    // The log lists the indices upwards, the reverse of how the two entries stand on the shelf.
    EXPECT_EQ(indices, (std::vector<std::string>{"2", "5"}));
}

// A priced entry in each of its four saved states, at the start of a visit.
TEST_F(ShelfTest, APricedEntryStartsAsItsBoughtMarkAndItsPlaceSay) {
    // The first two fields are the saved state, the rest what must follow. The entry shows its tag
    // unless bought, reacts unless placed, and can be pulled out only if bought and not placed. A
    // placed copy shows the tag unless bought and can be moved only if bought. In rows without a
    // copy the last two fields are not read.
    struct Case {
        bool bought, placed;
        bool entryTag, entryFree, entryArea;
        bool copyTag, copyArea;
    };
    const Case cases[] = {
        {false, false, true, true, false, false, false},
        {true, false, false, true, true, false, false},
        // Left placed by an earlier copy of the game without being bought: locked in both places.
        {false, true, true, false, false, true, false},
        {true, true, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bought " << c.bought << " placed " << c.placed);
        // An empty store for each case, so that no mark from the row before is left.
        store = MemoryPreferences{};
        if (c.bought) store.setInt(keys::aquariumBought("castle"), 1);
        if (c.placed) store.setString(keys::aquariumPlaced("castle"), "1.5,-2,0");
        open();
        GameObject* e = entry("castle");
        EXPECT_EQ(e->child(0)->activeSelf(), c.entryTag);
        EXPECT_EQ(interactable(e), c.entryFree);
        EXPECT_EQ(areaOn(e), c.entryArea);
        GameObject* copy = find("castle_item");
        ASSERT_EQ(copy != nullptr, c.placed);
        if (!copy) continue;
        EXPECT_EQ(copy->parent(), items());
        EXPECT_EQ(copy->tag, "Untagged");
        EXPECT_FLOAT_EQ(copy->position().x, 1.5f);
        EXPECT_FLOAT_EQ(copy->position().y, -2.0f);
        // The stored depth is kept as it is: 0 here, not the -1 that a freshly pulled copy gets.
        EXPECT_FLOAT_EQ(copy->position().z, 0.0f);
        EXPECT_EQ(copy->child(0)->activeSelf(), c.copyTag);
        EXPECT_EQ(areaOn(copy), c.copyArea);
        // The rebuilt copy must know its entry, just as a pulled one does, so that throwing it
        // away can free that entry.
        EXPECT_EQ(copy->getComponent<AquariumDragDrop>()->parent.get(), e);
    }
}

TEST_F(ShelfTest, APositionThatCannotBeReadCountsAsNotPlaced) {
    // Two numbers, words, an empty or blank piece, wrong separators, and nan are no position. 1e39
    // is beyond the range of a float. 500 and -101 are ordinary numbers but too far out, while the
    // next test shows that 40 and -30 are still accepted.
    const char* texts[] = {"1,2",      "abc",     "a,b,c",    "1,,3",  "nan,0,0",
                           "1e39,0,0", "500,0,0", "0,-101,0", "1;2;3", " , , "};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        store = MemoryPreferences{};
        store.setString(keys::aquariumPlaced("rock"), text);
        open();
        EXPECT_FALSE(find("rock_item"));
        EXPECT_TRUE(placed().empty());
        EXPECT_TRUE(interactable(entry("rock")));
        EXPECT_TRUE(areaOn(entry("rock")));
        // The refused text is part of the log line, so each case looks for its own message.
        EXPECT_EQ(count("Aquarium - aquarium_rock_item is no position: " + std::string(text)), 1);
    }
}

TEST_F(ShelfTest, ExtraPiecesAfterThreeNumbersAreIgnoredAndAFarPlaceComesBackAtTheEdge) {
    // The fourth piece is dropped and the first three still count, so text with more added at its
    // end stays readable.
    store.setString(keys::aquariumPlaced("rock"), "1,2,3,something newer");
    store.setString(keys::aquariumPlaced("shell"), "40,-30,0");
    open();
    ASSERT_TRUE(find("rock_item"));
    EXPECT_FLOAT_EQ(find("rock_item")->position().x, 1);
    EXPECT_FLOAT_EQ(find("rock_item")->position().z, 3);
    // Placed on a much wider screen: the item waits at the edge of this one.
    ASSERT_TRUE(find("shell_item"));
    Camera* cam = engine->mainCamera();
    // The item's position is what is held to the view, so x stops at half the view's width and y
    // at the lower edge.
    EXPECT_FLOAT_EQ(find("shell_item")->position().x, cam->halfWidth());
    EXPECT_FLOAT_EQ(find("shell_item")->position().y, -cam->orthographicSize);
}

TEST_F(ShelfTest, FoundObjectsStandInFrontTheLastFoundForemost) {
    // The file lists hidden_3 before hidden_10, and the shelf shows them the other way round,
    // ahead of the scene's entries.
    ASSERT_TRUE(HiddenObjectsFile::write(data.path(), {"hidden_3", "hidden_10"}));
    store.setString(keys::aquariumPlaced("hidden_3"), "-2,1,-1");
    open();
    std::vector<std::string> names = entryNames();
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[0], "hidden_10");
    EXPECT_EQ(names[1], "hidden_3");
    EXPECT_EQ(std::vector<std::string>(names.begin() + 2, names.end()), sceneOrder());
    GameObject* e = entry("hidden_10");
    EXPECT_EQ(e->tag, "StoreItem");
    EXPECT_TRUE(areaOn(e)) << "found objects can be pulled out at once";
    // An entry added for a found object must add no scaling of its own, or it would differ in size
    // from its place in the row.
    EXPECT_FLOAT_EQ(e->lossyScale().x, content()->lossyScale().x);
    auto* box = dynamic_cast<BoxArea*>(e->getComponent<TriggerArea>());
    ASSERT_TRUE(box);
    // The press area has to match the entry's size on the shelf, so that a pull can start anywhere
    // on the picture.
    EXPECT_EQ(box->size(), uiSize(*e));
    // A placed found object has its copy back and its entry in use.
    ASSERT_TRUE(find("hidden_3_item"));
    EXPECT_FLOAT_EQ(find("hidden_3_item")->position().x, -2);
    EXPECT_FALSE(interactable(entry("hidden_3")));
}

TEST_F(ShelfTest, AFileThatCannotBeUsedKeepsWhatWasBuiltAndSaysSo) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::vector<std::string> front; // the found objects expected in front
    };
    const std::string readError(kHiddenObjectsReadErrorLog);
    // Reading stops at the first name that cannot be used, and what came before it stays. In the
    // second case hidden_4 appears, but hidden_5 is lost although it is a good name, because it
    // follows "starfish".
    const Case cases[] = {
        {"garbage", {1, 2, 3, 4, 5}, {}},
        {"a name that is no hidden object",
         HiddenObjectsFile::encode({"hidden_4", "starfish", "hidden_5"}),
         {"hidden_4"}},
        {"an object that does not exist", HiddenObjectsFile::encode({"hidden_1", "hidden_99"}), {"hidden_1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The inner block closes the stream, so all bytes are in the file before open() reads
            // it. Truncating removes what the case before wrote.
            std::ofstream f(HiddenObjectsFile::path(data.path()), std::ios::binary | std::ios::trunc);
            f.write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
        }
        open();
        // The three cases log the same text, so a count of one relies on each open() starting with
        // a fresh log.
        EXPECT_EQ(count(readError), 1);
        std::vector<std::string> names = entryNames();
        EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + static_cast<long>(c.front.size())), c.front);
        // The total catches what the comparison of the front alone would miss: an extra found
        // object, or a scene entry lost because of the bad file.
        EXPECT_EQ(names.size(), c.front.size() + shelfItems().size());
    }
}

TEST_F(ShelfTest, TheShelfSpansTheScreenOnEveryShape) {
    const std::pair<int, int> shapes[] = {{1024, 768}, {1366, 768}, {2048, 1536}, {2400, 1080}};
    for (auto [w, h] : shapes) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        // The size has to be set before open(), which brings the aquarium up at that size.
        width = w;
        height = h;
        open();
        GameObject* panel = find("Scroll View");
        const float halfWidth = engine->mainCamera()->halfWidth();
        // One world unit is 100 panel units, so a view 16 units wide would need a panel of 1600.
        EXPECT_NEAR(panel->getComponent<RectSize>()->width, 2 * halfWidth * 100, 0.01f);
        auto* box = dynamic_cast<BoxArea*>(panel->getComponent<TriggerArea>());
        EXPECT_EQ(box->size(), panel->getComponent<RectSize>()->size());
        // The back button and the coin display sit inside the view.
        for (const char* name : {"BackButton", "CoinDisplay"}) {
            auto r = engine->ui().screenRect(*find(name));
            ASSERT_TRUE(r) << name;
            EXPECT_GE(r->topLeft.x, 0) << name;
            EXPECT_LE(r->topLeft.x + r->size.x, static_cast<float>(w)) << name;
            EXPECT_GE(r->topLeft.y, 0) << name;
            EXPECT_LE(r->topLeft.y + r->size.y, static_cast<float>(h)) << name;
        }
    }
}

TEST_F(ShelfTest, TheShelfSlidesDownAndUpHidingTheBackButtonMeanwhile) {
    open();
    GameObject* panel = find("Scroll View");
    GameObject* back = shelf()->backButton.get();
    EXPECT_FLOAT_EQ(panel->position().y, AquariumScrollController::kUpY);
    EXPECT_TRUE(back->activeSelf());
    shelf()->panelOperation();
    // panelState turns as soon as the slide is asked for, while the panel takes time to arrive.
    // True means down or on its way there.
    EXPECT_TRUE(shelf()->panelState);
    EXPECT_FALSE(back->activeSelf());
    seconds(1.5f);
    EXPECT_FLOAT_EQ(panel->position().y, AquariumScrollController::kDownY);
    shelf()->panelOperation();
    EXPECT_FALSE(shelf()->panelState);
    // Going down hides the button at once, but going up shows it only at the end, so it must still
    // be hidden right after the call.
    EXPECT_FALSE(back->activeSelf()) << "the back button waits for the shelf to be up";
    seconds(1.0f);
    EXPECT_FLOAT_EQ(panel->position().y, AquariumScrollController::kUpY);
    EXPECT_TRUE(back->activeSelf());
    // The tab under the shelf does the same.
    tap(centreOf(find("ShelfTab")));
    EXPECT_TRUE(shelf()->panelState);
}

} // namespace
} // namespace ld::test
