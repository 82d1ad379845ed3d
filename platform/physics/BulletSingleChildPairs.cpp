/*
 * Collides two compound shapes, either child against child directly or, once a pair does not fit
 * that, through the base class. On the direct way processCollision refreshes the contacts already
 * held, compares the tree roots, then the children's world bounds, and only then runs the child
 * algorithm. That algorithm is made at the first test that needs it and survives between passes.
 * It goes when the children's bounds part, a compound's revision changes, the pair turns to the
 * base class, or the pair ends.
 */
#include "platform/physics/BulletSingleChildPairs.h"

#include <new>

namespace platform::detail {
namespace {

// The box `moved` carried by `pose` against `other`: the test that the walk of two child trees
// makes of their roots.
bool RootsMeet(const btDbvtAabbMm& other, const btDbvtAabbMm& moved, const btTransform& pose) {
    btVector3 lo;
    btVector3 hi;
    // The result encloses the turned box, so it can only grow: half extents of 1 turned 45 degrees
    // about z reach about 1.41 in x and y.
    btTransformAabb(moved.Mins(), moved.Maxs(), 0.f, pose, lo, hi);
    return Intersect(other, btDbvtAabbMm::FromMM(lo, hi));
}

}  // namespace

SingleChildPairAlgorithm::SingleChildPairAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1)
    : btCompoundCompoundCollisionAlgorithm(info, body0, body1, false) {
    // The casts are unchecked, so both shapes must be compounds. Recording the revisions here
    // keeps the first pass from taking them for a change.
    _revision0 = static_cast<const btCompoundShape*>(body0->getCollisionShape())->getUpdateRevision();
    _revision1 = static_cast<const btCompoundShape*>(body1->getCollisionShape())->getUpdateRevision();
    _manifolds.reserve(2);
}

SingleChildPairAlgorithm::~SingleChildPairAlgorithm() {
    // The base class knows nothing of _child, so its destructor would not release it.
    FreeChild();
}

bool SingleChildPairAlgorithm::SingleChild(const btCompoundShape& shape) {
    // A compound built without a tree has none to read. The root must be a leaf because
    // processCollision takes its dataAsInt as the child index.
    return shape.getNumChildShapes() == 1 && shape.getDynamicAabbTree() &&
           shape.getDynamicAabbTree()->m_root && shape.getDynamicAabbTree()->m_root->isleaf();
}

void SingleChildPairAlgorithm::FreeChild() {
    if (!_child)
        return;
    // The block belongs to the dispatcher, so the destructor runs by hand before the block goes
    // back. Clearing the pointer lets a second call do nothing.
    _child->~btCollisionAlgorithm();
    m_dispatcher->freeCollisionAlgorithm(_child);
    _child = nullptr;
}

void SingleChildPairAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                                const btCollisionObjectWrapper* body1,
                                                const btDispatcherInfo& info, btManifoldResult* result) {
    const auto& shape0 = *static_cast<const btCompoundShape*>(body0->getCollisionShape());
    const auto& shape1 = *static_cast<const btCompoundShape*>(body1->getCollisionShape());
    // A distance threshold (closest-point queries) or a child pair filter takes Bullet's pass.
    if (!_general &&
        (!SingleChild(shape0) || !SingleChild(shape1) || result->m_closestPointDistanceThreshold != 0 ||
         gCompoundCompoundChildShapePairCallback)) {
        // From here on getAllContactManifolds asks only the base class, so a child left alive
        // would hold contacts nobody reports.
        FreeChild();
        _general = true;
    }
    if (_general) {
        btCompoundCompoundCollisionAlgorithm::processCollision(body0, body1, info, result);
        return;
    }
    // Children added, removed or replaced: the child pair starts over.
    if (shape0.getUpdateRevision() != _revision0 || shape1.getUpdateRevision() != _revision1) {
        // The algorithm was chosen for the old child shape. A child moved in place leaves the
        // revision alone and keeps its algorithm; its new transform is read below.
        FreeChild();
        _revision0 = shape0.getUpdateRevision();
        _revision1 = shape1.getUpdateRevision();
    }
    Refresh(*result);
    const btDbvtNode& root0 = *shape0.getDynamicAabbTree()->m_root;
    const btDbvtNode& root1 = *shape1.getDynamicAabbTree()->m_root;
    // The relative pose takes body1's frame into body0's: unrotated bodies at x = 10 and x = 12
    // put root1 at an offset of 2.
    const bool rootsMeet = RootsMeet(root0.volume, root1.volume,
                                     body0->getWorldTransform().inverse() * body1->getWorldTransform());
    // Apart at the roots with no child algorithm: nothing to test and nothing to drop.
    if (!rootsMeet && !_child)
        return;
    const Child child0{shape0.getChildShape(root0.dataAsInt),
                       body0->getWorldTransform() * shape0.getChildTransform(root0.dataAsInt),
                       root0.dataAsInt};
    const Child child1{shape1.getChildShape(root1.dataAsInt),
                       body1->getWorldTransform() * shape1.getChildTransform(root1.dataAsInt),
                       root1.dataAsInt};
    // Worked out even when the roots are apart, since this alone decides whether the child stays.
    // Roots apart with bounds meeting runs no test but keeps the child and its refreshed points.
    const bool meet = BoundsMeet(child0, child1);
    if (rootsMeet && meet)
        TestChildren(body0, body1, child0, child1, info, *result);
    // The child pair's algorithm goes when the children's bounds no longer meet.
    if (!meet)
        FreeChild();
}

