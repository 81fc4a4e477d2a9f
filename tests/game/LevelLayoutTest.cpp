// Where the level's UI puts things: what a panel holds stays inside the panel's frame,
// and a counter's popped number stays clear of the icons beside it.
#include "LevelFixture.h"

#include "core/UI.h"

#include <cmath>
#include <string>

namespace ld::test {
namespace {

struct LevelLayoutTest : LevelFixture {
    void SetUp() override {
        load();
        frames(2);
    }
    // The rectangle of a UI element in its parent's UI pixels: x0, x1, y0, y1.
    struct Box {
        float x0, x1, y0, y1;
    };
    static Box box(const GameObject& o, float scale = 1) {
        const auto* r = o.getComponent<RectSize>();
        const Vec3 p = o.localPosition();
        const float hw = (r ? r->width : 0) * scale / 2, hh = (r ? r->height : 0) * scale / 2;
        return {p.x - hw, p.x + hw, p.y - hh, p.y + hh};
    }
};

// The panel picture's inner frame runs 58 UI pixels inside its edge (its art is drawn so,
// at any size the panel is given).
constexpr float kPanelFrame = 58;

TEST_F(LevelLayoutTest, WhatAPanelHoldsStaysInsideItsFrame) {
    GameObject* canvas = engine.find("Canvas");
    ASSERT_NE(canvas, nullptr);
    GameObject* panels = canvas->child(3); // hidden until a panel opens
    ASSERT_NE(panels, nullptr);
    for (const char* name : {"pausePanel", "levelCompletePanel", "miniGameReadyPanel", "miniGameTry"}) {
        SCOPED_TRACE(name);
        GameObject* panel = nullptr;
        for (auto& c : panels->children())
            if (c->name == name) panel = c.get();
        ASSERT_NE(panel, nullptr);
        const Box frame = box(*panel);
        ASSERT_FALSE(panel->children().empty());
        for (auto& part : panel->children()) {
            SCOPED_TRACE(part->name);
            const Box b = box(*part);
            EXPECT_GE(b.x0, -(frame.x1 - frame.x0) / 2 + kPanelFrame);
            EXPECT_LE(b.x1, (frame.x1 - frame.x0) / 2 - kPanelFrame);
            EXPECT_GE(b.y0, -(frame.y1 - frame.y0) / 2 + kPanelFrame);
            EXPECT_LE(b.y1, (frame.y1 - frame.y0) / 2 - kPanelFrame);
        }
    }
}

// A pop scales a counter's label to 1.5 about its middle. Popped, the label's whole box
// keeps clear of the counter's own icon and of the next counter's icon.
TEST_F(LevelLayoutTest, APoppedCounterNumberKeepsClearOfTheIconsBesideIt) {
    GameObject* bar = engine.find("GameStatus");
    ASSERT_NE(bar, nullptr);
    const char* counters[] = {"ObjectCounter", "FishCounter", "CoinCounter"};
    auto part = [&](const char* counter, const char* name) -> GameObject* {
        for (auto& c : bar->children())
            if (c->name == counter)
                for (auto& p : c->children())
                    if (p->name == name) return p.get();
        return nullptr;
    };
    // Each in the bar's UI pixels.
    auto inBar = [&](const char* counter, const char* name, float scale) {
        GameObject* o = part(counter, name);
        EXPECT_NE(o, nullptr) << counter << "/" << name;
        Box b = o ? box(*o, scale) : Box{};
        const float x = o ? o->parent()->localPosition().x : 0;
        return Box{b.x0 + x, b.x1 + x, b.y0, b.y1};
    };
    // The object and fish counters pop; the coin counter is the last in the bar.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(counters[i]);
        const Box label = inBar(counters[i], "Label", 1.5f);
        const Box icon = inBar(counters[i], "Icon", 1);
        const Box next = inBar(counters[i + 1], "Icon", 1);
        EXPECT_GT(label.x0, icon.x1);
        EXPECT_LT(label.x1, next.x0);
    }
    const Box last = inBar(counters[2], "Label", 1);
    EXPECT_LE(last.x1, bar->getComponent<RectSize>()->width / 2);
}

} // namespace
} // namespace ld::test
