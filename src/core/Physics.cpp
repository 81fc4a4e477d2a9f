// The trigger world.
//
// Data. Every registered area (live or not) has a proxy record in one contiguous array of
// slots; a slot is kept for the area's whole registration and reused after it, and a list
// of slots in registration order drives the placing pass and point queries. While an area
// is in the world and not empty, its proxy has a leaf in one of two dynamic trees of
// fattened bounding boxes (Box2D's): the tree of listening areas or the tree of quiet
// ones. A candidate pair is two areas whose fat boxes overlap, at least one of them
// listening: a Pair record (in one array, with a free list) saying whether the two shapes
// touch now and whether they were reported as overlapping. Both proxies link to it from a
// small list sorted by the partner's sequence number. The pairs reported as overlapping
// are also kept in one list sorted by their two sequence numbers, which gives the stays
// in order.
//
// A step. Bodies move. One pass over the slots in registration order places every area
// where its object is now (and frees the slots of areas that have gone once nothing
// refers to them). Only an area that left its fat box touches its tree, with its
// displacement, so the box is stretched ahead of it and a swimming fish re-enters the
// tree only every few steps. One pass over the pair array then tests again every pair
// one of whose areas changed; pairs where neither changed cost a glance, and nothing ever
// sleeps. What a test reads of an area (its boxes, its shape, when it last changed) lies
// in an array of its own, apart from the rest of the proxy. Then every area that
// (re)entered a tree looks for new candidates: in the listening tree, and in the quiet
// one too when it listens itself, so two quiet areas are never even looked at together
// (a field of fish costs one pass, not a pass per pair of fish). New candidates are
// tested at once. Shapes are tested
// exactly, edges included: boxes at an angle by Box2D's GJK test without skin, everything
// else directly. Pairs whose state changed are settled into enter and leave reports
// (sorted: they are few); merging them into the sorted list of overlapping pairs yields
// the stays. Only then are the reports delivered, each call checking that its receiver is
// still there. Nothing is allocated per step once the arrays have grown to their working
// size.
//
// An area that starts listening (its object gained a listening component, or it was
// marked) moves its leaf to the listening tree and so looks for its quiet neighbours
// afresh; one that stops listening moves back and ends its pairs with quiet partners.
//
// An area that goes away between steps (destroyed, removed) tells the world from its
// onDetach: it leaves its tree at once, ending its pairs, and if a partner will hear it
// leave, a stand-in copy is made while its object can still be read.
#include "core/Physics.h"

#include "core/Behaviour.h"
#include "core/GameObject.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ld {

