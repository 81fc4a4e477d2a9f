// The trigger world.
//
// Data: every registered area (live or not) has a proxy, kept in a list in registration
// order; the proxy holds the area's Box2D body and sensor fixture while the area is in
// the world, and the shape last given to Box2D. An overlapping pair of areas is a Pair
// record; each of the two proxies links to it from a small list sorted by the partner's
// sequence number.
//
// A step: bodies move; one pass over the proxy list places every area (a body is made
// when an area joins, destroyed when it leaves, its fixture rebuilt only when its size
// changed, SetTransform only when it moved) and drops the proxies of areas that have gone
// once nothing refers to them any more. Box2D's step with dt = 0 then creates and updates
// contacts. Its BeginContact and EndContact only count touches on the pair and mark it
// dirty; a fixture rebuilt while overlapping ends and begins again within one step and
// so reports nothing. After the Box2D step the dirty pairs are settled into enter and
// leave reports (sorted by the pair's sequence numbers: they are few), and one pass over
// the proxies in order collects the stays. Only then are the reports delivered, each call
// checking that its receiver is still there. Nothing is allocated per step once the
// lists have grown to their working size.
//
// An area that goes away between steps (destroyed, removed) tells the world from its
// onDetach: its body goes at once (ending its contacts) and, if a partner will hear it
// leave, a stand-in copy is made while its object can still be read.
#include "core/Physics.h"

#include "core/Behaviour.h"
#include "core/GameObject.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cstdint>

namespace ld {

namespace detail {

struct Link {
    std::uint64_t otherSeq;
    std::uint32_t pair;
};

struct AreaProxy {
    TriggerArea* area = nullptr;  // null once the area has left its object
    GameObject* owner = nullptr;  // the area's object, valid while `area` is
    std::weak_ptr<GameObject> ownerRef; // the same, for after the area has gone
    std::uint64_t seq = 0;        // registration order
    b2Body* body = nullptr;       // while the area is in the world
    b2Fixture* fixture = nullptr; // while it is in the world and not empty
    AreaShape shape;              // as last given to Box2D
    Vec2 absScale{1, 1};
    std::vector<Link> links;      // pairs that touch or wait for a report, by otherSeq
    std::shared_ptr<GameObject> standIn; // made when the area went while overlapping
    TriggerArea* standInArea = nullptr;
};

} // namespace detail

using detail::AreaProxy;

namespace {

AreaProxy* proxyOf(b2Fixture* f) { return reinterpret_cast<AreaProxy*>(f->GetUserData().pointer); }

bool sameGeometry(const AreaShape& a, const AreaShape& b) {
    return a.kind == b.kind && a.halfSize == b.halfSize && a.radius == b.radius;
}

enum class ReportKind { leave, enter, stay };

} // namespace

struct PhysicsWorld::Impl : b2ContactListener, b2ContactFilter {
    struct Pair {
        AreaProxy* lo = nullptr; // lower sequence number
        AreaProxy* hi = nullptr;
        int touching = 0;        // Box2D contacts touching between the two
        bool inside = false;     // reported as overlapping
        bool dirty = false;
        std::uint64_t enteredAt = 0;
    };
    struct Report {
        AreaProxy* lo;
        AreaProxy* hi;
    };

    b2World world{b2Vec2(0.0f, 0.0f)};
    std::vector<AreaProxy*> proxies;
    std::uint64_t nextSeq = 0;
    std::vector<Pair> pairs;
    std::vector<std::uint32_t> freePairs;
    std::vector<std::uint32_t> dirty;
    std::vector<Report> leaves, enters, stays;
    std::uint64_t stepIndex = 0;
    std::size_t bodyCount = 0;
    std::size_t insideCount = 0;
    bool inStep = false;
    bool delivering = false;
    bool makingStandIn = false;

    Impl() {
        world.SetContactListener(this);
        world.SetContactFilter(this);
        world.SetAllowSleeping(false);
        world.SetContinuousPhysics(false);
    }

    ~Impl() override {
        world.SetContactListener(nullptr);
        world.SetContactFilter(nullptr);
        for (AreaProxy* p : proxies) {
            if (p->area) {
                p->area->world_ = nullptr;
                p->area->proxy_ = nullptr;
            }
            delete p; // stand-ins go with it; their areas were never registered
        }
    }

