// fishbench: a fixed headless workload of N swimming fish with trigger areas and one
// diver sweeping the level; prints the whole run's CPU time, the median frame cost and
// the enters the diver heard and the overlapping pairs the world made per frame.
//   fishbench [--n N] [--frames F] [--fish-listen]
// As in the game, only the diver listens to trigger reports. --fish-listen gives every
// fish a listener too (each fish then pairs with every fish it touches), and also prints
// the enters fish heard from other fish.
#include "core/Behaviour.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Physics.h"
#include "core/Tween.h"

#include "../common/CpuClock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace ld;
using ld::bench::cpuSeconds;

namespace {

long gFishFishEnters = 0;

struct BenchFish : Behaviour {
    LD_COMPONENT(BenchFish)
    Vec3 start{}, end{}, target{};
    float speed = 1;
    void awake() override { target = end; }
    void update() override {
        GameObject& o = gameObject();
        Vec3 p = o.position();
        // Within a tenth of a unit of its turning point a fish snaps onto it and turns.
        if (std::fabs(p.x - target.x) >= 0.1f) {
            o.setPosition(moveTowards(p, target, speed * Time::deltaTime()));
            return;
        }
        o.setPosition(target);
        target = target == end ? start : end;
        Vec3 s = o.localScale();
        o.setLocalScale({-s.x, s.y, s.z});
        Tween::scaleTo(&o, {std::copysign(1.5f, -s.x), 1.5f, 1}, {.time = 1.0f, .easing = Ease::easeOutExpo});
    }
};

struct FishListener : Behaviour {
    LD_COMPONENT(FishListener)
    void onTriggerEnter(TriggerArea& other) override {
        if (other.gameObject().name == "fish") ++gFishFishEnters;
    }
};

struct BenchDiver : Behaviour {
    LD_COMPONENT(BenchDiver)
    long enters = 0;
    void update() override {
        const double f = static_cast<double>(Time::frameCount() + 1); // counting this frame
        gameObject().setPosition({static_cast<float>(13 * std::sin(0.01 * f)),
                                  static_cast<float>(-11 + 18 * std::cos(0.007 * f)), 0});
    }
    void onTriggerEnter(TriggerArea&) override { ++enters; }
};

} // namespace

int main(int argc, char** argv) {
    int n = 1000, frames = 600;
    bool fishListen = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--fish-listen")) fishListen = true;
        else if (i + 1 < argc && !std::strcmp(argv[i], "--n")) n = std::atoi(argv[++i]);
        else if (i + 1 < argc && !std::strcmp(argv[i], "--frames")) frames = std::atoi(argv[++i]);
    }
    EngineConfig cfg;
    cfg.seed = 1;
    Engine engine(cfg);
    engine.registerScene("Bench", [](Scene&) {});
    engine.loadSceneNow("Bench");
    Random& r = engine.random();
    for (int i = 0; i < n; ++i) {
        GameObject* o = engine.createObject("fish");
        Vec3 p{r.range(-13.0f, 13.0f), r.range(-30.0f, 7.0f), 0};
        o->setPosition(p);
        o->addComponent<BoxArea>(Vec2{1.2f, 0.6f});
        auto* f = o->addComponent<BenchFish>();
        f->start = p;
        f->end = {-p.x, p.y, 0};
        f->speed = r.range(1.0f, 3.0f);
        f->target = f->end;
        if (fishListen) o->addComponent<FishListener>();
    }
    GameObject* diver = engine.createObject("diver");
    diver->addComponent<BoxArea>(Vec2{1.6f, 1.6f});
    auto* d = diver->addComponent<BenchDiver>();

    std::vector<double> costs;
    costs.reserve(static_cast<size_t>(frames));
    double pairs = 0; // pairs made, summed over the frames
    const double cpu0 = cpuSeconds();
    for (int f = 0; f < frames; ++f) {
        const double t0 = cpuSeconds();
        engine.frame(1.0f / 60.0f);
        costs.push_back(cpuSeconds() - t0);
        pairs += static_cast<double>(engine.physics().overlapCount());
    }
    const double cpu = cpuSeconds() - cpu0;
    std::sort(costs.begin(), costs.end());
    std::printf("fish %d frames %d cpu %.3f s median frame %.3f ms p95 %.3f ms diver enters %ld", n, frames, cpu,
                costs[costs.size() / 2] * 1e3, costs[costs.size() * 95 / 100] * 1e3, d->enters);
    if (fishListen) std::printf(" fish-fish enters %ld", gFishFishEnters);
    std::printf(" pairs per frame %.0f", pairs / frames);
    std::printf("\n");
    return 0;
}