namespace {

struct Link {
    std::uint64_t otherSeq;
    std::uint32_t pair;
};

// What a pair test reads of an area, in an array of its own: a step tests pairs all
// over the world, and each test should cost a cache line or two per side.
struct AreaBox {
    b2AABB fat;                   // the leaf's box in the tree
    b2AABB tight;                 // the shape's bounding box
    b2Transform xf;               // shape.center and shape.angle, for Box2D
    AreaShape shape;              // as last placed
    std::uint64_t changedAt = 0;  // the step at which its place or size last changed
};

// The rest of what the placing pass reads.
struct AreaProxy {
    TriggerArea* area = nullptr;  // null once the area has left its object
    GameObject* owner = nullptr;  // the area's object, valid while `area` is
    std::uint64_t seq = 0;        // registration order
    std::int32_t leaf = -1;       // in the tree of its kind while in the world and not empty
    bool inWorld = false;         // wanted at the last step
    bool listens = false;         // as last placed; says which tree holds the leaf
    bool moved = false;           // (re)entered its tree this step
    Vec2 absScale{1, 1};
    std::vector<Link> links;      // candidate pairs, by otherSeq
};

// What only an area's going away needs.
struct GoneData {
    std::weak_ptr<GameObject> ownerRef;  // the area's object, for after the area has gone
    std::shared_ptr<GameObject> standIn; // made when the area went while overlapping
    TriggerArea* standInArea = nullptr;
};

// An area's box in the tree is its bounding box grown by this margin (plus Box2D's own
// small margin and a lead in the direction of motion); the tree hears of the area again
// only once it has left that box. Wider margins mean fewer tree updates and more pairs
// to test.
constexpr float kMargin = 0.1f;
constexpr float kMarginShare = 0.5f;  // of the box's smaller half extent
constexpr float kLeadFactor = 2.0f;   // times Box2D's own lead (4 steps of motion)
constexpr float kMaxDisplacement = 0.5f; // a jump across the level leaves no huge box

b2AABB grown(const b2AABB& b) {
    const b2Vec2 half = b.GetExtents();
    const float m = kMargin + kMarginShare * std::min(half.x, half.y);
    b2AABB out;
    out.lowerBound.Set(b.lowerBound.x - m, b.lowerBound.y - m);
    out.upperBound.Set(b.upperBound.x + m, b.upperBound.y + m);
    return out;
}

bool sameGeometry(const AreaShape& a, const AreaShape& b) {
    return a.kind == b.kind && a.halfSize == b.halfSize && a.radius == b.radius;
}

bool axisAligned(const b2Transform& xf) { return std::fabs(xf.q.s) < 1e-6f; }

b2AABB boundsOf(const AreaShape& s, const b2Transform& xf) {
    float ex, ey;
    if (s.kind == AreaShape::Kind::circle) {
        ex = ey = s.radius;
    } else {
        const float c = std::fabs(xf.q.c), sn = std::fabs(xf.q.s);
        ex = c * s.halfSize.x + sn * s.halfSize.y;
        ey = sn * s.halfSize.x + c * s.halfSize.y;
    }
    b2AABB box;
    box.lowerBound.Set(s.center.x - ex, s.center.y - ey);
    box.upperBound.Set(s.center.x + ex, s.center.y + ey);
    return box;
}

// Circle against box, in the box's frame.
bool circleTouchesBox(const AreaBox& circle, const AreaBox& box) {
    const b2Vec2 local = b2MulT(box.xf, b2Vec2(circle.shape.center.x, circle.shape.center.y));
    const float hx = box.shape.halfSize.x, hy = box.shape.halfSize.y;
    const float dx = local.x - std::clamp(local.x, -hx, hx);
    const float dy = local.y - std::clamp(local.y, -hy, hy);
    return dx * dx + dy * dy <= circle.shape.radius * circle.shape.radius;
}

// Whether two placed, non-empty areas overlap, edges included.
bool shapesTouch(const AreaBox& a, const AreaBox& b) {
    if (!b2TestOverlap(a.tight, b.tight)) return false;
    using Kind = AreaShape::Kind;
    const bool circleA = a.shape.kind == Kind::circle, circleB = b.shape.kind == Kind::circle;
    if (circleA && circleB) {
        const float dx = a.shape.center.x - b.shape.center.x, dy = a.shape.center.y - b.shape.center.y;
        const float r = a.shape.radius + b.shape.radius;
        return dx * dx + dy * dy <= r * r;
    }
    if (circleA) return circleTouchesBox(a, b);
    if (circleB) return circleTouchesBox(b, a);
    if (axisAligned(a.xf) && axisAligned(b.xf)) return true; // the bounding boxes are the boxes
    b2PolygonShape boxA, boxB;
    boxA.SetAsBox(a.shape.halfSize.x, a.shape.halfSize.y);
    boxB.SetAsBox(b.shape.halfSize.x, b.shape.halfSize.y);
    boxA.m_radius = boxB.m_radius = 0; // no skin
    return b2TestOverlap(&boxA, 0, &boxB, 0, a.xf, b.xf);
}

enum class ReportKind { leave, enter, stay };

auto bySeq() {
    return [](const Link& l, std::uint64_t s) { return l.otherSeq < s; };
}

void* slotData(std::uint32_t slot) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(slot)); }

} // namespace