    // ---- Box2D callbacks (inside Box2D calls: bookkeeping only) ----
    void BeginContact(b2Contact* c) override { touch(c, +1); }
    void EndContact(b2Contact* c) override { touch(c, -1); }
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        // Areas on one object never report each other.
        return proxyOf(a)->owner != proxyOf(b)->owner;
    }

    void touch(b2Contact* c, int delta) {
        AreaProxy* a = proxyOf(c->GetFixtureA());
        AreaProxy* b = proxyOf(c->GetFixtureB());
        if (a->seq > b->seq) std::swap(a, b);
        auto bySeq = [](const detail::Link& l, std::uint64_t s) { return l.otherSeq < s; };
        auto it = std::lower_bound(a->links.begin(), a->links.end(), b->seq, bySeq);
        std::uint32_t id;
        if (it != a->links.end() && it->otherSeq == b->seq) {
            id = it->pair;
        } else {
            if (delta < 0) return;
            if (freePairs.empty()) {
                id = static_cast<std::uint32_t>(pairs.size());
                pairs.emplace_back();
            } else {
                id = freePairs.back();
                freePairs.pop_back();
            }
            pairs[id] = Pair{a, b};
            a->links.insert(it, {b->seq, id});
            auto jt = std::lower_bound(b->links.begin(), b->links.end(), a->seq, bySeq);
            b->links.insert(jt, {a->seq, id});
        }
        Pair& p = pairs[id];
        p.touching += delta;
        if (!p.dirty) {
            p.dirty = true;
            dirty.push_back(id);
        }
    }

    static void unlink(AreaProxy* p, std::uint64_t otherSeq) {
        auto it = std::lower_bound(p->links.begin(), p->links.end(), otherSeq,
                                   [](const detail::Link& l, std::uint64_t s) { return l.otherSeq < s; });
        if (it != p->links.end() && it->otherSeq == otherSeq) p->links.erase(it);
    }

    // ---- bodies and fixtures ----
    void makeFixture(AreaProxy* p) {
        b2FixtureDef fd;
        fd.isSensor = true;
        fd.density = 0;
        fd.userData.pointer = reinterpret_cast<std::uintptr_t>(p);
        b2PolygonShape box;
        b2CircleShape circle;
        if (p->shape.kind == AreaShape::Kind::circle) {
            circle.m_radius = p->shape.radius;
            fd.shape = &circle;
        } else {
            box.SetAsBox(p->shape.halfSize.x, p->shape.halfSize.y);
            // No skin: boxes overlap exactly when they touch, as the point query sees them.
            box.m_radius = 0;
            fd.shape = &box;
        }
        p->fixture = p->body->CreateFixture(&fd);
    }

    void makeBody(AreaProxy* p) {
        b2BodyDef def;
        // Dynamic, so Box2D makes contacts between any two areas; nothing integrates it
        // (the world steps with dt = 0) and it never sleeps.
        def.type = b2_dynamicBody;
        def.position.Set(p->shape.center.x, p->shape.center.y);
        def.angle = p->shape.angle;
        def.fixedRotation = true;
        def.allowSleep = false;
        def.awake = true;
        def.gravityScale = 0;
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(p);
        p->body = world.CreateBody(&def);
        ++bodyCount;
        if (!p->shape.empty()) makeFixture(p);
    }

    void dropBody(AreaProxy* p) {
        if (!p->body) return;
        world.DestroyBody(p->body); // ends its touching contacts through EndContact
        p->body = nullptr;
        p->fixture = nullptr;
        --bodyCount;
    }

    // Puts the area where its object is now, or takes it out of the world.
    void place(AreaProxy* p) {
        const TriggerArea& a = *p->area;
        const GameObject& o = *p->owner;
        AreaShape s;
        Vec2 absScale;
        const bool wanted = a.enabled() && o.isLive() && !o.isDestroyRequested() && a.place(s, absScale);
        if (!wanted) {
            dropBody(p);
            return;
        }
        const AreaShape before = p->shape;
        p->shape = s;
        p->absScale = absScale;
        if (!p->body) {
            makeBody(p);
            return;
        }
        if (!sameGeometry(before, s)) {
            if (p->fixture) {
                p->body->DestroyFixture(p->fixture);
                p->fixture = nullptr;
            }
            if (!s.empty()) makeFixture(p);
        }
        if (!(before.center == s.center) || before.angle != s.angle)
            p->body->SetTransform(b2Vec2(s.center.x, s.center.y), s.angle);
    }