// The points already found move with their bodies before the new ones are looked for.
void SingleChildPairAlgorithm::Refresh(btManifoldResult& result) {
    if (!_child)
        return;
    // getAllContactManifolds appends, so last pass's entries must go first; resizing to zero keeps
    // the storage.
    _manifolds.resize(0);
    _child->getAllContactManifolds(_manifolds);
    for (int m = 0; m < _manifolds.size(); ++m) {
        if (_manifolds[m]->getNumContacts() == 0)
            continue;
        result.setPersistentManifold(_manifolds[m]);
        result.refreshContactPoints();
        result.setPersistentManifold(nullptr);
    }
}

bool SingleChildPairAlgorithm::BoundsMeet(const Child& child0, const Child& child1) {
    btVector3 lo0;
    btVector3 hi0;
    btVector3 lo1;
    btVector3 hi1;
    // Both boxes are in world space, and touching counts as meeting: one ending at x = 1 meets one
    // starting there.
    child0.shape->getAabb(child0.pose, lo0, hi0);
    child1.shape->getAabb(child1.pose, lo1, hi1);
    return TestAabbAgainstAabb2(lo0, hi0, lo1, hi1);
}

void SingleChildPairAlgorithm::TestChildren(const btCollisionObjectWrapper* body0,
                                            const btCollisionObjectWrapper* body1, const Child& child0,
                                            const Child& child1, const btDispatcherInfo& info,
                                            btManifoldResult& result) {
    btCollisionObjectWrapper wrap0(body0, child0.shape, body0->getCollisionObject(), child0.pose, -1,
                                   child0.index);
    btCollisionObjectWrapper wrap1(body1, child1.shape, body1->getCollisionObject(), child1.pose, -1,
                                   child1.index);
    if (!_child)
        _child = m_dispatcher->findAlgorithm(&wrap0, &wrap1, m_sharedManifold, BT_CONTACT_POINT_ALGORITHMS);
    const btCollisionObjectWrapper* outer0 = result.getBody0Wrap();
    const btCollisionObjectWrapper* outer1 = result.getBody1Wrap();
    result.setBody0Wrap(&wrap0);
    result.setBody1Wrap(&wrap1);
    // The indices end up in the contact points, where a contact-added callback such as
    // CombineMaterials uses them to find the owning collider.
    result.setShapeIdentifiersA(-1, child0.index);
    result.setShapeIdentifiersB(-1, child1.index);
    _child->processCollision(&wrap0, &wrap1, info, &result);
    // wrap0 and wrap1 live on this stack frame, so the caller's result must not keep pointing at
    // them.
    result.setBody0Wrap(outer0);
    result.setBody1Wrap(outer1);
}

void SingleChildPairAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (_general) {
        btCompoundCompoundCollisionAlgorithm::getAllContactManifolds(manifolds);
        return;
    }
    if (_child)
        _child->getAllContactManifolds(manifolds);
}

btCollisionAlgorithm* SingleChildPairAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    // The dispatcher's pool has blocks of one fixed size, so the collision configuration must make
    // them large enough for this class.
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SingleChildPairAlgorithm));
    return new (memory) SingleChildPairAlgorithm(info, body0, body1);
}

}  // namespace platform::detail