struct PhysicsWorld::Impl {
    struct Pair {
        std::uint32_t lo = 0;    // the slot with the lower sequence number
        std::uint32_t hi = 0;
        bool candidate = true;   // fat boxes overlap; cleared when the pair is to go
        bool touching = false;   // the shapes overlap now
        bool inside = false;     // reported as overlapping
        bool dirty = false;
        std::uint64_t testedAt = 0;
    };
    struct Report {
        std::uint64_t loSeq, hiSeq;
        std::uint32_t lo, hi;
        std::uint32_t pair;
        bool operator<(const Report& o) const { return loSeq != o.loSeq ? loSeq < o.loSeq : hiSeq < o.hiSeq; }
    };

    b2DynamicTree trees[2];                 // [0] quiet areas, [1] listening ones
    std::vector<AreaProxy> slots;
    std::vector<AreaBox> boxes;             // by slot
    std::vector<GoneData> gone;             // by slot
    std::vector<std::uint32_t> freeSlots;
    std::vector<std::uint32_t> order;       // the registered slots, in registration order
    std::vector<std::uint32_t> moves;       // slots that (re)entered a tree this step
    std::vector<std::uint32_t> fellQuiet;   // slots that stopped listening this step
    std::uint64_t nextSeq = 0;
    std::vector<Pair> pairs;
    std::vector<std::uint32_t> freePairs;
    std::vector<std::uint32_t> dirty;
    std::vector<Report> inside, merged; // overlapping pairs, sorted; and a spare
    std::vector<Report> leaves, enters, stays;
    std::uint64_t stepIndex = 0;
    std::size_t inWorldCount = 0;
    bool inStep = false;
    bool delivering = false;
    bool makingStandIn = false;

    ~Impl() {
        for (AreaProxy& p : slots)
            if (p.area) p.area->world_ = nullptr; // stand-ins go with `gone`; never registered
    }

    b2DynamicTree& treeOf(const AreaProxy& p) { return trees[p.listens ? 1 : 0]; }

    void markDirty(std::uint32_t id) {
        Pair& p = pairs[id];
        if (p.dirty) return;
        p.dirty = true;
        dirty.push_back(id);
    }

    void test(std::uint32_t id) {
        Pair& pr = pairs[id];
        pr.testedAt = stepIndex;
        const AreaBox& lo = boxes[pr.lo];
        const AreaBox& hi = boxes[pr.hi];
        bool now = false;
        if (!b2TestOverlap(lo.fat, hi.fat))
            pr.candidate = false; // the boxes in the tree parted: the pair goes
        else
            now = shapesTouch(lo, hi);
        if (now != pr.touching || !pr.candidate) {
            pr.touching = now;
            markDirty(id);
        }
    }

    // Ends the pair at the next settle (a leave, if it was reported as overlapping).
    void endPair(std::uint32_t id) {
        Pair& pr = pairs[id];
        pr.candidate = false;
        pr.touching = false;
        markDirty(id);
    }

    // Two areas whose fat boxes overlap, one of which just (re)entered its tree.
    void addPair(std::uint32_t sa, std::uint32_t sb) {
        if (slots[sa].owner == slots[sb].owner) return; // areas on one object never report each other
        if (slots[sa].seq > slots[sb].seq) std::swap(sa, sb);
        AreaProxy& a = slots[sa];
        AreaProxy& b = slots[sb];
        auto it = std::lower_bound(a.links.begin(), a.links.end(), b.seq, bySeq());
        if (it != a.links.end() && it->otherSeq == b.seq) {
            Pair& pr = pairs[it->pair];
            if (pr.candidate && pr.testedAt != stepIndex) test(it->pair);
            return;
        }
        std::uint32_t id;
        if (freePairs.empty()) {
            id = static_cast<std::uint32_t>(pairs.size());
            pairs.emplace_back();
        } else {
            id = freePairs.back();
            freePairs.pop_back();
        }
        pairs[id] = Pair{sa, sb};
        a.links.insert(it, {b.seq, id});
        b.links.insert(std::lower_bound(b.links.begin(), b.links.end(), a.seq, bySeq()), {a.seq, id});
        test(id);
    }