    // ---- the step ----
    void placeAll() {
        std::size_t w = 0;
        for (std::size_t i = 0; i < proxies.size(); ++i) {
            AreaProxy* p = proxies[i];
            if (!p->area) {
                // Gone: kept until its last reports have been delivered.
                if (p->links.empty()) {
                    delete p;
                    continue;
                }
                proxies[w++] = p;
                continue;
            }
            proxies[w++] = p;
            place(p);
        }
        proxies.resize(w);
    }

    void settle() {
        leaves.clear();
        enters.clear();
        stays.clear();
        for (std::uint32_t id : dirty) {
            Pair& p = pairs[id];
            p.dirty = false;
            const bool now = p.touching > 0;
            if (now && !p.inside) {
                p.inside = true;
                p.enteredAt = stepIndex;
                ++insideCount;
                enters.push_back({p.lo, p.hi});
            } else if (!now && p.inside) {
                p.inside = false;
                --insideCount;
                leaves.push_back({p.lo, p.hi});
            }
            if (!now) {
                unlink(p.lo, p.hi->seq);
                unlink(p.hi, p.lo->seq);
                freePairs.push_back(id);
            }
        }
        dirty.clear();
        auto order = [](const Report& x, const Report& y) {
            return x.lo->seq != y.lo->seq ? x.lo->seq < y.lo->seq : x.hi->seq < y.hi->seq;
        };
        std::sort(leaves.begin(), leaves.end(), order);
        std::sort(enters.begin(), enters.end(), order);
        if (insideCount == enters.size()) return; // nothing older than this step
        for (AreaProxy* p : proxies)
            for (const detail::Link& l : p->links) {
                if (l.otherSeq < p->seq) continue;
                const Pair& pr = pairs[l.pair];
                if (pr.inside && pr.enteredAt != stepIndex) stays.push_back({pr.lo, pr.hi});
            }
    }

    // `self` hears about `other`. Checked before every single call: a handler may have
    // destroyed either side or changed the receiver's components.
    // An area removed from an object that lives on still lets the object hear its leaves.
    static void hear(AreaProxy* self, AreaProxy* other, ReportKind kind) {
        std::shared_ptr<GameObject> hold;
        for (std::size_t i = 0;; ++i) {
            GameObject* obj = self->owner;
            if (!self->area) {
                if (kind != ReportKind::leave) return;
                if (!hold) hold = self->ownerRef.lock();
                obj = hold.get();
                if (!obj) return;
            }
            GameObject& o = *obj;
            if (!o.isLive() || o.isDestroyRequested()) return;
            TriggerArea* otherArea = other->area;
            if (!otherArea && kind == ReportKind::leave) otherArea = other->standInArea;
            if (!otherArea) return;
            const auto& comps = o.components();
            if (i >= comps.size()) return;
            auto* b = dynamic_cast<Behaviour*>(comps[i].get());
            if (!b || !b->hasAwoken() || !b->isActiveAndEnabled()) continue;
            switch (kind) {
            case ReportKind::leave: b->onTriggerLeave(*otherArea); break;
            case ReportKind::enter: b->onTriggerEnter(*otherArea); break;
            case ReportKind::stay: b->onTriggerStay(*otherArea); break;
            }
        }
    }

    void deliver() {
        delivering = true;
        auto run = [](const std::vector<Report>& list, ReportKind kind) {
            // Indexes: the list is not touched by handlers, but stay safe if it grows.
            for (std::size_t i = 0; i < list.size(); ++i) {
                const Report r = list[i];
                hear(r.lo, r.hi, kind);
                hear(r.hi, r.lo, kind);
            }
        };
        run(leaves, ReportKind::leave);
        run(enters, ReportKind::enter);
        run(stays, ReportKind::stay);
        delivering = false;
    }

    // ---- an area that goes away ----
    bool partnerWillHear(const AreaProxy* p) const {
        for (const detail::Link& l : p->links) {
            const Pair& pr = pairs[l.pair];
            const AreaProxy* other = pr.lo == p ? pr.hi : pr.lo;
            if (pr.inside && other->area) return true;
        }
        return false;
    }

