#include "platform/physics/BulletRestingPairs.h"

#include <cstdint>
#include <cstring>

// A pass is a function of the two poses, shapes and flags and of the manifolds it starts from;
// the points' ages (m_lifeTime) only ever count passes and steer nothing. So a pass that gave
// back every point unchanged but for its age gives the same again while its inputs stay, and
// skipping it only has to add the ages. To see which point a pass carried where, the watched
// pass runs on points whose ages are replaced by tags (restored right after); points it made
// anew or moved show as such. Rejected: marking static objects asleep as Bullet does for static
// rigid bodies (it changes which manifolds the island builder collects, and with them the order
// the solver takes contacts in), and skipping sleeping pairs outright (nothing guarantees that
// the manifold a body fell asleep with is what its next pass would leave).

namespace platform::detail {
namespace {

// Passes a still pair is watched for before it counts as one that never settles.
constexpr int kMaxTries = 3;
// Tags are negative, which no real age is: point k of a snapshot gets kTagOrigin + k * kTagStride,
// and a pass adds far less than kTagStride to an age.
constexpr std::int64_t kTagOrigin = INT32_MIN;
constexpr std::int64_t kTagStride = 256;
constexpr int kInitialMemos = 256;
constexpr int kInitialTable = 1024;  // a power of two, at least twice the memos in use

bool SameBits(const void* a, const void* b, std::size_t n) {
    return std::memcmp(a, b, n) == 0;
}

bool SameVector(const btVector3& a, const btVector3& b) {
    return SameBits(a.m_floats, b.m_floats, sizeof a.m_floats);
}

// Every field but the age, each by its bits (the struct has padding, which a copy need not keep).
bool SamePointButAge(const btManifoldPoint& a, const btManifoldPoint& b) {
    auto same = [](const auto& x, const auto& y) { return SameBits(&x, &y, sizeof x); };
    return SameVector(a.m_localPointA, b.m_localPointA) && SameVector(a.m_localPointB, b.m_localPointB) &&
           SameVector(a.m_positionWorldOnB, b.m_positionWorldOnB) &&
           SameVector(a.m_positionWorldOnA, b.m_positionWorldOnA) &&
           SameVector(a.m_normalWorldOnB, b.m_normalWorldOnB) && same(a.m_distance1, b.m_distance1) &&
           same(a.m_combinedFriction, b.m_combinedFriction) &&
           same(a.m_combinedRollingFriction, b.m_combinedRollingFriction) &&
           same(a.m_combinedSpinningFriction, b.m_combinedSpinningFriction) &&
           same(a.m_combinedRestitution, b.m_combinedRestitution) && a.m_partId0 == b.m_partId0 &&
           a.m_partId1 == b.m_partId1 && a.m_index0 == b.m_index0 && a.m_index1 == b.m_index1 &&
           a.m_userPersistentData == b.m_userPersistentData &&
           a.m_contactPointFlags == b.m_contactPointFlags && same(a.m_appliedImpulse, b.m_appliedImpulse) &&
           same(a.m_prevRHS, b.m_prevRHS) && same(a.m_appliedImpulseLateral1, b.m_appliedImpulseLateral1) &&
           same(a.m_appliedImpulseLateral2, b.m_appliedImpulseLateral2) &&
           same(a.m_contactMotion1, b.m_contactMotion1) && same(a.m_contactMotion2, b.m_contactMotion2) &&
           same(a.m_contactCFM, b.m_contactCFM) && same(a.m_contactERP, b.m_contactERP) &&
           same(a.m_frictionCFM, b.m_frictionCFM) &&
           SameVector(a.m_lateralFrictionDir1, b.m_lateralFrictionDir1) &&
           SameVector(a.m_lateralFrictionDir2, b.m_lateralFrictionDir2);
}

// Bullet's per-point event callbacks fire inside a pass: with any of them set, none is skipped.
bool EventCallbacksSet() {
    return gContactProcessedCallback || gContactStartedCallback || gContactEndedCallback ||
           gContactDestroyedCallback;
}

// Only compounds with a child tree: their pairs use the compound-compound algorithm, whose
// children own their manifolds and report them all.
bool Eligible(const btCollisionObject* object) {
    const btCollisionShape* shape = object->getCollisionShape();
    return shape && shape->isCompound() && static_cast<const btCompoundShape*>(shape)->getDynamicAabbTree();
}

}  // namespace

RestingPairDispatcher::RestingPairDispatcher(btCollisionConfiguration* configuration)
    : btCollisionDispatcher(configuration) {
    setNearCallback(NearCallback);
    _memos.reserve(kInitialMemos);
    _freeMemos.reserve(kInitialMemos);
    _table.assign(kInitialTable, 0);
    _beforeManifolds.reserve(64);
    _beforeCounts.reserve(64);
    _beforePoints.reserve(256);
    _beforeAges.reserve(256);
}

void RestingPairDispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                         const btDispatcherInfo& info) {
    static_cast<RestingPairDispatcher&>(dispatcher).Pass(pair, info);
}

