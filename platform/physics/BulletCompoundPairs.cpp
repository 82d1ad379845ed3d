#include "platform/physics/BulletCompoundPairs.h"

#include <cstdint>
#include <new>

namespace platform::detail {
namespace {

// A node's box of the second tree carried by `pose` into the first one's frame, as the walk of
// two child trees carries it before its overlap test.
btDbvtAabbMm Carried(const btDbvtAabbMm& box, const btTransform& pose) {
    btVector3 lo;
    btVector3 hi;
    btTransformAabb(box.Mins(), box.Maxs(), 0.f, pose, lo, hi);
    return btDbvtAabbMm::FromMM(lo, hi);
}

int PowerOfTwoAtLeast(int n) {
    int size = 16;
    while (size < n)
        size *= 2;
    return size;
}

}  // namespace

// Bullet's arrays take their memory through its allocator, which the world pools: a pair that
// starts again takes the blocks of one that ended.
struct CompoundPairAlgorithm::Many {
    // Child algorithms by child index pair, kept in the same table as Bullet's pass keeps them,
    // so that they are visited and removed in its order.
    btHashedSimplePairCache children;
    btSimplePairArray apart;
    btAlignedObjectArray<btDbvt::sStkNN> stack;
    btAlignedObjectArray<Child> posed0, posed1;
    btAlignedObjectArray<MovedNode> moved;  // open addressing by node address, a power of two long
    unsigned pass = 0;
};

CompoundPairAlgorithm::CompoundPairAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                             const btCollisionObjectWrapper* body0,
                                             const btCollisionObjectWrapper* body1)
    : btCompoundCompoundCollisionAlgorithm(info, body0, body1, false) {
    _revision0 = static_cast<const btCompoundShape*>(body0->getCollisionShape())->getUpdateRevision();
    _revision1 = static_cast<const btCompoundShape*>(body1->getCollisionShape())->getUpdateRevision();
    _manifolds.reserve(2);
}

CompoundPairAlgorithm::~CompoundPairAlgorithm() {
    FreeChildren();
    if (_many) {
        _many->~Many();
        btAlignedFree(_many);
    }
}

bool CompoundPairAlgorithm::SingleChild(const btCompoundShape& shape) {
    return shape.getNumChildShapes() == 1 && shape.getDynamicAabbTree()->m_root &&
           shape.getDynamicAabbTree()->m_root->isleaf();
}

void CompoundPairAlgorithm::Free(btCollisionAlgorithm*& algorithm) {
    if (!algorithm)
        return;
    algorithm->~btCollisionAlgorithm();
    m_dispatcher->freeCollisionAlgorithm(algorithm);
    algorithm = nullptr;
}

// All child algorithms go, in the order Bullet's pass drops its own when a compound changes.
void CompoundPairAlgorithm::FreeChildren() {
    Free(_child);
    if (!_many)
        return;
    btSimplePairArray& pairs = _many->children.getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        auto* algorithm = static_cast<btCollisionAlgorithm*>(pairs[i].m_userPointer);
        Free(algorithm);
    }
    _many->children.removeAllPairs();
}

void CompoundPairAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                             const btCollisionObjectWrapper* body1,
                                             const btDispatcherInfo& info, btManifoldResult* result) {
    const auto& shape0 = *static_cast<const btCompoundShape*>(body0->getCollisionShape());
    const auto& shape1 = *static_cast<const btCompoundShape*>(body1->getCollisionShape());
    // A distance threshold (closest-point queries), a child pair filter or a compound without a
    // child tree takes Bullet's pass, for good: its child algorithms live in Bullet's table.
    if (!_bullets &&
        (result->m_closestPointDistanceThreshold != 0 || gCompoundCompoundChildShapePairCallback ||
         !shape0.getDynamicAabbTree() || !shape1.getDynamicAabbTree())) {
        FreeChildren();
        _bullets = true;
    }
    if (_bullets) {
        _lastPath = Path::Bullets;
        btCompoundCompoundCollisionAlgorithm::processCollision(body0, body1, info, result);
        return;
    }
    // Children added, removed or replaced: the child pairs start over.
    if (shape0.getUpdateRevision() != _revision0 || shape1.getUpdateRevision() != _revision1) {
        FreeChildren();
        _revision0 = shape0.getUpdateRevision();
        _revision1 = shape1.getUpdateRevision();
    }
    const Pass pass{body0, body1, &shape0, &shape1, &info, result};
    if (SingleChild(shape0) && SingleChild(shape1)) {
        _lastPath = Path::SingleChild;
        SingleChildPass(pass);
    } else {
        _lastPath = Path::ManyChildren;
        ManyChildrenPass(pass);
    }
}

