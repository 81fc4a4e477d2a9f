// Monkey play: a seeded stream of the things a small child does to a phone (taps, drags,
// flicks, long presses, the back key, leaving the app and coming back), as script
// commands, so that a run can be written down and replayed exactly. It looks at the
// screen before each move and often presses one of the buttons it finds there (or a fish,
// a shelf item, a hidden object), which carries it through every scene; it grows
// restless in a scene it has stayed in long and presses back.
#pragma once

#include "app/ReplayScript.h"

#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace ld {

class Engine;

class Monkey {
public:
    explicit Monkey(std::uint32_t seed);

    // The commands for the frame that starts at `now` (the run's clock, seconds), in
    // window pixels; each carries `now` as its time.
    std::vector<ReplayCommand> commandsAt(Engine& engine, double now);

    // Seconds of play spent in each scene so far.
    const std::map<std::string, double>& sceneSeconds() const { return sceneSeconds_; }
    // How many moves were made.
    long moves() const { return moves_; }
    // The places of play it has been to beyond the scenes themselves: "cards", "sort" and
    // "endless" (the mini-games shown), "cave", "question gate", "more games".
    const std::set<std::string>& sights() const { return sights_; }

    // A point to press: window pixels, and what is there (for the summary).
    struct Target {
        float x, y;
        std::string name;
    };
    // The buttons that a press would reach now, and the fish, shelf items and hidden
    // objects on screen.
    static std::vector<Target> targets(Engine& engine);

private:
    void plan(Engine& engine, double now);
    void look(Engine& engine);
    void push(double at, ReplayCommand::Kind kind, float x = 0, float y = 0);
    float uniform(float a, float b);
    int below(int n);
    bool chance(double p);

    std::mt19937 gen_;
    struct Pending {
        double at;
        ReplayCommand command;
    };
    std::vector<Pending> pending_; // in time order
    double nextMove_ = 0.5;
    double lastNow_ = 0;
    std::string scene_;
    double sceneSince_ = 0;
    double patience_ = 30; // seconds in one scene before back presses grow likely
    std::map<std::string, double> sceneSeconds_;
    std::map<std::string, int> pressed_; // per scene and target name: how often
    long moves_ = 0;
    long frames_ = 0;
    std::set<std::string> sights_;
};

} // namespace ld