void RestingPairDispatcher::Pass(btBroadphasePair& pair, const btDispatcherInfo& info) {
    const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (info.m_dispatchFunc != btDispatcherInfo::DISPATCH_DISCRETE || !Eligible(o0) || !Eligible(o1) ||
        EventCallbacksSet()) {
        defaultNearCallback(pair, *this, info);
        return;
    }
    // The default pass does nothing for such a pair either (two sleeping bodies, say).
    if (!needsCollision(o0, o1))
        return;
    const int slot = pair.m_algorithm ? FindSlot(pair.m_algorithm) : -1;
    // An index, not a pointer: the pass may free child algorithms, which edits the table.
    int memoIndex = slot >= 0 ? _table[static_cast<std::size_t>(slot)] - 1 : -1;
    const bool still = memoIndex >= 0 && Still(_memos[static_cast<std::size_t>(memoIndex)], o0, o1);
    // What a pass reads is taken before it runs, and only when the memo does not hold it already.
    Side s0;
    Side s1;
    if (!still) {
        s0 = Capture(o0);
        s1 = Capture(o1);
    }
    if (still) {
        Memo& memo = _memos[static_cast<std::size_t>(memoIndex)];
        if (memo.state == State::Settled) {
            if (Age(memo)) {
                ++_skipped;
                return;
            }
            memo.state = State::Watching;
            memo.tries = 0;
        }
    }
    const bool watch = still && _memos[static_cast<std::size_t>(memoIndex)].state == State::Watching;
    if (watch)
        TakeSnapshot(*pair.m_algorithm);
    defaultNearCallback(pair, *this, info);
    if (!pair.m_algorithm)
        return;
    if (memoIndex < 0) {
        Memo& added = Insert(pair.m_algorithm);
        memoIndex = static_cast<int>(&added - _memos.data());
    }
    Memo& memo = _memos[static_cast<std::size_t>(memoIndex)];
    if (!still) {
        memo.sides[0] = s0;
        memo.sides[1] = s1;
        memo.epoch = _epoch;
        memo.state = State::Watching;
        memo.tries = 0;
        return;
    }
    if (!watch)
        return;
    if (Settle(memo, *pair.m_algorithm)) {
        memo.state = State::Settled;
    } else if (++memo.tries >= kMaxTries) {
        memo.state = State::GaveUp;
    }
}

RestingPairDispatcher::Side RestingPairDispatcher::Capture(const btCollisionObject* object) {
    Side s;
    s.object = object;
    s.shape = object->getCollisionShape();
    s.pose = object->getWorldTransform();
    s.shapeRevision = static_cast<const btCompoundShape*>(s.shape)->getUpdateRevision();
    s.childMoves = s.shape->getUserIndex();
    // What the new points' combined values are made from (the object's update revision would
    // say as much, but Bullet also bumps it for every velocity set, asleep or not).
    s.surface[0] = object->getFriction();
    s.surface[1] = object->getRestitution();
    s.surface[2] = object->getRollingFriction();
    s.surface[3] = object->getSpinningFriction();
    s.surface[4] = object->getContactStiffness();
    s.surface[5] = object->getContactDamping();
    s.flags = object->getCollisionFlags();
    return s;
}

