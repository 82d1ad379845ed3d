#pragma once
// Internal to platform/physics: the collision dispatcher of a BulletWorld. Nothing outside this
// folder (and its tests) includes it.
//
// A body asleep on a static collider is still a pair for Bullet: a static collision object is
// never asleep itself, so the pair's narrow phase runs every step and finds the same contacts
// again. This dispatcher notices a pair whose pass left its contact manifolds exactly as it
// found them (only the points' ages advanced) and, while nothing that pass reads has changed,
// skips it and advances the ages itself: every manifold stays bit for bit what Bullet's own pass
// would have left.

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

namespace platform::detail {

class RestingPairDispatcher : public btCollisionDispatcher {
public:
    explicit RestingPairDispatcher(btCollisionConfiguration* configuration);
    RestingPairDispatcher(const RestingPairDispatcher&) = delete;
    RestingPairDispatcher& operator=(const RestingPairDispatcher&) = delete;

    // Every pair runs its pass again at least once. For a change that a pass reads but the
    // dispatcher does not see. It sees the two objects' poses, collision flags and surface values
    // (friction, restitution, contact stiffness), their compounds' child lists (Bullet's update
    // revision) and the compound's user index, which counts children moved in place: whoever
    // calls btCompoundShape::updateChildTransform bumps it (Bullet counts that nowhere). It does
    // not see, for one, what a contact-added callback reads, nor a child shape resized in place.
    void ForgetRestingPairs() { ++_epoch; }
    // Passes skipped since the dispatcher was made.
    long long skippedPasses() const { return _skipped; }

    void freeCollisionAlgorithm(void* ptr) override;

private:
    // What a pass reads of one object, besides the shapes' contents.
    struct Side {
        const btCollisionObject* object = nullptr;
        const btCollisionShape* shape = nullptr;
        btTransform pose;
        int shapeRevision = 0;
        int childMoves = 0;
        int flags = 0;
        btScalar surface[6] = {};
    };
    enum class State : std::uint8_t { Moving, Watching, Settled, GaveUp };
    // One pair, found by its collision algorithm (a pair keeps one for its whole life).
    struct Memo {
        const btCollisionAlgorithm* algorithm = nullptr;  // null: a free slot
        Side sides[2];
        unsigned epoch = 0;
        State state = State::Moving;
        int tries = 0;
        // Settled: the pair's manifolds and, per point in their order, how much a pass ages it.
        std::vector<btPersistentManifold*> manifolds;
        std::vector<int> counts;
        std::vector<int> ageSteps;
    };

    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);
    void Pass(btBroadphasePair& pair, const btDispatcherInfo& info);
    static Side Capture(const btCollisionObject* object);
    // Whether `object` reads now as it did when `side` was captured of it (without capturing it).
    static bool Unchanged(const Side& side, const btCollisionObject* object);
    bool Still(const Memo& memo, const btCollisionObject* o0, const btCollisionObject* o1) const;
    // Tags the manifolds' points and copies them; Settle compares the pass's result with the copy.
    void TakeSnapshot(btCollisionAlgorithm& algorithm);
    bool Settle(Memo& memo, btCollisionAlgorithm& algorithm);
    void RestoreAges();
    bool Age(Memo& memo);

    int FindSlot(const void* algorithm) const;
    Memo& Insert(const btCollisionAlgorithm* algorithm);
    void Erase(int tableIndex);
    void Grow();

    std::vector<Memo> _memos;
    std::vector<int> _freeMemos;
    std::vector<int> _table;  // open addressing, linear probing: memo index + 1, 0 empty
    int _used = 0;
    unsigned _epoch = 1;
    long long _skipped = 0;

    btManifoldArray _scratch;
    std::vector<btPersistentManifold*> _beforeManifolds;
    std::vector<int> _beforeCounts;
    std::vector<btManifoldPoint> _beforePoints;
    std::vector<int> _beforeAges;
    int _beforeManifoldTotal = 0;
};

}  // namespace platform::detail
