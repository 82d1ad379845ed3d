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

template <class F>
void ForEachBehaviour(const Ref<SceneObject>& object, F&& fn) {
    if (!object)
        return;
    for (std::size_t i = 0; object && i < object->components().size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(object->components()[i].get());
        if (b && b->isActiveAndEnabled())
            fn(*b);
    }
}

}  // namespace

void BulletWorld::CollectContacts() {
    _points.clear();
    int sequence = 0;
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
        for (int i = 0; i < count; ++i) {
            const btManifoldPoint& pt = manifold->getContactPoint(i);
            if (pt.getDistance() > kContactOffset)
                continue;
            ColliderEntry* e0 = EntryAt(*p0, pt.m_index0);
            ColliderEntry* e1 = EntryAt(*p1, pt.m_index1);
            if (!e0 || !e1 || e0 == e1)
                continue;
            // Bullet's normal points from body 1 towards body 0.
            Vector3 normal = FromBt(pt.m_normalWorldOnB);
            Vector3 where = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
            bool swap = e0->collider->GetInstanceID() > e1->collider->GetInstanceID();
            ColliderEntry* a = swap ? e1 : e0;
            ColliderEntry* b = swap ? e0 : e1;
            _points.push_back(RawPoint{PairKey(*a->collider, *b->collider), sequence++, a, b, where,
                                       swap ? -normal : normal, pt.getDistance()});
        }
    }
    std::sort(_points.begin(), _points.end(), [](const RawPoint& x, const RawPoint& y) {
        return x.key != y.key ? x.key < y.key : x.sequence < y.sequence;
    });

    _current.clear();
    for (int i = 0; i < static_cast<int>(_points.size());) {
        const RawPoint& first = _points[static_cast<std::size_t>(i)];
        int j = i;
        while (j < static_cast<int>(_points.size()) && _points[static_cast<std::size_t>(j)].key == first.key)
            ++j;
        PairRecord pair;
        pair.key = first.key;
        pair.a = first.a;
        pair.b = first.b;
        pair.colliderA = Ref<Collider>(first.a->collider);
        pair.colliderB = Ref<Collider>(first.b->collider);
        if (first.a->body)
            pair.bodyA = Ref<Rigidbody>(first.a->body->rigidbody);
        if (first.b->body)
            pair.bodyB = Ref<Rigidbody>(first.b->body->rigidbody);
        pair.objectA = Ref<SceneObject>(first.a->body ? &first.a->body->messageTarget()
                                                      : &first.a->collider->sceneObject());
        pair.objectB = Ref<SceneObject>(first.b->body ? &first.b->body->messageTarget()
                                                      : &first.b->collider->sceneObject());
        pair.trigger = first.a->collider->isTrigger() || first.b->collider->isTrigger();
        pair.firstPoint = i;
        pair.pointCount = j - i;
        _current.push_back(std::move(pair));
        i = j;
    }

    // Both lists are sorted by key: one merge gives enter, stay and exit.
    _events.clear();
    std::size_t c = 0, p = 0;
    while (c < _current.size() || p < _previous.size()) {
        if (p == _previous.size() || (c < _current.size() && _current[c].key < _previous[p].key)) {
            _events.push_back({ContactPhase::Enter, _current[c++]});
        } else if (c == _current.size() || _previous[p].key < _current[c].key) {
            _events.push_back({ContactPhase::Exit, _previous[p++]});
        } else {
            _events.push_back({ContactPhase::Stay, _current[c++]});
            ++p;
        }
    }
    _previous.swap(_current);
}

void BulletWorld::Dispatch() {
    _dispatching = true;
    for (std::size_t i = 0; i < _events.size(); ++i) {
        const ContactEvent& e = _events[i];
        // A collider that left during this dispatch has had its exit already.
        if (e.phase != ContactPhase::Exit) {
            if (!e.pair.colliderA || !e.pair.colliderB)
                continue;
            if (e.pair.colliderA->_entry != e.pair.a || e.pair.colliderB->_entry != e.pair.b)
                continue;
        }
        Deliver(e);
    }
    _events.clear();
    _dispatching = false;
    FlushPendingExits();
}

void BulletWorld::Deliver(const ContactEvent& e) {
    const PairRecord& pair = e.pair;
    if (pair.trigger) {
        auto send = [&](const Ref<SceneObject>& to, const Ref<Collider>& other) {
            if (!other)
                return;
            ForEachBehaviour(to, [&](Behaviour& b) {
                if (!other)
                    return;
                if (e.phase == ContactPhase::Enter)
                    b.OnTriggerEnter(*other.get());
                if (e.phase == ContactPhase::Stay)
                    b.OnTriggerStay(*other.get());
                if (e.phase == ContactPhase::Exit)
                    b.OnTriggerExit(*other.get());
            });
        };
        send(pair.objectA, pair.colliderB);
        send(pair.objectB, pair.colliderA);
        return;
    }
    auto send = [&](bool towardsA) {
        Collision record;
        const Ref<SceneObject>& to = towardsA ? pair.objectA : pair.objectB;
        if (!to)
            return;
        record.sceneObject = towardsA ? pair.objectB : pair.objectA;
        record.collider = towardsA ? pair.colliderB : pair.colliderA;
        record.rigidbody = towardsA ? pair.bodyB : pair.bodyA;
        if (record.sceneObject)
            record.transform = Ref<Transform>(&record.sceneObject->transform());
        if (e.phase != ContactPhase::Exit) {
            int n = std::min(pair.pointCount, Collision::kMaxContacts);
            for (int k = 0; k < n; ++k) {
                const RawPoint& raw = _points[static_cast<std::size_t>(pair.firstPoint + k)];
                ContactPoint& cp = record.contacts[static_cast<std::size_t>(k)];
                cp.point = raw.point;
                cp.normal = towardsA ? raw.normalTowardsA : -raw.normalTowardsA;
                cp.separation = raw.separation;
                cp.thisCollider = towardsA ? pair.colliderA : pair.colliderB;
                cp.otherCollider = towardsA ? pair.colliderB : pair.colliderA;
            }
            record.contactCount = n;
        }
        ForEachBehaviour(to, [&](Behaviour& b) {
            if (e.phase == ContactPhase::Enter)
                b.OnCollisionEnter(record);
            if (e.phase == ContactPhase::Stay)
                b.OnCollisionStay(record);
            if (e.phase == ContactPhase::Exit)
                b.OnCollisionExit(record);
        });
    };
    send(true);
    send(false);
}

void BulletWorld::EndPairsOf(const ColliderEntry* entry) {
    for (std::size_t i = 0; i < _previous.size();) {
        if (_previous[i].a == entry || _previous[i].b == entry) {
            _pendingExits.push_back({ContactPhase::Exit, std::move(_previous[i])});
            _previous.erase(_previous.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    if (!_dispatching && !_rebuilding)
        FlushPendingExits();
}

void BulletWorld::FlushPendingExits() {
    if (_pendingExits.empty() || _dispatching || _rebuilding)
        return;
    _dispatching = true;
    // Exits sent here may remove more colliders, which queue more exits: loop until none.
    for (std::size_t i = 0; i < _pendingExits.size(); ++i) {
        ContactEvent e = _pendingExits[i];
        Deliver(e);
    }
    _pendingExits.clear();
    _dispatching = false;
}

}  // namespace platform::detail
