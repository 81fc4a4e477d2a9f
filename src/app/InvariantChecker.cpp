#include "app/InvariantChecker.h"

#include "app/ScreenReach.h"
#include "core/Engine.h"
#include "core/UIButton.h"
#include "progress/GameLanguage.h"
#include "progress/HiddenObjectsFile.h"
#include "progress/Keys.h"
#include "progress/PositionText.h"

#include <cmath>
#include <cstdio>
#include <set>
#include <utility>

namespace ld {

namespace {

// The scenes that need no way back: the splash moves on by itself, and the main menu is
// where the back key leaves the game (the system's business, not a button's).
bool needsWayBack(const std::string& scene) { return !scene.empty() && scene != "Splash" && scene != "Menu"; }

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string vecText(Vec3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%g, %g, %g)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return buf;
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

} // namespace

InvariantChecker::InvariantChecker(Engine& engine, std::string dataFolder, Limits limits)
    : engine_(engine), dataFolder_(std::move(dataFolder)), limits_(limits) {}

void InvariantChecker::breakWith(std::string why) {
    if (!reason_) reason_ = std::move(why);
}

void InvariantChecker::begin(const PreferencesStore& store) {
    for (const auto& [key, value] : store.all()) checkValue(key, value);
    checkFoundList();
}

void InvariantChecker::checkValue(const std::string& key, const PreferencesStore::Value& value) {
    const auto form = keys::valueForm(key);
    if (!form) return; // a key the game does not read cannot mislead it
    switch (form->kind) {
    case keys::ValueForm::Kind::Integer: {
        const auto* n = std::get_if<std::int32_t>(&value);
        if (!n) {
            breakWith(quoted(key) + " holds text, not a number");
        } else if (*n < form->min || *n > form->max) {
            breakWith(quoted(key) + " set to " + std::to_string(*n) + ", outside " + std::to_string(form->min) +
                      " to " + std::to_string(form->max));
        }
        break;
    }
    case keys::ValueForm::Kind::FishFound: {
        const auto* s = std::get_if<std::string>(&value);
        if (!s || *s != keys::kFishOk) breakWith(quoted(key) + " holds something other than \"OK\"");
        break;
    }
    case keys::ValueForm::Kind::PositionText: {
        const auto* s = std::get_if<std::string>(&value);
        if (!s)
            breakWith(quoted(key) + " holds a number, not a position text");
        else if (!parsePositionText(*s))
            breakWith(quoted(key) + " holds " + quoted(*s) + ", which is no position text");
        break;
    }
    case keys::ValueForm::Kind::Language: {
        const auto* s = std::get_if<std::string>(&value);
        if (!s || !isGameLanguage(*s)) breakWith(quoted(key) + " holds no language of the game");
        break;
    }
    }
}

void InvariantChecker::written(const PreferencesStore& store, const std::string& key,
                               const PreferencesStore::Value* value) {
    if (!value) {
        // Only a grown-up's reset or bringing a kept game back takes the count away; what
        // is stored next is that game's count, not coins collected.
        if (key == keys::kCoinCount) coinsReplaced_ = true;
        return;
    }
    checkValue(key, *value);
    if (key != keys::kCoinCount) return;
    const auto* n = std::get_if<std::int32_t>(value);
    if (!n) return;
    if (std::exchange(coinsReplaced_, false)) return;
    // Coins are collected one at a time, each with its own write, and only spending
    // lowers the count: so no write may add more than one to what the count was.
    const std::int64_t before = store.hasKey(key) ? store.getInt(key) : 0;
    if (*n > before + 1)
        breakWith("\"coinCount\" set to " + std::to_string(*n) + " from " + std::to_string(before) +
                  " in one write: more than the one coin collected");
}

void InvariantChecker::checkFoundList() {
    const HiddenObjectsRead read = HiddenObjectsFile::read(dataFolder_);
    if (read.status == HiddenObjectsRead::Status::Error) {
        breakWith("the found-objects list cannot be read: " + read.error->describe());
        return;
    }
    std::set<std::string> seen;
    for (const auto& name : read.names)
        if (!seen.insert(name).second) breakWith("the found-objects list holds " + name + " twice");
}

void InvariantChecker::checkObjects() {
    int count = 0;
    engine_.forEachLive([&](GameObject& o) {
        ++count;
        if (reason_) return;
        const Vec3 p = o.position();
        if (!finite(p)) breakWith("object " + o.name + " in " + scene_ + " stands at " + vecText(p));
    });
    if (sceneSeconds_ <= limits_.settleSeconds) {
        baseline_ = std::max(baseline_, count);
        return;
    }
    const double limit = baseline_ * limits_.growthFactor + limits_.slack;
    if (count > limit)
        breakWith("scene " + scene_ + " holds " + std::to_string(count) + " objects, up from " +
                  std::to_string(baseline_) + " in its first seconds");
}

void InvariantChecker::checkWayBack(double dt) {
    if (!needsWayBack(scene_)) return;
    // The running endless game has neither and needs none: it ends by itself within
    // seconds of the last tap, when the swimmer sinks onto the sea floor.
    const bool found = reachableWithTag(engine_, "BackButton") || reachableWithTag(engine_, "CloseButton") ||
                       engine_.find("GameArea");
    withoutWayBack_ = found ? 0 : withoutWayBack_ + dt;
    if (withoutWayBack_ > limits_.wayBackGraceSeconds) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.1f", withoutWayBack_);
        breakWith("scene " + scene_ + " has had no way back (a back or close button within reach) for " + buf + " s");
    }
}

void InvariantChecker::checkFrame(double dt) {
    if (reason_) return;
    ++frames_;
    const std::string scene = engine_.activeSceneName();
    if (scene != scene_) {
        // Leaving a level writes the found-objects list.
        scene_ = scene;
        sceneSeconds_ = 0;
        baseline_ = 0;
        withoutWayBack_ = 0;
        checkFoundList();
    } else {
        sceneSeconds_ += dt;
        if (limits_.foundListEveryFrames > 0 && frames_ % limits_.foundListEveryFrames == 0) checkFoundList();
    }
    checkObjects();
    checkWayBack(dt);
}

} // namespace ld
