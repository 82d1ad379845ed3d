#pragma once
// Internal to platform/physics: the collision algorithm of a pair of compounds. Nothing outside
// this folder (and its tests) includes it.
//
// Every collision object of a BulletWorld is a compound, and most hold one child: a single box
// or sphere. Bullet's compound pair algorithm walks the two child trees, keeps its child
// algorithms in a hash table and allocates its walk stack and manifold lists on every pass; for
// one child against one child that bookkeeping costs more than the child pair's own test. This
// algorithm takes the pair of single children through the same steps in the same order (the
// same refreshes, bounds tests, child algorithm and shape identifiers), so that contacts come out
// bit for bit as Bullet's own pass makes them, and hands any other pair to Bullet's pass.

#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletCollisionCommon.h>

namespace platform::detail {

class SingleChildPairAlgorithm : public btCompoundCompoundCollisionAlgorithm {
public:
    SingleChildPairAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                             const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1);
    ~SingleChildPairAlgorithm() override;
    SingleChildPairAlgorithm(const SingleChildPairAlgorithm&) = delete;
    SingleChildPairAlgorithm& operator=(const SingleChildPairAlgorithm&) = delete;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    // Whether the pair goes the single-child way; it leaves it for good once it needed Bullet's
    // own pass (for tests).
    bool tookSingleChildPath() const { return !_general; }

    struct CreateFunc : public btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };

private:
    // A compound's one child, posed in the world.
    struct Child {
        const btCollisionShape* shape;
        btTransform pose;
        int index;
    };
    static bool SingleChild(const btCompoundShape& shape);
    static bool BoundsMeet(const Child& child0, const Child& child1);
    void FreeChild();
    void Refresh(btManifoldResult& result);
    void TestChildren(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                      const Child& child0, const Child& child1, const btDispatcherInfo& info,
                      btManifoldResult& result);

    btCollisionAlgorithm* _child = nullptr;
    int _revision0 = 0;
    int _revision1 = 0;
    // The pair once needed Bullet's own pass (more children, or no child trees): it keeps it,
    // since its child algorithms live in Bullet's table from then on.
    bool _general = false;
    btManifoldArray _manifolds;
};

}  // namespace platform::detail
