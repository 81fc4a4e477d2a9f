#include "LevelFixture.h"

#include "core/Sprite.h"
#include "level/FishSpawner.h"
#include "level/SmoothCamera2D.h"
#include "level/SpringAnim.h"
#include "scenes/FishRoster.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace ld::test {
namespace {

struct FishRouteTest : LevelFixture {
    void SetUp() override {
        // Bodies of a real fish's size, so that a fish's extent above and below its centre
        // counts, as it does with the art.
        for (const RosterFish& f : fishRoster()) {
            auto body = std::make_shared<Sprite>();
            body->width = 125;
            body->height = 90;
            engine.resources().addSprite("Fish/fish" + std::to_string(f.number) + "_body", body);
        }
        load();
        frames(2);
        // The diver is carried from band to band by the test.
        move()->setEnabled(false);
        diver()->getComponent<SpringAnim>()->setEnabled(false);
    }
};

// Wherever the fish controller puts a spawner, both ends of its fish's route keep the
// whole fish inside the level: between the side edges, under the surface and above the
// sea floor (the lionfish swims its way back diagonally down).
TEST_F(FishRouteTest, EverySpawnersRouteStaysInsideTheLevelFromEverySpawnPosition) {
    auto* cam = engine.mainCamera()->gameObject().getComponent<SmoothCamera2D>();
    const float halfWidth = cam->bgSize.x / 200.0f;
    const float S = cam->bandHeight();
    const float surface = S / 2;
    const float floor = -static_cast<float>(2 * cam->depth - 1) * S / 2;
    const float eps = 1e-3f;

    std::vector<Vec3> spots;
    for (auto& spot : engine.find("SpawnPositions")->children()) spots.push_back(spot->localPosition());
    ASSERT_FALSE(spots.empty());
    std::vector<GameObject*> spawners;
    for (auto& c : engine.find("FishController")->children())
        if (c->tag == "Spawner") spawners.push_back(c.get());
    ASSERT_FALSE(spawners.empty());

    bool lionfishSeen = false;
    for (GameObject* spawner : spawners) {
        for (const Vec3& spot : spots) {
            SCOPED_TRACE(spawner->name + " at (" + std::to_string(spot.x) + ", " + std::to_string(spot.y) + ")");
            if (GameObject* old = spawner->child(0)) engine.destroy(old);
            spawner->setLocalPosition(spot);
            diver()->setPosition({0, spawner->position().y, 0});
            frames(2); // the old fish goes at the end of the first frame, the new one comes next
            GameObject* fish = spawner->child(0);
            ASSERT_NE(fish, nullptr);
            auto* item = fish->getComponent<FishItem>();
            ASSERT_NE(item, nullptr);
            lionfishSeen = lionfishSeen || fish->name == "Fish9(Clone)";
            const Bounds b = fish->getComponent<SpriteRenderer>()->bounds();
            ASSERT_GT(b.size.y, 0);
            const float below = fish->position().y - b.min().y;
            const float above = b.max().y - fish->position().y;
            for (const Vec3& end : {item->startPos, item->endPos}) {
                EXPECT_GE(end.x, -halfWidth - eps);
                EXPECT_LE(end.x, halfWidth + eps);
                EXPECT_LE(end.y + above, surface + eps) << "the route end at y " << end.y;
                EXPECT_GE(end.y - below, floor - eps) << "the route end at y " << end.y;
            }
        }
    }
    EXPECT_TRUE(lionfishSeen) << "the level has the diagonal swimmer";
}

// A swimming fish's tail waves up and down: over a second its height moves visibly,
// both ways, instead of standing still.
TEST_F(FishRouteTest, EverySwimmingFishWavesItsTail) {
    diver()->setPosition({0, 0, 0});
    seconds(0.6f); // every tail is awake half a second after its fish was made
    struct Watch {
        GameObject* tail;
        float lo, hi;
        bool rose = false, fell = false;
        float last;
    };
    std::vector<Watch> watches;
    for (FishItem* f : swimmingFish()) {
        ASSERT_TRUE(f->tailFlag);
        GameObject* tail = f->gameObject().child(2)->child(0);
        const float y = tail->localPosition().y;
        watches.push_back({tail, y, y, false, false, y});
    }
    ASSERT_FALSE(watches.empty());
    for (int i = 0; i < 60; ++i) {
        frames(1);
        for (Watch& w : watches) {
            const float y = w.tail->localPosition().y;
            w.lo = std::min(w.lo, y);
            w.hi = std::max(w.hi, y);
            w.rose = w.rose || y > w.last;
            w.fell = w.fell || y < w.last;
            w.last = y;
        }
    }
    for (const Watch& w : watches) {
        SCOPED_TRACE(w.tail->parent()->parent()->name);
        EXPECT_GT(w.hi - w.lo, 0.1f);
        EXPECT_TRUE(w.rose);
        EXPECT_TRUE(w.fell);
    }
}

} // namespace
} // namespace ld::test
