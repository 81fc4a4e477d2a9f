// The main loop around the engine: events from the platform, scripted input, the frame,
// drawing, screenshots, and the stop conditions of a run.
// Headless runs use a fixed frame time of 1/60 s, so the same seed, size and script
// give the same run frame for frame.
#pragma once

#include "app/Options.h"
#include "app/ReplayScript.h"

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace ld {

class Engine;
class InvariantChecker;
class Monkey;
class Platform;

class Runtime {
public:
    Runtime(Engine& engine, Platform* platform, const Options& options, std::vector<ReplayCommand> script);
    ~Runtime();
    // Checked after every frame; a broken rule ends the run with exit code 3. Not owned.
    void setInvariants(InvariantChecker* checker) { checker_ = checker; }
    // Runs until a stop condition; returns the program's exit code.
    int run();
    // The same loop a frame at a time, for a host that calls back once per frame (a
    // browser): false once a stop condition holds, and then finish() gives the exit code.
    bool step();
    int finish();
    long framesRun() const { return frames_; }

private:
    void fireScript(double elapsed);
    void fire(const ReplayCommand& c);
    void playMonkey();
    void queueTap(float engineX, float engineY);
    bool tapObject(const std::string& name);
    void pressBack();
    bool wantsDrawing(double elapsedAfter, bool lastFrame) const;
    void takeScreenshots(double elapsedAfter, bool lastFrame);

    Engine& engine_;
    Platform* platform_;
    const Options& options_;
    std::vector<ReplayCommand> script_;
    size_t nextCommand_ = 0;
    bool upPending_ = false;
    float upX_ = 0, upY_ = 0;
    std::vector<std::pair<double, std::string>> shots_;
    size_t nextShot_ = 0;
    long frames_ = 0;
    double elapsed_ = 0; // the run's clock: the sum of the frame times handed out
    bool drewLast_ = false;
    int exitCode_ = 0;
    std::unique_ptr<Monkey> monkey_; // --monkey
    std::ofstream monkeyLog_;
    InvariantChecker* checker_ = nullptr;
    bool broken_ = false;
};

} // namespace ld
