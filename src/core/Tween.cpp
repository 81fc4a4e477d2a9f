// Tween storage: a flat vector of slots with a free list, and a hash map from
// (object id, kind) to the slot, which gives the one-tween-per-kind rule and the
// identical/replace check in constant time. Slots never move, so the map only changes
// when a tween starts or ends; a frame walks the vector and allocates nothing.
//
// Callbacks (value updates, completions) may start, stop or replace tweens and destroy
// objects. So a callback is always moved out of its slot before it is called, no slot
// reference is held across a call (the vector may grow), and a slot is recognised
// afterwards by its serial number. Tweens started during a pass wait for the next one.
#include "core/Tween.h"

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Tintable.h"

#include <cmath>

namespace ld {

namespace {

// One component under an alpha tween, with the alpha it had when the fade began. `tint` points
// into the component, so check `component` for expiry before using it.
struct TintTarget {
    std::weak_ptr<Component> component; // keeps `tint` honest
    Tintable* tint;
    float start;
};

// The change from `from` to `to` the short way round, in (-180, 180].
float shortestTurn(float from, float to) {
    // fmod leaves d strictly between -360 and 360, so one correction is enough. From 350 to 10, d
    // is -340 and becomes 20; a half turn either way comes out as 180.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

float maxAbs(Vec3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

} // namespace

// Storage for one tween, reused through the free list after release. An index alone does not
// identify a tween, since the slot may have been given to another; the serial does.
struct TweenSystem::Slot {
    bool alive = false;
    bool begun = false; // start values taken (the delay is over)
    TweenKind kind = TweenKind::position;
    std::uint64_t serial = 0;
    std::uint64_t objectId = 0;
    Ref<GameObject> object;

    // The request, as compared for identity.
    Vec3 target{};
    float from = 0, to = 0;
    TweenOptions options;
    std::function<void(float)> onUpdate;

    // Running state.
    float delayLeft = 0;
    float elapsed = 0;
    float duration = 0;
    Vec3 start{}, end{};
    // The scale the shake swings around, and the scale it last wrote.
    Vec3 shakeBase{}, shakeApplied{};
    std::vector<TintTarget> tints;

    // The callbacks take no part, as std::function has no equality. A request that differs only in
    // its callbacks counts as identical, and start drops it with them.
    bool sameRequest(const TweenRequest& r) const {
        const TweenOptions& o = r.options;
        return target == r.target && from == r.from && to == r.to && options.time == o.time &&
               options.speed == o.speed && options.easing == o.easing && options.loop == o.loop &&
               options.space == o.space && options.delay == o.delay && options.name == o.name;
    }
};

TweenSystem::TweenSystem() = default;
TweenSystem::~TweenSystem() = default;

// Gives -1 for a null object or when no tween of that kind is live.
int TweenSystem::find(const GameObject* obj, TweenKind kind) const {
    if (!obj) return -1;
    auto it = byKey_.find(key(obj->id(), kind));
    return it == byKey_.end() ? -1 : it->second;
}

// True when a new tween was stored. False means a null or dying object, or an identical tween
// already running.
bool TweenSystem::start(GameObject* obj, TweenRequest r) {
    if (!obj || obj->isDestroyRequested()) return false;

    // Fields that do not matter for a kind are normalised so they cannot make two
    // requests look different.
    TweenOptions& o = r.options;
    switch (r.kind) {
    case TweenKind::position:
    case TweenKind::rotation: break;
    case TweenKind::scale: o.space = TweenSpace::local; break;
    case TweenKind::alpha:
    case TweenKind::value: o.space = TweenSpace::world; break;
    case TweenKind::shakeScale:
        o.space = TweenSpace::local;
        o.speed = 0;
        o.easing = Ease::linear;
        o.loop = TweenLoop::none;
        break;
    }
    if (r.kind != TweenKind::value) r.from = 0;
    if (r.kind != TweenKind::value && r.kind != TweenKind::alpha) r.to = 0;
    if (r.kind == TweenKind::alpha || r.kind == TweenKind::value) r.target = {};

    const std::uint64_t k = key(obj->id(), r.kind);
    if (auto it = byKey_.find(k); it != byKey_.end()) {
        // The running tween keeps its progress, so repeating the same call every frame does not
        // restart it.
        if (slots_[it->second].sameRequest(r)) return false;
        // The replaced tween ends without its onComplete. Taking its shake offset back first lets
        // a following shake record the undisturbed scale as its base.
        release(it->second, true);
    }

    int index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<int>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.alive = true;
    s.begun = false;
    s.kind = r.kind;
    // Serials only grow, which lets advance tell tweens started during its pass from older ones.
    s.serial = nextSerial_++;
    s.objectId = obj->id();
    s.object = Ref<GameObject>(obj);
    s.target = r.target;
    s.from = r.from;
    s.to = r.to;
    s.options = std::move(r.options);
    s.onUpdate = std::move(r.onUpdate);
    s.delayLeft = s.options.delay;
    s.elapsed = 0;
    s.duration = 0;
    byKey_[k] = index;
    ++live_;
    // Without a delay the start values are taken now, so moving the object before the next pass
    // does not change the path. Even a tween of no length ends only in a pass, not here.
    if (s.delayLeft <= 0) begin(s, *obj);
    return true;
}

// Takes the start values from the object as it is at this moment and settles the duration, either
// at once from start or when advance sees the delay run out.
void TweenSystem::begin(Slot& s, GameObject& obj) {
    s.begun = true;
    const bool local = s.options.space == TweenSpace::local;
    float distance = 0;
    switch (s.kind) {
    case TweenKind::position:
        s.start = local ? obj.localPosition() : obj.position();
        s.end = s.target;
        distance = (s.end - s.start).length();
        break;
    case TweenKind::scale:
        s.start = obj.localScale();
        s.end = s.target;
        distance = (s.end - s.start).length();
        break;
    case TweenKind::rotation: {
        s.start = local ? obj.localEulerAngles() : obj.eulerAngles();
        const Vec3 turn{shortestTurn(s.start.x, s.target.x), shortestTurn(s.start.y, s.target.y),
                        shortestTurn(s.start.z, s.target.z)};
        // The end is the start plus the short turn, not the target: from 350 to 10 the angle runs
        // up to 370, and finish then writes the plain 10.
        s.end = s.start + turn;
        distance = maxAbs(turn);
        break;
    }
    case TweenKind::alpha:
        // The components are gathered once, so one added to the tree during the fade is left
        // alone.
        s.tints.clear();
        obj.walk([&s](GameObject& o) {
            for (auto& c : o.components())
                if (auto* t = dynamic_cast<Tintable*>(c.get())) {
                    s.tints.push_back({c, t, t->alpha()});
                }
        });
        // The component farthest from the target sets the distance, so with a speed given all of
        // them arrive together and the nearer ones fade more slowly.
        for (auto& t : s.tints) distance = std::max(distance, std::fabs(s.to - t.start));
        break;
    case TweenKind::value: distance = std::fabs(s.to - s.from); break;
    case TweenKind::shakeScale:
        s.shakeBase = s.shakeApplied = obj.localScale();
        break;
    }
    const float speed = s.options.speed;
    // A distance of 6 at speed 3 takes 2 seconds. A shake has no distance, but start has set its
    // speed to 0, so it uses the time option.
    s.duration = speed > 0 ? distance / speed : std::max(0.0f, s.options.time);
}

void TweenSystem::apply(Slot& s, GameObject& obj, float progress) {
    const float e = ease(s.options.easing, progress);
    const bool local = s.options.space == TweenSpace::local;
    switch (s.kind) {
    case TweenKind::position: {
        const Vec3 p = lerpUnclamped(s.start, s.end, e);
        local ? obj.setLocalPosition(p) : obj.setPosition(p);
        break;
    }
    case TweenKind::scale: obj.setLocalScale(lerpUnclamped(s.start, s.end, e)); break;
    case TweenKind::rotation: {
        const Vec3 a = lerpUnclamped(s.start, s.end, e);
        local ? obj.setLocalEulerAngles(a) : obj.setEulerAngles(a);
        break;
    }
    case TweenKind::alpha:
        for (auto& t : s.tints)
            if (!t.component.expired()) t.tint->setAlpha(lerp(t.start, s.to, e));
        break;
    case TweenKind::value: break; // handled by advance: it calls out
    case TweenKind::shakeScale: {
        // Something else set the scale since our last offset: shake around its value.
        const Vec3 now = obj.localScale();
        if (!(now == s.shakeApplied)) s.shakeBase = now;
        // The swing shrinks evenly to nothing: with a target of 0.2 and progress 0.25, each offset
        // lies within 0.15 either way.
        const float decay = 1.0f - progress;
        Random& rnd = Engine::current().random();
        const Vec3 amount = s.target * decay;
        const Vec3 offset{rnd.range(-1.0f, 1.0f) * amount.x, rnd.range(-1.0f, 1.0f) * amount.y,
                          rnd.range(-1.0f, 1.0f) * amount.z};
        // Remembered so that the next step, release and finish can tell this tween's own scale
        // from one set elsewhere.
        s.shakeApplied = s.shakeBase + offset;
        obj.setLocalScale(s.shakeApplied);
        break;
    }
    }
}

// Frees the slot without calling any callback. Releasing a dead slot does nothing, which keeps an
// index from entering the free list twice.
void TweenSystem::release(int index, bool restoreShake) {
    Slot& s = slots_[index];
    if (!s.alive) return;
    // The base is put back only while the object still has the scale this shake wrote; a scale set
    // by someone else stays.
    if (restoreShake && s.kind == TweenKind::shakeScale && s.begun)
        if (GameObject* obj = s.object.get(); obj && obj->localScale() == s.shakeApplied)
            obj->setLocalScale(s.shakeBase);
    // Uses the stored id because the object may already be gone.
    if (auto it = byKey_.find(key(s.objectId, s.kind)); it != byKey_.end() && it->second == index)
        byKey_.erase(it);
    s.alive = false;
    s.object.reset();
    // The slot stays in the vector, so whatever the callbacks captured would otherwise live until
    // its next use.
    s.options.onComplete = nullptr;
    s.options.name.clear();
    s.onUpdate = nullptr;
    s.tints.clear();
    free_.push_back(index);
    --live_;
}

// Writes the exact target rather than an eased value, frees the slot, and only then calls out.
// Looping tweens never come here, so their onComplete is never called.
void TweenSystem::finish(int index, GameObject& obj) {
    Slot& s = slots_[index];
    switch (s.kind) {
    case TweenKind::position:
        s.options.space == TweenSpace::local ? obj.setLocalPosition(s.target) : obj.setPosition(s.target);
        break;
    case TweenKind::scale: obj.setLocalScale(s.target); break;
    case TweenKind::rotation:
        s.options.space == TweenSpace::local ? obj.setLocalEulerAngles(s.target) : obj.setEulerAngles(s.target);
        break;
    case TweenKind::alpha:
        for (auto& t : s.tints)
            if (!t.component.expired()) t.tint->setAlpha(s.to);
        break;
    case TweenKind::value: break;
    case TweenKind::shakeScale:
        if (obj.localScale() == s.shakeApplied) obj.setLocalScale(s.shakeBase);
        break;
    }
    // Both callbacks must be moved out before release, which clears them.
    std::function<void()> done = std::move(s.options.onComplete);
    std::function<void(float)> update;
    const float last = s.to;
    if (s.kind == TweenKind::value) update = std::move(s.onUpdate);
    // No restoring is asked for, as the shake case above has already done it.
    release(index, false);
    // The tween is gone before anyone hears of its end, so these may start a new one.
    if (update) update(last);
    if (done) done();
}

void TweenSystem::advance(float dt) {
    // Written as a negation so that a NaN step is turned away too.
    if (!(dt > 0)) return; // time scale 0: everything stands still
    // Two limits keep new tweens out of this pass: the count excludes slots added at the end, and
    // the serial excludes tweens put into a freed slot further on.
    const std::uint64_t passSerial = nextSerial_;
    const std::size_t count = slots_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const int index = static_cast<int>(i);
        Slot& s = slots_[i];
        if (!s.alive || s.serial >= passSerial) continue;
        GameObject* obj = s.object.get();
        // A tween whose object is gone or about to go ends silently, without onComplete.
        if (!obj || obj->isDestroyRequested()) {
            release(index, false);
            continue;
        }
        // An inactive object holds its tweens where they are, delays included.
        if (!obj->activeInHierarchy()) continue;

        float step = dt;
        if (!s.begun) {
            s.delayLeft -= step;
            if (s.delayLeft > 0) continue;
            // The part of the step beyond the delay counts towards the tween: with 0.01 left and a
            // step of 0.03, it starts 0.02 in.
            step = -s.delayLeft;
            begin(s, *obj);
        }
        s.elapsed += step;

        float progress;
        const bool once = s.options.loop == TweenLoop::none;
        if (once) {
            // A duration of 0 always ends here, so the division below never sees it.
            if (s.elapsed >= s.duration) {
                finish(index, *obj);
                continue;
            }
            progress = s.elapsed / s.duration;
        } else if (s.duration <= 0) {
            progress = 1; // a loop of no length rests at its target
        } else if (s.options.loop == TweenLoop::loop) {
            // Keeps the surplus instead of starting again from 0: with a duration of 2, an elapsed
            // 2.5 becomes 0.5 and progress 0.25.
            s.elapsed = std::fmod(s.elapsed, s.duration);
            progress = s.elapsed / s.duration;
        } else {
            s.elapsed = std::fmod(s.elapsed, 2 * s.duration);
            // The second half runs backwards: with a duration of 2, an elapsed 3 gives 2 - 1.5 =
            // 0.5.
            progress = s.elapsed <= s.duration ? s.elapsed / s.duration : 2 - s.elapsed / s.duration;
        }

        if (s.kind != TweenKind::value) {
            apply(s, *obj, progress);
            continue;
        }
        const float v = lerp(s.from, s.to, ease(s.options.easing, progress));
        const std::uint64_t serial = s.serial;
        std::function<void(float)> fn = std::move(s.onUpdate);
        if (fn) fn(v);
        Slot& after = slots_[i]; // the vector may have grown during the call
        // Put back only if the same tween still lives here. If the callback stopped it, the slot
        // is dead; if it was replaced, the slot may hold another tween with its own onUpdate,
        // which must not be overwritten.
        if (after.alive && after.serial == serial) after.onUpdate = std::move(fn);
    }
}

// The object stays where the tween left it, except that a shake's offset is taken back; onComplete
// is not called.
void TweenSystem::stop(const GameObject* obj, TweenKind kind) {
    if (int i = find(obj, kind); i >= 0) release(i, true);
}

// Counting through the kinds relies on their values running from 0 without gaps.
void TweenSystem::stopAll(const GameObject* obj) {
    for (int k = 0; k < kTweenKindCount; ++k) stop(obj, static_cast<TweenKind>(k));
}

bool TweenSystem::isRunning(const GameObject* obj) const {
    for (int k = 0; k < kTweenKindCount; ++k)
        if (find(obj, static_cast<TweenKind>(k)) >= 0) return true;
    return false;
}

bool TweenSystem::isRunning(const GameObject* obj, TweenKind kind) const { return find(obj, kind) >= 0; }

bool TweenSystem::isRunningNamed(const GameObject* obj, std::string_view name) const {
    for (int k = 0; k < kTweenKindCount; ++k)
        if (int i = find(obj, static_cast<TweenKind>(k)); i >= 0 && slots_[i].options.name == name) return true;
    return false;
}

// Shakes are not undone and no callback runs. The vector keeps its size, so the slots can be used
// again.
void TweenSystem::clear() {
    for (std::size_t i = 0; i < slots_.size(); ++i) release(static_cast<int>(i), false);
}

// ---- facade -----------------------------------------------------------------------

namespace Tween {

namespace {
// For the kinds that need neither a start value nor an update callback; valueTo fills its own
// request for that reason.
bool request(GameObject* obj, TweenKind kind, Vec3 target, float to, TweenOptions opts) {
    TweenRequest r;
    r.kind = kind;
    r.target = target;
    r.to = to;
    r.options = std::move(opts);
    return Engine::current().tweens().start(obj, std::move(r));
}
} // namespace

bool moveTo(GameObject* obj, Vec3 target, TweenOptions opts) {
    return request(obj, TweenKind::position, target, 0, std::move(opts));
}
// Overrides the caller's space. It shares the position kind with moveTo, so each replaces the
// other on the same object.
bool moveLocalTo(GameObject* obj, Vec3 target, TweenOptions opts) {
    opts.space = TweenSpace::local;
    return request(obj, TweenKind::position, target, 0, std::move(opts));
}
// A scale tween and a shake are separate kinds and may run together; the shake then takes each
// newly written scale as its base.
bool scaleTo(GameObject* obj, Vec3 target, TweenOptions opts) {
    return request(obj, TweenKind::scale, target, 0, std::move(opts));
}
bool rotateTo(GameObject* obj, Vec3 eulerDegrees, TweenOptions opts) {
    return request(obj, TweenKind::rotation, eulerDegrees, 0, std::move(opts));
}
bool fadeTo(GameObject* obj, float alpha, TweenOptions opts) {
    return request(obj, TweenKind::alpha, {}, alpha, std::move(opts));
}
// onUpdate is first called in a later pass, not from here. A tween that does not loop ends with a
// call for exactly `to`, just before onComplete.
bool valueTo(GameObject* obj, float from, float to, std::function<void(float)> onUpdate, TweenOptions opts) {
    TweenRequest r;
    r.kind = TweenKind::value;
    r.from = from;
    r.to = to;
    r.onUpdate = std::move(onUpdate);
    r.options = std::move(opts);
    return Engine::current().tweens().start(obj, std::move(r));
}
bool shakeScale(GameObject* obj, Vec3 amount, TweenOptions opts) {
    return request(obj, TweenKind::shakeScale, amount, 0, std::move(opts));
}
bool shakeScale(GameObject* obj, Vec3 amount, float time) {
    TweenOptions opts;
    opts.time = time;
    return shakeScale(obj, amount, std::move(opts));
}
void stopAll(const GameObject* obj) { Engine::current().tweens().stopAll(obj); }
void stop(const GameObject* obj, TweenKind kind) { Engine::current().tweens().stop(obj, kind); }
bool isRunning(const GameObject* obj) { return Engine::current().tweens().isRunning(obj); }
bool isRunning(const GameObject* obj, TweenKind kind) { return Engine::current().tweens().isRunning(obj, kind); }
bool isRunningNamed(const GameObject* obj, std::string_view name) {
    return Engine::current().tweens().isRunningNamed(obj, name);
}

} // namespace Tween

} // namespace ld
