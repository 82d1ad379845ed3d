#pragma once
// Internal to platform/physics: the collision algorithm of a pair of compounds. Nothing outside
// this folder (and its tests) includes it.
//
// Every collision object of a BulletWorld is a compound. Most hold one child (a single box or
// sphere); a figure holds one box a limb and a wall one box a block. Bullet's compound pair
// algorithm walks the two child trees, keeps its child algorithms in a hash table and allocates
// its walk stack and manifold lists on every pass. For one child against one child that
// bookkeeping costs more than the child pair's own test; for a figure against a wall, the walk
// moves the same wall node into the figure's frame once for every figure node it meets, and
// poses each child once for every child it meets, twice over. This algorithm takes both kinds of
// pair through Bullet's steps in Bullet's order (the same refreshes, walk, bounds tests, child
// algorithms, shape identifiers and removals), so that contacts come out bit for bit as Bullet's
// own pass makes them, and hands the few pairs it does not cover to Bullet's pass.

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btHashedSimplePairCache.h>
#include <btBulletCollisionCommon.h>

namespace platform::detail {

class CompoundPairAlgorithm : public btCompoundCompoundCollisionAlgorithm {
public:
    CompoundPairAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                          const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1);
    ~CompoundPairAlgorithm() override;
    CompoundPairAlgorithm(const CompoundPairAlgorithm&) = delete;
    CompoundPairAlgorithm& operator=(const CompoundPairAlgorithm&) = delete;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    // The way the pair's last pass went (for tests). A pair that once needed Bullet's own pass
    // keeps it.
    enum class Path { None, SingleChild, ManyChildren, Bullets };
    Path lastPath() const { return _lastPath; }

    struct CreateFunc : public btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };

private:
    // A compound's child, posed in the world, with its bounds there.
    struct Child {
        const btCollisionShape* shape = nullptr;
        btTransform pose;  // set before use, as the bounds are
        btVector3 lo;
        btVector3 hi;
        int index = 0;
        unsigned pass = 0;  // the pass that posed it
    };
    // A node of the second tree, carried into the first one's frame during one pass.
    struct MovedNode {
        const btDbvtNode* node = nullptr;
        unsigned pass = 0;
        btDbvtAabbMm volume;
    };
    // Everything of one pass over the pair of compounds.
    struct Pass {
        const btCollisionObjectWrapper* body0;
        const btCollisionObjectWrapper* body1;
        const btCompoundShape* shape0;
        const btCompoundShape* shape1;
        const btDispatcherInfo* info;
        btManifoldResult* result;
    };

    static bool SingleChild(const btCompoundShape& shape);
    void Free(btCollisionAlgorithm*& algorithm);
    void FreeChildren();
    void RefreshAll(btManifoldResult& result);
    void SingleChildPass(const Pass& pass);
    void ManyChildrenPass(const Pass& pass);
    void Walk(const Pass& pass, const btDbvtNode* root0, const btDbvtNode* root1, const btTransform& xform);
    const btDbvtAabbMm& Moved(const btDbvtNode* node, const btTransform& xform);
    static void Pose(Child& child, const btCollisionObjectWrapper* body, const btCompoundShape& shape,
                     int index);
    Child& Posed(btAlignedObjectArray<Child>& children, const btCollisionObjectWrapper* body,
                 const btCompoundShape& shape, int index);
    void TestChildren(const Pass& pass, const Child& child0, const Child& child1,
                      btCollisionAlgorithm*& algorithm);
    void DropApartChildren(const Pass& pass);

    // The single-child path's one child algorithm.
    btCollisionAlgorithm* _child = nullptr;
    // The many-children path's state, made on its first pass: most pairs never take it, and
    // every pair algorithm of the world is as large as the largest one.
    struct Many;
    Many* _many = nullptr;
    int _revision0 = 0;
    int _revision1 = 0;
    bool _bullets = false;
    Path _lastPath = Path::None;
    btManifoldArray _manifolds;
};

}  // namespace platform::detail