// The points already found move with their bodies before the new ones are looked for.
void CompoundPairAlgorithm::RefreshAll(btManifoldResult& result) {
    auto refresh = [this, &result](btCollisionAlgorithm& algorithm) {
        _manifolds.resize(0);
        algorithm.getAllContactManifolds(_manifolds);
        for (int m = 0; m < _manifolds.size(); ++m) {
            if (_manifolds[m]->getNumContacts() == 0)
                continue;
            result.setPersistentManifold(_manifolds[m]);
            result.refreshContactPoints();
            result.setPersistentManifold(nullptr);
        }
    };
    if (_child)
        refresh(*_child);
    if (!_many)
        return;
    btSimplePairArray& pairs = _many->children.getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i)
        if (pairs[i].m_userPointer)
            refresh(*static_cast<btCollisionAlgorithm*>(pairs[i].m_userPointer));
}

void CompoundPairAlgorithm::Pose(Child& child, const btCollisionObjectWrapper* body,
                                 const btCompoundShape& shape, int index) {
    child.shape = shape.getChildShape(index);
    child.pose = body->getWorldTransform() * shape.getChildTransform(index);
    child.shape->getAabb(child.pose, child.lo, child.hi);
    child.index = index;
}

CompoundPairAlgorithm::Child& CompoundPairAlgorithm::Posed(btAlignedObjectArray<Child>& children,
                                                           const btCollisionObjectWrapper* body,
                                                           const btCompoundShape& shape, int index) {
    Child& child = children[index];
    if (child.pass != _many->pass) {
        Pose(child, body, shape, index);
        child.pass = _many->pass;
    }
    return child;
}

void CompoundPairAlgorithm::SingleChildPass(const Pass& pass) {
    RefreshAll(*pass.result);
    const btDbvtNode& root0 = *pass.shape0->getDynamicAabbTree()->m_root;
    const btDbvtNode& root1 = *pass.shape1->getDynamicAabbTree()->m_root;
    const bool rootsMeet = Intersect(
        root0.volume,
        Carried(root1.volume, pass.body0->getWorldTransform().inverse() * pass.body1->getWorldTransform()));
    // Apart at the roots with no child algorithm: nothing to test and nothing to drop.
    if (!rootsMeet && !_child)
        return;
    // The one child of each is posed afresh: nothing is kept between passes.
    Child child0;
    Child child1;
    Pose(child0, pass.body0, *pass.shape0, root0.dataAsInt);
    Pose(child1, pass.body1, *pass.shape1, root1.dataAsInt);
    const bool meet = TestAabbAgainstAabb2(child0.lo, child0.hi, child1.lo, child1.hi);
    if (rootsMeet && meet)
        TestChildren(pass, child0, child1, _child);
    // The child pair's algorithm goes when the children's bounds no longer meet.
    if (!meet)
        Free(_child);
}

