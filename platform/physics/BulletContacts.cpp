#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

// Contacts are the step's manifolds grouped by collider pair and compared with the previous
// step's pairs, not Bullet's contact callbacks: the callbacks fire per point and never for a
// pair that stops touching, so begin and end would have to be reconstructed anyway.
// All buffers are members that keep their capacity, so a step allocates nothing once warm.

namespace platform::detail {
namespace {

std::uint64_t PairKey(const Collider& a, const Collider& b) {
    auto ia = static_cast<std::uint32_t>(a.GetInstanceID());
    auto ib = static_cast<std::uint32_t>(b.GetInstanceID());
    return (static_cast<std::uint64_t>(ia) << 32) | ib;
}

using Message = Behaviour::ContactMessage;

// The object's running behaviours that take `message`, in component order. The list is read by
// index with its size read again each time: a callback may add components.
template <class F>
void ForEachListener(const Ref<SceneObject>& object, Message message, F&& fn) {
    if (!object)
        return;
    for (std::size_t i = 0; object && i < object->components().size(); ++i) {
        Behaviour* b = AsBehaviour(object->components()[i].get());
        if (b && b->TakesMessage(message) && b->isActiveAndEnabled())
            fn(*b);
    }
}

// Whether ForEachListener would call anyone: most contacts of a step are stays that no one
// takes, and their records (two Refs per point) are then not built at all.
bool AnyListener(const Ref<SceneObject>& object, Message message) {
    if (!object)
        return false;
    for (const auto& c : object->components()) {
        const Behaviour* b = AsBehaviour(c.get());
        if (b && b->TakesMessage(message) && b->isActiveAndEnabled())
            return true;
    }
    return false;
}

}  // namespace

void BulletWorld::CollectContacts() {
    _points.clear();
    _runs.clear();
    const int manifolds = _dispatcher->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* manifold = _dispatcher->getManifoldByIndexInternal(m);
        const int count = manifold->getNumContacts();
        if (count == 0)
            continue;
        Proxy* p0 = ProxyOf(manifold->getBody0());
        Proxy* p1 = ProxyOf(manifold->getBody1());
        if (!p0 || !p1)
            continue;
        // The points of a manifold mostly name one pair of children: the pair is worked out
        // again only when a point names other children than the point before.
        int index0 = 0;
        int index1 = 0;
        bool named = false;
        ColliderEntry* a = nullptr;
        ColliderEntry* b = nullptr;
        bool swap = false;
        std::uint64_t key = 0;
        for (int i = 0; i < count; ++i) {
            const btManifoldPoint& pt = manifold->getContactPoint(i);
            if (pt.getDistance() > kContactOffset)
                continue;
            if (!named || pt.m_index0 != index0 || pt.m_index1 != index1) {
                named = true;
                index0 = pt.m_index0;
                index1 = pt.m_index1;
                ColliderEntry* e0 = EntryAt(*p0, index0);
                ColliderEntry* e1 = EntryAt(*p1, index1);
                a = nullptr;
                if (!e0 || !e1 || e0 == e1)
                    continue;
                swap = e0->collider->GetInstanceID() > e1->collider->GetInstanceID();
                a = swap ? e1 : e0;
                b = swap ? e0 : e1;
                key = PairKey(*a->collider, *b->collider);
            }
            if (!a)
                continue;
            // Bullet's normal points from body 1 towards body 0.
            Vector3 normal = FromBt(pt.m_normalWorldOnB);
            Vector3 where = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
            if (_runs.empty() || _runs.back().key != key)
                _runs.push_back(PointRun{key, a, b, static_cast<int>(_points.size()), 0});
            ++_runs.back().count;
            _points.push_back(RawPoint{where, swap ? -normal : normal, pt.getDistance()});
        }
    }
    SortByPair();