// The same reads as Capture, each compared with the captured value by its bits.
bool RestingPairDispatcher::Unchanged(const Side& side, const btCollisionObject* object) {
    const btCollisionShape* shape = object->getCollisionShape();
    auto same = [](btScalar a, btScalar b) { return SameBits(&a, &b, sizeof a); };
    return side.object == object && side.shape == shape &&
           side.shapeRevision == static_cast<const btCompoundShape*>(shape)->getUpdateRevision() &&
           side.childMoves == shape->getUserIndex() && side.flags == object->getCollisionFlags() &&
           same(side.surface[0], object->getFriction()) && same(side.surface[1], object->getRestitution()) &&
           same(side.surface[2], object->getRollingFriction()) &&
           same(side.surface[3], object->getSpinningFriction()) &&
           same(side.surface[4], object->getContactStiffness()) &&
           same(side.surface[5], object->getContactDamping()) &&
           SameBits(&side.pose, &object->getWorldTransform(), sizeof side.pose);
}

bool RestingPairDispatcher::Still(const Memo& memo, const btCollisionObject* o0,
                                  const btCollisionObject* o1) const {
    return memo.epoch == _epoch && Unchanged(memo.sides[0], o0) && Unchanged(memo.sides[1], o1);
}

void RestingPairDispatcher::TakeSnapshot(btCollisionAlgorithm& algorithm) {
    _scratch.resize(0);
    algorithm.getAllContactManifolds(_scratch);
    _beforeManifolds.clear();
    _beforeCounts.clear();
    _beforePoints.clear();
    _beforeAges.clear();
    _beforeManifoldTotal = getNumManifolds();
    for (int m = 0; m < _scratch.size(); ++m) {
        btPersistentManifold* manifold = _scratch[m];
        _beforeManifolds.push_back(manifold);
        _beforeCounts.push_back(manifold->getNumContacts());
        for (int i = 0; i < manifold->getNumContacts(); ++i) {
            btManifoldPoint& point = manifold->getContactPoint(i);
            _beforeAges.push_back(point.m_lifeTime);
            point.m_lifeTime =
                static_cast<int>(kTagOrigin + kTagStride * static_cast<std::int64_t>(_beforePoints.size()));
            _beforePoints.push_back(point);
        }
    }
}

bool RestingPairDispatcher::Settle(Memo& memo, btCollisionAlgorithm& algorithm) {
    _scratch.resize(0);
    algorithm.getAllContactManifolds(_scratch);
    bool same = getNumManifolds() == _beforeManifoldTotal &&
                _scratch.size() == static_cast<int>(_beforeManifolds.size());
    memo.ageSteps.clear();
    std::size_t k = 0;
    for (int m = 0; same && m < _scratch.size(); ++m) {
        btPersistentManifold* manifold = _scratch[m];
        same = manifold == _beforeManifolds[static_cast<std::size_t>(m)] &&
               manifold->getNumContacts() == _beforeCounts[static_cast<std::size_t>(m)];
        for (int i = 0; same && i < manifold->getNumContacts(); ++i, ++k) {
            const btManifoldPoint& point = manifold->getContactPoint(i);
            const btManifoldPoint& before = _beforePoints[k];
            const std::int64_t step = static_cast<std::int64_t>(point.m_lifeTime) - before.m_lifeTime;
            same = step >= 0 && step < kTagStride && SamePointButAge(point, before);
            memo.ageSteps.push_back(static_cast<int>(step));
        }
    }
    RestoreAges();
    if (!same)
        return false;
    memo.manifolds.assign(_beforeManifolds.begin(), _beforeManifolds.end());
    memo.counts.assign(_beforeCounts.begin(), _beforeCounts.end());
    return true;
}

// A tagged age names the point it started from and how many passes aged it since.
void RestingPairDispatcher::RestoreAges() {
    for (int m = 0; m < _scratch.size(); ++m) {
        btPersistentManifold* manifold = _scratch[m];
        for (int i = 0; i < manifold->getNumContacts(); ++i) {
            btManifoldPoint& point = manifold->getContactPoint(i);
            if (point.m_lifeTime >= 0)
                continue;
            const std::int64_t tagged = static_cast<std::int64_t>(point.m_lifeTime) - kTagOrigin;
            point.m_lifeTime = _beforeAges[static_cast<std::size_t>(tagged / kTagStride)] +
                               static_cast<int>(tagged % kTagStride);
        }
    }
}