    static void unlink(AreaProxy& p, std::uint64_t otherSeq) {
        auto it = std::lower_bound(p.links.begin(), p.links.end(), otherSeq, bySeq());
        if (it != p.links.end() && it->otherSeq == otherSeq) p.links.erase(it);
    }

    std::uint32_t partnerOf(const Pair& pr, std::uint32_t self) const { return pr.lo == self ? pr.hi : pr.lo; }

    // Takes the area's leaf out of its tree; its pairs end at the next settle.
    void dropLeaf(std::uint32_t s) {
        AreaProxy& p = slots[s];
        if (p.leaf < 0) return;
        treeOf(p).DestroyProxy(p.leaf);
        p.leaf = -1;
        for (const Link& l : p.links) endPair(l.pair);
    }

    void leaveWorld(std::uint32_t s) {
        dropLeaf(s);
        AreaProxy& p = slots[s];
        if (p.inWorld) {
            p.inWorld = false;
            --inWorldCount;
        }
    }

    void bufferMove(std::uint32_t s) {
        AreaProxy& p = slots[s];
        if (p.moved) return;
        p.moved = true;
        moves.push_back(s);
    }

    // Puts the area where its object is now, or takes it out of the world.
    void place(std::uint32_t slot) {
        AreaProxy& p = slots[slot];
        AreaBox& bx = boxes[slot];
        const TriggerArea& a = *p.area;
        const GameObject& o = *p.owner;
        AreaShape s;
        Vec2 absScale;
        const bool wanted = a.enabled() && o.isLive() && !o.isDestroyRequested() && a.place(s, absScale);
        if (!wanted) {
            leaveWorld(slot);
            return;
        }
        if (!p.inWorld) {
            p.inWorld = true;
            ++inWorldCount;
        }
        const bool listens = a.reportsWanted() || o.answersTriggerReports();
        if (listens != p.listens) {
            // The leaf re-enters below, in the other tree, and looks for partners afresh;
            // pairs with listening partners go on.
            if (p.leaf >= 0) {
                treeOf(p).DestroyProxy(p.leaf);
                p.leaf = -1;
            }
            p.listens = listens;
            if (!listens) fellQuiet.push_back(slot);
        }
        const AreaShape before = bx.shape;
        bx.shape = s;
        p.absScale = absScale;
        if (s.empty()) {
            dropLeaf(slot);
            return;
        }
        const bool moved = !(before.center == s.center) || before.angle != s.angle;
        if (p.leaf < 0 || moved || !sameGeometry(before, s)) {
            bx.changedAt = stepIndex;
            bx.xf.Set(b2Vec2(s.center.x, s.center.y), s.angle);
            bx.tight = boundsOf(s, bx.xf);
            b2DynamicTree& tree = treeOf(p);
            if (p.leaf < 0) {
                p.leaf = tree.CreateProxy(grown(bx.tight), slotData(slot));
                bx.fat = tree.GetFatAABB(p.leaf);
                bufferMove(slot);
            } else if (!bx.fat.Contains(bx.tight)) {
                const b2Vec2 d(kLeadFactor * std::clamp(s.center.x - before.center.x, -kMaxDisplacement, kMaxDisplacement),
                               kLeadFactor * std::clamp(s.center.y - before.center.y, -kMaxDisplacement, kMaxDisplacement));
                if (tree.MoveProxy(p.leaf, grown(bx.tight), d)) bufferMove(slot);
                bx.fat = tree.GetFatAABB(p.leaf);
            }
        }
    }

    // Every pair one of whose areas moved or changed size is tested again; one pass over
    // the pair array, in its order.
    void testChangedPairs() {
        for (std::uint32_t id = 0; id < pairs.size(); ++id) {
            const Pair& pr = pairs[id];
            if (pr.candidate && (boxes[pr.lo].changedAt == stepIndex || boxes[pr.hi].changedAt == stepIndex)) test(id);
        }
    }