    // The pairs, merged with the last step's (both lists are sorted by key) into enter, stay
    // and exit. A pair that stays with the same colliders, bodies and receivers takes over the
    // last step's record instead of making new references (each is a shared count).
    _current.clear();
    _events.clear();
    std::size_t p = 0;
    auto exitsBefore = [&](std::uint64_t key, bool all) {
        for (; p < _previous.size() && (all || _previous[p].key < key); ++p)
            if (!_previous[p].ended)
                _events.push_back({ContactPhase::Exit, static_cast<int>(p)});
    };
    const int runs = static_cast<int>(_runs.size());
    for (int i = 0; i < runs;) {
        const PointRun& first = _runs[static_cast<std::size_t>(i)];
        int j = i + 1;
        while (j < runs && _runs[static_cast<std::size_t>(j)].key == first.key)
            ++j;
        exitsBefore(first.key, false);
        Collider* colliderA = first.a->collider;
        Collider* colliderB = first.b->collider;
        Rigidbody* bodyA = first.a->body ? first.a->body->rigidbody : nullptr;
        Rigidbody* bodyB = first.b->body ? first.b->body->rigidbody : nullptr;
        SceneObject* objectA = first.a->body ? &first.a->body->messageTarget() : &colliderA->sceneObject();
        SceneObject* objectB = first.b->body ? &first.b->body->messageTarget() : &colliderB->sceneObject();
        const bool stays = p < _previous.size() && _previous[p].key == first.key && !_previous[p].ended;
        PairRecord* last = stays ? &_previous[p] : nullptr;
        if (last && last->a == first.a && last->b == first.b && last->colliderA.get() == colliderA &&
            last->colliderB.get() == colliderB && last->bodyA.get() == bodyA && last->bodyB.get() == bodyB &&
            last->objectA.get() == objectA && last->objectB.get() == objectB) {
            _current.push_back(std::move(*last));
        } else {
            PairRecord& pair = _current.emplace_back();
            pair.key = first.key;
            pair.a = first.a;
            pair.b = first.b;
            pair.colliderA = Ref<Collider>(colliderA);
            pair.colliderB = Ref<Collider>(colliderB);
            pair.bodyA = Ref<Rigidbody>(bodyA);
            pair.bodyB = Ref<Rigidbody>(bodyB);
            pair.objectA = Ref<SceneObject>(objectA);
            pair.objectB = Ref<SceneObject>(objectB);
        }
        PairRecord& pair = _current.back();
        pair.trigger = colliderA->isTrigger() || colliderB->isTrigger();
        pair.ended = false;
        pair.firstRun = i;
        pair.runCount = j - i;
        _events.push_back(
            {stays ? ContactPhase::Stay : ContactPhase::Enter, static_cast<int>(_current.size() - 1)});
        if (p < _previous.size() && _previous[p].key == first.key)
            ++p;
        i = j;
    }
    exitsBefore(0, true);
    // From here on the step's pairs are _previous (enters and stays index it) and the last
    // step's are _current (exits index it) until the next step.
    _previous.swap(_current);
}

// Runs by pair, and in the order found within a pair. A run is one pair of compound children
// (a manifold), a few dozen a step: only they are sorted, and the points stay where they were
// found (copying the points into the runs' order showed in profiles).
void BulletWorld::SortByPair() {
    bool ordered = true;
    for (std::size_t i = 1; i < _runs.size() && ordered; ++i)
        ordered = _runs[i - 1].key < _runs[i].key;
    if (ordered)
        return;
    // `first` is unique: sorting by (key, first) keeps the runs of one pair in the order found.
    std::sort(_runs.begin(), _runs.end(), [](const PointRun& x, const PointRun& y) {
        return x.key != y.key ? x.key < y.key : x.first < y.first;
    });
}

void BulletWorld::Dispatch() {
    _dispatching = true;
    // Neither list grows or loses records while the messages go out: a pair that ends on the
    // way is only marked (PairRecord::ended), so the indices stay good.
    for (std::size_t i = 0; i < _events.size(); ++i) {
        const StepEvent& e = _events[i];
        const PairRecord& pair = e.phase == ContactPhase::Exit ? _current[static_cast<std::size_t>(e.pair)]
                                                               : _previous[static_cast<std::size_t>(e.pair)];
        // A collider that left during this dispatch has had its exit already.
        if (e.phase != ContactPhase::Exit) {
            if (!pair.colliderA || !pair.colliderB)
                continue;
            if (pair.colliderA->_entry != pair.a || pair.colliderB->_entry != pair.b)
                continue;
        }
        // Most of a step's pairs are stays that neither side takes: passed over without building
        // anything for them.
        if (e.phase == ContactPhase::Stay) {
            const Message stay = pair.trigger ? Message::TriggerStay : Message::CollisionStay;
            if (!AnyListener(pair.objectA, stay) && !AnyListener(pair.objectB, stay))
                continue;
        }
        Deliver(e.phase, pair);
    }
    _events.clear();
    _dispatching = false;
    FlushPendingExits();
}