bool RestingPairDispatcher::Age(Memo& memo) {
    for (std::size_t m = 0; m < memo.manifolds.size(); ++m)
        if (memo.manifolds[m]->getNumContacts() != memo.counts[m])
            return false;
    std::size_t k = 0;
    for (btPersistentManifold* manifold : memo.manifolds)
        for (int i = 0; i < manifold->getNumContacts(); ++i)
            manifold->getContactPoint(i).m_lifeTime += memo.ageSteps[k++];
    return true;
}

void RestingPairDispatcher::freeCollisionAlgorithm(void* ptr) {
    const int slot = FindSlot(ptr);
    if (slot >= 0)
        Erase(slot);
    btCollisionDispatcher::freeCollisionAlgorithm(ptr);
}

// ---- memo table ----------------------------------------------------------------------------

namespace {
std::size_t Home(const void* key, std::size_t mask) {
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
    return static_cast<std::size_t>(((bits >> 4) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}
}  // namespace

int RestingPairDispatcher::FindSlot(const void* algorithm) const {
    const std::size_t mask = _table.size() - 1;
    for (std::size_t i = Home(algorithm, mask);; i = (i + 1) & mask) {
        const int entry = _table[i];
        if (entry == 0)
            return -1;
        if (_memos[static_cast<std::size_t>(entry - 1)].algorithm == algorithm)
            return static_cast<int>(i);
    }
}

RestingPairDispatcher::Memo& RestingPairDispatcher::Insert(const btCollisionAlgorithm* algorithm) {
    if (static_cast<std::size_t>(_used + 1) * 2 > _table.size())
        Grow();
    int index;
    if (!_freeMemos.empty()) {
        index = _freeMemos.back();
        _freeMemos.pop_back();
    } else {
        index = static_cast<int>(_memos.size());
        _memos.emplace_back();
    }
    Memo& memo = _memos[static_cast<std::size_t>(index)];
    memo.algorithm = algorithm;
    memo.state = State::Moving;
    memo.tries = 0;
    memo.epoch = 0;
    const std::size_t mask = _table.size() - 1;
    std::size_t i = Home(algorithm, mask);
    while (_table[i] != 0)
        i = (i + 1) & mask;
    _table[i] = index + 1;
    ++_used;
    return memo;
}

// Linear probing without tombstones: later entries of the run move back into the gap.
void RestingPairDispatcher::Erase(int tableIndex) {
    const std::size_t mask = _table.size() - 1;
    auto gap = static_cast<std::size_t>(tableIndex);
    const int memoIndex = _table[gap] - 1;
    Memo& memo = _memos[static_cast<std::size_t>(memoIndex)];
    memo.algorithm = nullptr;
    memo.state = State::Moving;
    _freeMemos.push_back(memoIndex);
    --_used;
    _table[gap] = 0;
    for (std::size_t j = (gap + 1) & mask; _table[j] != 0; j = (j + 1) & mask) {
        const std::size_t home = Home(_memos[static_cast<std::size_t>(_table[j] - 1)].algorithm, mask);
        // The entry at j may fill the gap unless its home lies cyclically within (gap, j].
        const bool homeBetween = gap <= j ? (home > gap && home <= j) : (home > gap || home <= j);
        if (!homeBetween) {
            _table[gap] = _table[j];
            _table[j] = 0;
            gap = j;
        }
    }
}

void RestingPairDispatcher::Grow() {
    std::vector<int> old;
    old.swap(_table);
    _table.assign(old.size() * 2, 0);
    const std::size_t mask = _table.size() - 1;
    for (int entry : old) {
        if (entry == 0)
            continue;
        std::size_t i = Home(_memos[static_cast<std::size_t>(entry - 1)].algorithm, mask);
        while (_table[i] != 0)
            i = (i + 1) & mask;
        _table[i] = entry;
    }
}

}  // namespace platform::detail