    void freeSlot(std::uint32_t s) {
        AreaProxy& p = slots[s];
        std::vector<Link> links = std::move(p.links); // keeps its room for the next area
        links.clear();
        p = AreaProxy{};
        p.links = std::move(links);
        boxes[s] = AreaBox{};
        gone[s] = GoneData{};
        freeSlots.push_back(s);
    }

    void placeAll() {
        std::size_t w = 0;
        for (std::size_t i = 0; i < order.size(); ++i) {
            const std::uint32_t s = order[i];
            if (!slots[s].area) {
                // Gone: kept until its last reports have been delivered.
                if (slots[s].links.empty()) {
                    freeSlot(s);
                    continue;
                }
                order[w++] = s;
                continue;
            }
            order[w++] = s;
            place(s);
        }
        order.resize(w);
        // Once every area knows whether it listens now, whatever the order of placing:
        // the pairs of two quiet areas end.
        for (std::uint32_t s : fellQuiet)
            for (const Link& l : slots[s].links)
                if (!slots[partnerOf(pairs[l.pair], s)].listens) endPair(l.pair);
        fellQuiet.clear();
    }

    // For each area that (re)entered its tree: the listening areas whose fat boxes meet
    // its own, and the quiet ones too when it listens. When both of a pair moved, the
    // lower slot reports it.
    template <int Tree> struct TreeQuery {
        Impl* world;
        std::uint32_t self;
        bool QueryCallback(std::int32_t leaf) {
            const auto other =
                static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(world->trees[Tree].GetUserData(leaf)));
            if (other == self) return true;
            if (world->slots[other].moved && other < self) return true;
            world->addPair(self, other);
            return true;
        }
    };

    void findNewPairs() {
        for (std::uint32_t s : moves) {
            if (slots[s].leaf < 0) continue;
            const b2AABB box = boxes[s].fat;
            TreeQuery<1> listening{this, s};
            trees[1].Query(&listening, box);
            if (slots[s].listens) {
                TreeQuery<0> quiet{this, s};
                trees[0].Query(&quiet, box);
            }
        }
        for (std::uint32_t s : moves) slots[s].moved = false;
        moves.clear();
    }

    Report reportOf(std::uint32_t id) const {
        const Pair& p = pairs[id];
        return {slots[p.lo].seq, slots[p.hi].seq, p.lo, p.hi, id};
    }

    void settle() {
        leaves.clear();
        enters.clear();
        stays.clear();
        for (std::uint32_t id : dirty) {
            Pair& p = pairs[id];
            p.dirty = false;
            const bool now = p.candidate && p.touching;
            if (now && !p.inside) {
                p.inside = true;
                enters.push_back(reportOf(id));
            } else if (!now && p.inside) {
                p.inside = false;
                leaves.push_back(reportOf(id));
            }
            if (!p.candidate) {
                unlink(slots[p.lo], slots[p.hi].seq);
                unlink(slots[p.hi], slots[p.lo].seq);
                freePairs.push_back(id); // reused only by the next step's search
            }
        }
        dirty.clear();
        std::sort(leaves.begin(), leaves.end());
        std::sort(enters.begin(), enters.end());
        // The overlapping pairs of the last step that still overlap are this step's
        // stays; the new ones join them in order.
        merged.clear();
        auto e = enters.begin();
        for (const Report& r : inside) {
            if (!pairs[r.pair].inside) continue; // it left
            for (; e != enters.end() && *e < r; ++e) merged.push_back(*e);
            merged.push_back(r);
            stays.push_back(r);
        }
        merged.insert(merged.end(), e, enters.end());
        inside.swap(merged);
    }

    // `self` hears about `other`. Checked before every single call: a handler may have
    // destroyed either side or changed the receiver's components (or added areas, which
    // may move the slots: they are looked up again each time). An area removed from an
    // object that lives on still lets the object hear its leaves.
    void hear(std::uint32_t self, std::uint32_t other, ReportKind kind) {
        std::shared_ptr<GameObject> hold;
        for (std::size_t i = 0;; ++i) {
            GameObject* obj = slots[self].owner;
            if (!slots[self].area) {
                if (kind != ReportKind::leave) return;
                if (!hold) hold = gone[self].ownerRef.lock();
                obj = hold.get();
                if (!obj) return;
            }
            GameObject& o = *obj;
            if (!o.isLive() || o.isDestroyRequested()) return;
            TriggerArea* otherArea = slots[other].area;
            if (!otherArea && kind == ReportKind::leave) otherArea = gone[other].standInArea;
            if (!otherArea) return;
            const auto& comps = o.components();
            if (i >= comps.size()) return;
            Behaviour* b = comps[i]->asBehaviour();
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
        auto run = [this](const std::vector<Report>& list, ReportKind kind) {
            for (const Report& r : list) {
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
    bool partnerWillHear(std::uint32_t s) const {
        for (const Link& l : slots[s].links) {
            const Pair& pr = pairs[l.pair];
            if (pr.inside && slots[partnerOf(pr, s)].area) return true;
        }
        return false;
    }

    void makeStandIn(std::uint32_t s) {
        const AreaProxy& p = slots[s];
        const AreaShape& shape = boxes[s].shape;
        makingStandIn = true;
        auto obj = std::make_shared<GameObject>(p.owner->name);
        obj->tag = p.owner->tag;
        obj->setLocalPosition({shape.center.x, shape.center.y, 0});
        obj->setLocalEulerAngles({0, 0, shape.angle * kRadToDeg});
        obj->setLocalScale({p.absScale.x, p.absScale.y, 1});
        TriggerArea* copy = p.area->addCopyTo(*obj);
        copy->setOffset({0, 0});
        makingStandIn = false;
        gone[s].standIn = std::move(obj);
        gone[s].standInArea = copy;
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
    std::uint32_t s;
    if (w.freeSlots.empty()) {
        s = static_cast<std::uint32_t>(w.slots.size());
        w.slots.emplace_back();
        w.boxes.emplace_back();
        w.gone.emplace_back();
    } else {
        s = w.freeSlots.back();
        w.freeSlots.pop_back();
    }
    AreaProxy& p = w.slots[s];
    p.area = &a;
    p.owner = a.owner();
    p.seq = ++w.nextSeq;
    w.gone[s].ownerRef = a.owner()->weak_from_this();
    w.order.push_back(s);
    a.world_ = this;
    a.slot_ = s;
}

void PhysicsWorld::removeArea(TriggerArea& a) {
    Impl& w = *impl_;
    const std::uint32_t s = a.slot_;
    a.world_ = nullptr;
    if (s >= w.slots.size() || w.slots[s].area != &a) return;
    if (w.slots[s].owner && (w.delivering || w.partnerWillHear(s))) w.makeStandIn(s);
    w.leaveWorld(s);
    w.slots[s].area = nullptr;
    w.slots[s].owner = nullptr;
    // The slot itself is freed at a later step, once its reports are out.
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
    w.testChangedPairs();
    w.findNewPairs();
    w.settle();
    w.deliver();
    w.inStep = false;
}

void PhysicsWorld::overlapPoint(Vec2 worldPoint, std::vector<TriggerArea*>& out) const {
    out.clear();
    for (std::uint32_t s : impl_->order) {
        const AreaProxy& p = impl_->slots[s];
        if (!p.area) continue;
        const TriggerArea& a = *p.area;
        const GameObject& o = *p.owner;
        if (!a.enabled() || !o.isLive() || o.isDestroyRequested()) continue;
        AreaShape shape;
        Vec2 absScale;
        if (!a.place(shape, absScale)) continue; // inactive
        if (shape.contains(worldPoint)) out.push_back(p.area);
    }
}

std::vector<TriggerArea*> PhysicsWorld::overlapPoint(Vec2 worldPoint) const {
    std::vector<TriggerArea*> out;
    overlapPoint(worldPoint, out);
    return out;
}

std::size_t PhysicsWorld::areaCount() const { return impl_->inWorldCount; }
std::size_t PhysicsWorld::overlapCount() const { return impl_->inside.size(); }

} // namespace ld