// The refresh, the walk of the two child trees, then the drop of child pairs whose bounds parted,
// as Bullet's pass has them. Each child is posed once a pass instead of once a meeting, and each
// node of the second tree carried into the first one's frame once instead of once a visit: the
// same arithmetic on the same numbers, so the same bits.
void CompoundPairAlgorithm::ManyChildrenPass(const Pass& pass) {
    Free(_child);
    if (!_many)
        _many = new (btAlignedAlloc(sizeof(Many), 16)) Many();
    Many& many = *_many;
    RefreshAll(*pass.result);
    if (++many.pass == 0) {
        for (int i = 0; i < many.posed0.size(); ++i)
            many.posed0[i].pass = 0;
        for (int i = 0; i < many.posed1.size(); ++i)
            many.posed1[i].pass = 0;
        for (int i = 0; i < many.moved.size(); ++i)
            many.moved[i].pass = 0;
        many.pass = 1;
    }
    if (many.posed0.size() < pass.shape0->getNumChildShapes() ||
        many.posed1.size() < pass.shape1->getNumChildShapes()) {
        Child unposed;
        unposed.pose.setIdentity();
        unposed.lo.setZero();
        unposed.hi.setZero();
        if (many.posed0.size() < pass.shape0->getNumChildShapes())
            many.posed0.resize(pass.shape0->getNumChildShapes(), unposed);
        if (many.posed1.size() < pass.shape1->getNumChildShapes())
            many.posed1.resize(pass.shape1->getNumChildShapes(), unposed);
    }
    const btDbvt& tree1 = *pass.shape1->getDynamicAabbTree();
    // At most half full, so that every probe ends at a free slot.
    const int slots = PowerOfTwoAtLeast(4 * tree1.m_leaves + 4);
    if (many.moved.size() < slots)
        many.moved.resize(slots);
    const btTransform xform = pass.body0->getWorldTransform().inverse() * pass.body1->getWorldTransform();
    Walk(pass, pass.shape0->getDynamicAabbTree()->m_root, tree1.m_root, xform);
    DropApartChildren(pass);
}

// Node `node` of the second tree in the first one's frame, the way the walk's overlap test
// carries it.
const btDbvtAabbMm& CompoundPairAlgorithm::Moved(const btDbvtNode* node, const btTransform& xform) {
    btAlignedObjectArray<MovedNode>& moved = _many->moved;
    const auto mask = static_cast<std::uint64_t>(moved.size() - 1);
    std::uint64_t slot = ((reinterpret_cast<std::uintptr_t>(node) * 0x9E3779B97F4A7C15ull) >> 40) & mask;
    for (;;) {
        MovedNode& entry = moved[static_cast<int>(slot)];
        if (entry.pass != _many->pass) {
            entry.volume = Carried(node->volume, xform);
            entry.node = node;
            entry.pass = _many->pass;
            return entry.volume;
        }
        if (entry.node == node)
            return entry.volume;
        slot = (slot + 1) & mask;
    }
}

// Bullet's walk of two child trees: node pairs off one stack, in the same order, and each pair
// of leaves whose boxes meet handed on.
void CompoundPairAlgorithm::Walk(const Pass& pass, const btDbvtNode* root0, const btDbvtNode* root1,
                                 const btTransform& xform) {
    if (!root0 || !root1)
        return;
    Many& many = *_many;
    btAlignedObjectArray<btDbvt::sStkNN>& stack = many.stack;
    if (stack.size() < btDbvt::DOUBLE_STACKSIZE)
        stack.resize(btDbvt::DOUBLE_STACKSIZE);
    int depth = 1;
    int threshold = stack.size() - 4;
    stack[0] = btDbvt::sStkNN(root0, root1);
    do {
        const btDbvt::sStkNN p = stack[--depth];
        if (!Intersect(p.a->volume, Moved(p.b, xform)))
            continue;
        if (depth > threshold) {
            stack.resize(stack.size() * 2);
            threshold = stack.size() - 4;
        }
        if (p.a->isinternal()) {
            if (p.b->isinternal()) {
                stack[depth++] = btDbvt::sStkNN(p.a->childs[0], p.b->childs[0]);
                stack[depth++] = btDbvt::sStkNN(p.a->childs[1], p.b->childs[0]);
                stack[depth++] = btDbvt::sStkNN(p.a->childs[0], p.b->childs[1]);
                stack[depth++] = btDbvt::sStkNN(p.a->childs[1], p.b->childs[1]);
            } else {
                stack[depth++] = btDbvt::sStkNN(p.a->childs[0], p.b);
                stack[depth++] = btDbvt::sStkNN(p.a->childs[1], p.b);
            }
        } else if (p.b->isinternal()) {
            stack[depth++] = btDbvt::sStkNN(p.a, p.b->childs[0]);
            stack[depth++] = btDbvt::sStkNN(p.a, p.b->childs[1]);
        } else {
            const Child& child0 = Posed(many.posed0, pass.body0, *pass.shape0, p.a->dataAsInt);
            const Child& child1 = Posed(many.posed1, pass.body1, *pass.shape1, p.b->dataAsInt);
            if (!TestAabbAgainstAabb2(child0.lo, child0.hi, child1.lo, child1.hi))
                continue;
            btSimplePair* pair = many.children.findPair(child0.index, child1.index);
            btCollisionAlgorithm* algorithm =
                pair ? static_cast<btCollisionAlgorithm*>(pair->m_userPointer) : nullptr;
            TestChildren(pass, child0, child1, algorithm);
            if (!pair)
                many.children.addOverlappingPair(child0.index, child1.index)->m_userPointer = algorithm;
        }
    } while (depth);
}

