// What must hold in every frame of a run, whatever the child presses: checked after each
// frame of a monkey run (and of any run with --invariants). The first broken rule ends
// the run with a one-line reason.
//  - every value the game stores has the form its key allows (the level counters 0 to 10
//    fish and 0 to 3 objects, readable position texts, "coinCount" never negative);
//  - "coinCount" never exceeds what it started at plus the coins collected since: coins
//    are collected one at a time, each with its own write (a count deleted first, as a
//    grown-up's reset or a kept game brought back does, starts again from what is stored);
//  - the found-objects list holds no name twice;
//  - no object stands at a position that is not a finite number;
//  - a scene's object count stays bounded: after its first seconds it may not grow far
//    beyond what it had then (a leak of bubbles, sparks or clones shows here);
//  - every scene but the splash and the main menu keeps a way back that a finger can
//    reach: a back (or pause) button, or the closer of the overlay that put it away or
//    covers it; these are what the platform's back key presses. (The running endless
//    game needs none: it ends by itself.)
#pragma once

#include "core/Preferences.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ld {

class Engine;

class InvariantChecker {
public:
    struct Limits {
        // The seconds after a scene loads in which its object count settles (the
        // baseline is the highest count seen meanwhile).
        double settleSeconds = 8;
        // Past that, the count may reach baseline * growthFactor + slack.
        double growthFactor = 3;
        int slack = 400;
        // How long a scene may go without a way back (a loading screen, a closing panel).
        double wayBackGraceSeconds = 6;
        // How often the found-objects file is read, in frames (and at every scene change).
        int foundListEveryFrames = 60;
    };

    InvariantChecker(Engine& engine, std::string dataFolder, Limits limits);
    InvariantChecker(Engine& engine, std::string dataFolder) : InvariantChecker(engine, std::move(dataFolder), {}) {}

    // Checks what the store and the found-objects list hold as the run starts.
    void begin(const PreferencesStore& store);
    // A write about to reach the store (WatchedPreferences' listener), which still holds
    // the value before it; `value` is null for a deletion.
    void written(const PreferencesStore& store, const std::string& key, const PreferencesStore::Value* value);
    // Checks the frame just run, `dt` seconds of unscaled time long.
    void checkFrame(double dt);

    bool ok() const { return !reason_; }
    // The first broken rule, one line.
    const std::string& reason() const { return *reason_; }

private:
    void breakWith(std::string why);
    void checkValue(const std::string& key, const PreferencesStore::Value& value);
    void checkFoundList();
    void checkObjects();
    void checkWayBack(double dt);

    Engine& engine_;
    std::string dataFolder_;
    Limits limits_;
    std::optional<std::string> reason_;
    std::string scene_;
    double sceneSeconds_ = 0;
    int baseline_ = 0;
    double withoutWayBack_ = 0;
    long frames_ = 0;
    bool coinsReplaced_ = false;
};

} // namespace ld