void BulletWorld::Deliver(ContactPhase phase, const PairRecord& pair) {
    if (pair.trigger) {
        const Message message = phase == ContactPhase::Enter  ? Message::TriggerEnter
                                : phase == ContactPhase::Stay ? Message::TriggerStay
                                                              : Message::TriggerExit;
        auto send = [&](const Ref<SceneObject>& to, const Ref<Collider>& other) {
            if (!other)
                return;
            ForEachListener(to, message, [&](Behaviour& b) {
                if (!other)
                    return;
                if (phase == ContactPhase::Enter)
                    b.OnTriggerEnter(*other.get());
                if (phase == ContactPhase::Stay)
                    b.OnTriggerStay(*other.get());
                if (phase == ContactPhase::Exit)
                    b.OnTriggerExit(*other.get());
            });
        };
        send(pair.objectA, pair.colliderB);
        send(pair.objectB, pair.colliderA);
        return;
    }
    const Message message = phase == ContactPhase::Enter  ? Message::CollisionEnter
                            : phase == ContactPhase::Stay ? Message::CollisionStay
                                                          : Message::CollisionExit;
    auto send = [&](bool towardsA) {
        const Ref<SceneObject>& to = towardsA ? pair.objectA : pair.objectB;
        if (!AnyListener(to, message))
            return;
        Collision record;
        record.sceneObject = towardsA ? pair.objectB : pair.objectA;
        record.collider = towardsA ? pair.colliderB : pair.colliderA;
        record.rigidbody = towardsA ? pair.bodyB : pair.bodyA;
        if (record.sceneObject)
            record.transform = Ref<Transform>(&record.sceneObject->transform());
        if (phase != ContactPhase::Exit) {
            int n = 0;
            for (int r = pair.firstRun; r < pair.firstRun + pair.runCount && n < Collision::kMaxContacts;
                 ++r) {
                const PointRun& run = _runs[static_cast<std::size_t>(r)];
                for (int k = run.first; k < run.first + run.count && n < Collision::kMaxContacts; ++k, ++n) {
                    const RawPoint& raw = _points[static_cast<std::size_t>(k)];
                    ContactPoint& cp = record.contacts[static_cast<std::size_t>(n)];
                    cp.point = raw.point;
                    cp.normal = towardsA ? raw.normalTowardsA : -raw.normalTowardsA;
                    cp.separation = raw.separation;
                    cp.thisCollider = towardsA ? pair.colliderA : pair.colliderB;
                    cp.otherCollider = towardsA ? pair.colliderB : pair.colliderA;
                }
            }
            record.contactCount = n;
        }
        ForEachListener(to, message, [&](Behaviour& b) {
            if (phase == ContactPhase::Enter)
                b.OnCollisionEnter(record);
            if (phase == ContactPhase::Stay)
                b.OnCollisionStay(record);
            if (phase == ContactPhase::Exit)
                b.OnCollisionExit(record);
        });
    };
    send(true);
    send(false);
}

void BulletWorld::EndPairsOf(const ColliderEntry* entry) {
    for (PairRecord& pair : _previous)
        if (!pair.ended && (pair.a == entry || pair.b == entry)) {
            _pendingExits.push_back(pair);
            pair.ended = true;
        }
    if (!_dispatching && !_rebuilding)
        FlushPendingExits();
}

void BulletWorld::DropPairsOf(const ColliderEntry* entry) {
    for (PairRecord& pair : _previous)
        if (pair.a == entry || pair.b == entry)
            pair.ended = true;
}

void BulletWorld::FlushPendingExits() {
    if (_pendingExits.empty() || _dispatching || _rebuilding)
        return;
    _dispatching = true;
    // Exits sent here may remove more colliders, which queue more exits: loop until none.
    for (std::size_t i = 0; i < _pendingExits.size(); ++i) {
        PairRecord pair = _pendingExits[i];
        Deliver(ContactPhase::Exit, pair);
    }
    _pendingExits.clear();
    _dispatching = false;
}

}  // namespace platform::detail