// The child pairs whose bounds no longer meet lose their algorithms, in the table's order.
void CompoundPairAlgorithm::DropApartChildren(const Pass& pass) {
    Many& many = *_many;
    btSimplePairArray& pairs = many.children.getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        auto* algorithm = static_cast<btCollisionAlgorithm*>(pairs[i].m_userPointer);
        if (!algorithm)
            continue;
        const Child& child0 = Posed(many.posed0, pass.body0, *pass.shape0, pairs[i].m_indexA);
        const Child& child1 = Posed(many.posed1, pass.body1, *pass.shape1, pairs[i].m_indexB);
        if (TestAabbAgainstAabb2(child0.lo, child0.hi, child1.lo, child1.hi))
            continue;
        Free(algorithm);
        many.apart.push_back(btSimplePair(pairs[i].m_indexA, pairs[i].m_indexB));
    }
    for (int i = 0; i < many.apart.size(); ++i)
        many.children.removeOverlappingPair(many.apart[i].m_indexA, many.apart[i].m_indexB);
    many.apart.clear();
}

// One pair of children through its algorithm (made first when there is none), with the result's
// bodies and shape identifiers set to the children for the time of it.
void CompoundPairAlgorithm::TestChildren(const Pass& pass, const Child& child0, const Child& child1,
                                         btCollisionAlgorithm*& algorithm) {
    btCollisionObjectWrapper wrap0(pass.body0, child0.shape, pass.body0->getCollisionObject(), child0.pose,
                                   -1, child0.index);
    btCollisionObjectWrapper wrap1(pass.body1, child1.shape, pass.body1->getCollisionObject(), child1.pose,
                                   -1, child1.index);
    if (!algorithm)
        algorithm =
            m_dispatcher->findAlgorithm(&wrap0, &wrap1, m_sharedManifold, BT_CONTACT_POINT_ALGORITHMS);
    btManifoldResult& result = *pass.result;
    const btCollisionObjectWrapper* outer0 = result.getBody0Wrap();
    const btCollisionObjectWrapper* outer1 = result.getBody1Wrap();
    result.setBody0Wrap(&wrap0);
    result.setBody1Wrap(&wrap1);
    result.setShapeIdentifiersA(-1, child0.index);
    result.setShapeIdentifiersB(-1, child1.index);
    algorithm->processCollision(&wrap0, &wrap1, *pass.info, &result);
    result.setBody0Wrap(outer0);
    result.setBody1Wrap(outer1);
}

void CompoundPairAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (_bullets) {
        btCompoundCompoundCollisionAlgorithm::getAllContactManifolds(manifolds);
        return;
    }
    if (_child)
        _child->getAllContactManifolds(manifolds);
    if (!_many)
        return;
    btSimplePairArray& pairs = _many->children.getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i)
        if (pairs[i].m_userPointer)
            static_cast<btCollisionAlgorithm*>(pairs[i].m_userPointer)->getAllContactManifolds(manifolds);
}

btCollisionAlgorithm* CompoundPairAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CompoundPairAlgorithm));
    return new (memory) CompoundPairAlgorithm(info, body0, body1);
}

}  // namespace platform::detail
