#include "app/Monkey.h"

#include "app/ScreenReach.h"
#include "core/Camera.h"
#include "core/Engine.h"
#include "core/UI.h"

#include <algorithm>
#include <cmath>

namespace ld {

namespace {
constexpr double kFrame = 1.0 / 60.0;
constexpr double kEps = 1e-9;

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The buttons that lead out of where the monkey is: pressed far more often once it is restless.
bool leadsOut(const std::string& name) {
    return name == "BackButton" || name == "Leave" || name == "Continue" || name == "Resume" ||
           startsWith(name, "Close");
}

// The main level spans x = -13.66 .. 13.66; beyond it the diver is in a cave.
constexpr float kLevelHalfWidth = 13.66f;

} // namespace

Monkey::Monkey(std::uint32_t seed) {
    // Its own generator, apart from the game's: a replay without the monkey must leave the
    // game's random numbers exactly as they were.
    std::seed_seq seq{seed, 0x6d6f6e6bu};
    gen_.seed(seq);
}

float Monkey::uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(gen_); }
int Monkey::below(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(gen_); }
bool Monkey::chance(double p) { return std::uniform_real_distribution<double>(0, 1)(gen_) < p; }

std::vector<Monkey::Target> Monkey::targets(Engine& engine) {
    std::vector<Target> out;
    Camera* cam = engine.mainCamera();
    if (!cam) return out;
    UISystem& ui = engine.ui();
    ui.updateCanvases();
    const float w = static_cast<float>(engine.screenWidth()), h = static_cast<float>(engine.screenHeight());
    auto onScreen = [&](Vec2 p) { return p.x >= 1 && p.y >= 1 && p.x <= w - 1 && p.y <= h - 1; };
    engine.forEachLive([&](GameObject& o) {
        if (o.isDestroyRequested() || !o.activeInHierarchy()) return;
        if (o.getComponent<Button>()) {
            if (const auto p = reachablePoint(engine, o)) out.push_back({p->x, h - p->y, o.name});
            return;
        }
        // What the world offers to a finger: fish to discover, shelf items to drag,
        // hidden objects and coins to swim to.
        if (o.tag == "BigFish" || o.tag == "StaticItem" || o.tag == "StoreItem" || startsWith(o.name, "hidden_") ||
            startsWith(o.name, "Gold")) {
            const Vec3 s = cam->worldToScreen(o.position());
            if (!std::isfinite(s.x) || !std::isfinite(s.y) || !onScreen({s.x, s.y})) return;
            out.push_back({s.x, h - s.y, o.name});
        }
    });
    return out;
}

void Monkey::push(double at, ReplayCommand::Kind kind, float x, float y) {
    ReplayCommand c;
    c.kind = kind;
    c.x = x;
    c.y = y;
    pending_.push_back({at, c});
}