    void makeStandIn(AreaProxy* p) {
        makingStandIn = true;
        auto obj = std::make_shared<GameObject>(p->owner->name);
        obj->tag = p->owner->tag;
        obj->setLocalPosition({p->shape.center.x, p->shape.center.y, 0});
        obj->setLocalEulerAngles({0, 0, p->shape.angle * kRadToDeg});
        obj->setLocalScale({p->absScale.x, p->absScale.y, 1});
        TriggerArea* copy = p->area->addCopyTo(*obj);
        copy->setOffset({0, 0});
        makingStandIn = false;
        p->standIn = std::move(obj);
        p->standInArea = copy;
    }
};

// ---- PhysicsWorld -------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    for (RigidBody* b : bodies_)
        if (b) b->world_ = nullptr;
}

void PhysicsWorld::addArea(TriggerArea& a) {
    Impl& w = *impl_;
    if (w.makingStandIn || !a.owner()) return;
    auto* p = new AreaProxy;
    p->area = &a;
    p->owner = a.owner();
    p->ownerRef = a.owner()->weak_from_this();
    p->seq = ++w.nextSeq;
    w.proxies.push_back(p);
    a.world_ = this;
    a.proxy_ = p;
}

void PhysicsWorld::removeArea(TriggerArea& a) {
    Impl& w = *impl_;
    AreaProxy* p = a.proxy_;
    a.world_ = nullptr;
    a.proxy_ = nullptr;
    if (!p) return;
    if (p->owner && (w.delivering || w.partnerWillHear(p))) w.makeStandIn(p);
    w.dropBody(p);
    p->area = nullptr;
    p->owner = nullptr;
    // The proxy itself goes at a later step, once its reports are out.
}

void PhysicsWorld::addBody(RigidBody& b) {
    b.world_ = this;
    b.slot_ = bodies_.size();
    bodies_.push_back(&b);
}

void PhysicsWorld::removeBody(RigidBody& b) {
    if (b.slot_ < bodies_.size() && bodies_[b.slot_] == &b) bodies_[b.slot_] = nullptr;
    b.world_ = nullptr;
}

void PhysicsWorld::moveBodies(float dt) {
    std::size_t w = 0;
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        RigidBody* b = bodies_[i];
        if (!b) continue;
        b->slot_ = w;
        bodies_[w++] = b;
        GameObject* o = b->owner();
        if (!o || !o->isLive() || o->isDestroyRequested() || !o->activeInHierarchy()) continue;
        if (b->type == BodyType::dynamic) {
            b->velocity.x += gravity_.x * b->gravityScale * dt;
            b->velocity.y += gravity_.y * b->gravityScale * dt;
        }
        if (b->velocity.x == 0 && b->velocity.y == 0) continue;
        Vec3 p = o->position();
        p.x += b->velocity.x * dt;
        p.y += b->velocity.y * dt;
        o->setPosition(p);
    }
    bodies_.resize(w);
}

void PhysicsWorld::step(float dt) {
    Impl& w = *impl_;
    if (w.inStep) return; // a handler stepping the world again: ignored
    w.inStep = true;
    ++w.stepIndex;
    moveBodies(dt);
    w.placeAll();
    w.world.Step(0.0f, 1, 1);
    w.settle();
    w.deliver();
    w.inStep = false;
}

void PhysicsWorld::overlapPoint(Vec2 worldPoint, std::vector<TriggerArea*>& out) const {
    out.clear();
    for (AreaProxy* p : impl_->proxies) {
        if (!p->area) continue;
        const TriggerArea& a = *p->area;
        const GameObject& o = *p->owner;
        if (!a.enabled() || !o.isLive() || o.isDestroyRequested()) continue;
        AreaShape s;
        Vec2 absScale;
        if (!a.place(s, absScale)) continue; // inactive
        if (s.contains(worldPoint)) out.push_back(p->area);
    }
}

std::vector<TriggerArea*> PhysicsWorld::overlapPoint(Vec2 worldPoint) const {
    std::vector<TriggerArea*> out;
    overlapPoint(worldPoint, out);
    return out;
}

std::size_t PhysicsWorld::areaCount() const { return impl_->bodyCount; }
std::size_t PhysicsWorld::overlapCount() const { return impl_->insideCount; }

} // namespace ld