void Monkey::plan(Engine& engine, double now) {
    const float w = static_cast<float>(engine.screenWidth()), h = static_cast<float>(engine.screenHeight());
    auto anyX = [&] { return uniform(0, w - 1); };
    auto anyY = [&] { return uniform(0, h - 1); };
    auto clampX = [&](float x) { return std::clamp(x, 0.0f, w - 1); };
    auto clampY = [&](float y) { return std::clamp(y, 0.0f, h - 1); };
    ++moves_;
    double end = now;

    // Restless after a long stay: the back key, often. Seldom otherwise.
    if (chance(sceneSince_ > patience_ ? 0.3 : 0.03)) {
        push(now, ReplayCommand::Kind::back);
        nextMove_ = now + uniform(1.0f, 3.0f);
        return;
    }

    const std::vector<Target> found = targets(engine);
    const double r = uniform(0, 1);
    if (r < 0.5 && !found.empty()) {
        // A button or a thing on screen, the less pressed ones in this scene first.
        const bool restless = sceneSince_ > patience_;
        std::vector<double> weights;
        for (const Target& t : found)
            weights.push_back((restless && leadsOut(t.name) ? 20.0 : 1.0) / (1 + pressed_[scene_ + "/" + t.name]));
        std::discrete_distribution<size_t> pick(weights.begin(), weights.end());
        const Target& t = found[pick(gen_)];
        ++pressed_[scene_ + "/" + t.name];
        const float x = clampX(t.x + uniform(-4, 4)), y = clampY(t.y + uniform(-4, 4));
        if (chance(0.8)) {
            push(now, ReplayCommand::Kind::tap, x, y);
            end = now + kFrame;
        } else {
            // Pressed and dragged away: a shelf item into the tank, a card, a sort item.
            const float tx = anyX(), ty = anyY();
            const int steps = 10 + below(50);
            push(now, ReplayCommand::Kind::down, x, y);
            for (int i = 1; i <= steps; ++i) {
                const float f = static_cast<float>(i) / static_cast<float>(steps);
                push(now + i * kFrame, ReplayCommand::Kind::move, x + (tx - x) * f, y + (ty - y) * f);
            }
            end = now + (steps + 1) * kFrame;
            push(end, ReplayCommand::Kind::up, tx, ty);
        }
    } else if (r < 0.65) {
        push(now, ReplayCommand::Kind::tap, anyX(), anyY());
        end = now + kFrame;
    } else if (r < 0.75) {
        // A slow drag, wandering.
        float x = anyX(), y = anyY();
        const int steps = 15 + below(80);
        push(now, ReplayCommand::Kind::down, x, y);
        for (int i = 1; i <= steps; ++i) {
            x = clampX(x + uniform(-25, 25));
            y = clampY(y + uniform(-25, 25));
            push(now + i * kFrame, ReplayCommand::Kind::move, x, y);
        }
        end = now + (steps + 1) * kFrame;
        push(end, ReplayCommand::Kind::up, x, y);
    } else if (r < 0.82) {
        // A flick: a few fast frames and off the glass.
        float x = anyX(), y = anyY();
        const float dx = uniform(-120, 120), dy = uniform(-60, 60);
        const int steps = 2 + below(4);
        push(now, ReplayCommand::Kind::down, x, y);
        for (int i = 1; i <= steps; ++i) {
            x = clampX(x + dx);
            y = clampY(y + dy);
            push(now + i * kFrame, ReplayCommand::Kind::move, x, y);
        }
        end = now + (steps + 1) * kFrame;
        push(end, ReplayCommand::Kind::up, x, y);
    } else if (r < 0.88) {
        // A long press, the finger trembling a little.
        const float x = anyX(), y = anyY();
        const int frames = 40 + below(120);
        push(now, ReplayCommand::Kind::down, x, y);
        for (int i = 8; i < frames; i += 8)
            push(now + i * kFrame, ReplayCommand::Kind::move, clampX(x + uniform(-3, 3)), clampY(y + uniform(-3, 3)));
        end = now + frames * kFrame;
        push(end, ReplayCommand::Kind::up, x, y);
    } else if (r < 0.91) {
        // The system takes the finger mid-press (a call, a notification pulled down).
        const float x = anyX(), y = anyY();
        const int frames = below(30);
        push(now, ReplayCommand::Kind::down, x, y);
        if (frames > 0) push(now + frames * kFrame * 0.5, ReplayCommand::Kind::move, x + 5, y);
        end = now + frames * kFrame;
        push(end, ReplayCommand::Kind::cancel);
    } else if (r < 0.94) {
        // Mashing: several taps in a row, on one spot or all over.
        const bool oneSpot = chance(0.5);
        float x = anyX(), y = anyY();
        const int taps = 3 + below(6);
        for (int i = 0; i < taps; ++i) {
            if (!oneSpot) x = anyX(), y = anyY();
            push(now + i * 2 * kFrame, ReplayCommand::Kind::tap, x, y);
        }
        end = now + taps * 2 * kFrame;
    } else if (r < 0.96) {
        // Home button and back: sometimes in the middle of a press.
        if (chance(0.3)) push(now, ReplayCommand::Kind::down, anyX(), anyY());
        push(now + kFrame, ReplayCommand::Kind::suspend);
        end = now + kFrame + uniform(0.1f, 3.0f);
        push(end, ReplayCommand::Kind::resume);
    } else if (r < 0.97) {
        push(now, ReplayCommand::Kind::back);
    } else if (r < 0.975 || (engine.findWithTag("Player") && r < 0.995)) {
        // One spot near a side, tapped again and again: the diver keeps swimming that
        // way, to the level's edge and into a cave.
        const float x = chance(0.5) ? uniform(0, w * 0.1f) : uniform(w * 0.9f, w - 1);
        const float y = uniform(h * 0.3f, h - 1);
        const int taps = 4 + below(12);
        double at = now;
        for (int i = 0; i < taps; ++i, at += uniform(0.3f, 1.0f)) push(at, ReplayCommand::Kind::tap, x, y);
        end = at;
    }
    // Otherwise: a look, and nothing done.
    nextMove_ = end + uniform(0.05f, 1.2f);
}

void Monkey::look(Engine& engine) {
    auto shown = [&](const char* name) {
        const GameObject* o = engine.find(name);
        return o && o->activeInHierarchy();
    };
    if (shown("CardGame")) sights_.insert("cards");
    if (shown("SortGame")) sights_.insert("sort");
    if (shown("GameArea")) sights_.insert("endless");
    if (shown("QuestionPanel")) sights_.insert("question gate");
    if (shown("MoreGamesPanel")) sights_.insert("more games");
    if (const GameObject* diver = engine.findWithTag("Player"))
        if (std::abs(diver->position().x) > kLevelHalfWidth + 1) sights_.insert("cave");
}

std::vector<ReplayCommand> Monkey::commandsAt(Engine& engine, double now) {
    if (++frames_ % 30 == 0) look(engine);
    const std::string scene = engine.activeSceneName();
    if (scene != scene_) {
        scene_ = scene;
        sceneSince_ = 0;
        patience_ = uniform(15, 60);
    } else {
        sceneSince_ += now - lastNow_;
    }
    sceneSeconds_[scene_] += now - lastNow_;
    lastNow_ = now;

    if (pending_.empty() && !engine.suspended() && now + kEps >= nextMove_) {
        plan(engine, now);
        std::stable_sort(pending_.begin(), pending_.end(), [](auto& a, auto& b) { return a.at < b.at; });
    }
    std::vector<ReplayCommand> out;
    size_t i = 0;
    while (i < pending_.size() && pending_[i].at <= now + kEps) {
        ReplayCommand c = pending_[i++].command;
        c.time = now;
        out.push_back(c);
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(i));
    return out;
}

} // namespace ld
