/*
 * Stores local position, rotation and scale, and derives the world values from them on demand.
 * Setters go through Touch, which marks the transform and its descendants dirty; world getters go
 * through UpdateWorld, which recomputes only the dirty part of the parent chain. World-space
 * setters convert into the parent's space and store a local value. The two halves meet in the
 * flags _worldDirty and _childRead, which must stay in step or a getter returns stale values.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace platform {

namespace {
unsigned long long g_worldUpdates = 0;
unsigned long long g_changes = 0;
}  // namespace

unsigned long long Transform::worldUpdates() {
    return g_worldUpdates;
}

// Moves on every Touch of any transform, even when the value written equals the old one.
unsigned long long Transform::changeCount() {
    return g_changes;
}

void Transform::Touch() {
    // The version moves even if the transform is already dirty, a case in which MarkWorldDirty
    // returns at once.
    ++_version;
    ++g_changes;
    MarkWorldDirty();
}

void Transform::MarkWorldDirty() {
    // Everything below a dirty transform is dirty as well, so repeated writes with no read between
    // them stop here.
    if (_worldDirty)
        return;
    // Iterative: hierarchies from files can be deep.
    Transform* stack[64];
    // Takes entries only while the 64 fixed slots are full. The order of visits does not matter,
    // as each one just sets flags.
    std::vector<Transform*> overflow;
    int top = 0;
    stack[top++] = this;
    while (top > 0 || !overflow.empty()) {
        Transform* t;
        if (!overflow.empty()) {
            t = overflow.back();
            overflow.pop_back();
        } else {
            t = stack[--top];
        }
        if (t->_worldDirty)
            continue;
        t->_worldDirty = true;
        // Called on the change from clean to dirty, so several writes with no read between them
        // call it once.
        t->OnWorldChanged();
        // Children that were never read since the last mark are dirty already: a moved wall
        // whose boxes nobody reads costs one flag, not a walk over its children.
        if (!t->_childRead)
            continue;
        t->_childRead = false;
        for (auto& child : t->sceneObject().children()) {
            Transform* ct = &child->transform();
            if (ct->_worldDirty)
                continue;
            if (top < 64) {
                stack[top++] = ct;
            } else {
                overflow.push_back(ct);
            }
        }
    }
}

void Transform::UpdateWorld() const {
    if (!_worldDirty)
        return;
    // Clean ancestors first, top-down, without recursion.
    const Transform* chain[64];
    std::vector<const Transform*> deep;
    int n = 0;
    // Stops at the first clean ancestor, whose world values can be used as they are. If A is clean
    // and its child B and grandchild C are dirty, reading C collects C and B.
    for (const Transform* t = this; t && t->_worldDirty; t = t->parent()) {
        if (n < 64) {
            chain[n++] = t;
        } else {
            deep.push_back(t);
        }
    }
    auto update = [](const Transform& t) {
        const Matrix4x4 local = Matrix4x4::TRS(t._localPosition, t._localRotation, t._localScale);
        if (const Transform* p = t.parent()) {
            t._world = p->_world * local;
            t._worldRotation = p->_worldRotation * t._localRotation;
            // A per-axis product that ignores rotation between levels. Under a rotated, unevenly
            // scaled parent it is only an approximation, while the matrix keeps the skew.
            t._lossyScale = Vector3::Scale(p->_lossyScale, t._localScale);
            // Tells MarkWorldDirty that a child now holds clean values derived from this parent.
            // Without it the next move of the parent would skip its children and leave them stale.
            p->_childRead = true;
        } else {
            t._world = local;
            t._worldRotation = t._localRotation;
            t._lossyScale = t._localScale;
        }
        t._worldDirty = false;
        ++g_worldUpdates;
    };
    // The deep list holds the ancestors nearest the root, so it goes first, and both lists run
    // backwards to finish each parent before its child. With 70 dirty levels, entries 69 to 64
    // come from deep, then 63 to 0 from chain.
    for (auto it = deep.rbegin(); it != deep.rend(); ++it)
        update(**it);
    for (int i = n - 1; i >= 0; --i)
        update(*chain[i]);
}

void Transform::localPosition(Vector3 p) {
    _localPosition = p;
    Touch();
}
void Transform::localRotation(Quaternion q) {
    // Normalized so that rounding from repeated products, as in Rotate, does not build up.
    _localRotation = q.normalized();
    Touch();
}
void Transform::localScale(Vector3 s) {
    _localScale = s;
    Touch();
}

Transform* Transform::parent() const {
    SceneObject* p = sceneObject().parentObject();
    return p ? &p->transform() : nullptr;
}

Vector3 Transform::position() const {
    UpdateWorld();
    return {_world.m[3][0], _world.m[3][1], _world.m[3][2]};
}

void Transform::position(Vector3 world) {
    Transform* p = parent();
    // Only the parent's space matters here, not this transform's own rotation or scale. Under an
    // unrotated root at (10,0,0) with scale 2, world (14,0,0) is stored as (2,0,0).
    localPosition(p ? p->InverseTransformPoint(world) : world);
}

Quaternion Transform::rotation() const {
    UpdateWorld();
    return _worldRotation;
}

void Transform::rotation(Quaternion world) {
    Transform* p = parent();
    // World rotation is parent times local, so the parent's inverse goes on the left.
    localRotation(p ? Quaternion::Inverse(p->rotation()) * world : world);
}

Vector3 Transform::lossyScale() const {
    UpdateWorld();
    return _lossyScale;
}

void Transform::SetPositionAndRotation(Vector3 world, Quaternion rot) {
    position(world);
    rotation(rot);
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return _world;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    UpdateWorld();
    return _world.MultiplyPoint3x4(local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Transform* p = parent();
    // Undoes the levels from the root down, each in the order translation, rotation, scale. It
    // works from local values alone and so needs no UpdateWorld. An axis with zero scale cannot be
    // inverted and gives 0 instead of infinity.
    Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
    Vector3 v = Quaternion::Inverse(_localRotation) * (inParent - _localPosition);
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {safeDiv(v.x, _localScale.x), safeDiv(v.y, _localScale.y), safeDiv(v.z, _localScale.z)};
}

Vector3 Transform::TransformVector(Vector3 local) const {
    // Subtracting the transformed origin cancels the translation and keeps rotation and scale.
    return TransformPoint(local) - TransformPoint(Vector3());
}

void Transform::Translate(Vector3 delta, bool worldSpace) {
    position(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vector3 eulerDegrees, bool worldSpace) {
    Quaternion r = Quaternion::Euler(eulerDegrees);
    if (worldSpace) {
        // Multiplying on the left turns about the world axes, on the right about the transform's
        // own.
        rotation(r * rotation());
    } else {
        localRotation(_localRotation * r);
    }
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
    Vector3 dir = worldTarget - position();
    // A target within a millionth of a unit gives no usable direction, so the rotation is kept.
    if (dir.sqrMagnitude() < 1e-12f)
        return;
    rotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    SceneObject& self = sceneObject();
    if (!self.scene()) {
        Log::Error("[Transform] SetParent: object has no scene");
        return;
    }
    // A cycle would make the loops that climb through parent() run forever.
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) {
        Log::Error(Str("[Transform] SetParent: '", self.name(),
                       "' cannot become a child of itself or its descendant"));
        return;
    }
    if (newParent && newParent->sceneObject().scene() != self.scene()) {
        Log::Error(
            Str("[Transform] SetParent: '", self.name(), "' and its new parent are in different scenes"));
        return;
    }
    if (newParent == parent())
        return;
    // Read before Reparent, because these values are derived from the old parent chain.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    self.scene()->Reparent(self, newParent ? &newParent->sceneObject() : nullptr);
    if (worldPositionStays) {
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3::one();
        auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
        // World scale 6 under a parent of scale 3 becomes local 2. Written straight to the field,
        // as the rotation setter below calls Touch.
        _localScale = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
        rotation(wr);
        position(wp);
    }
    // When the local values are kept, no setter has run, yet the new parent gives them a different
    // place in the world.
    Touch();
}

int Transform::childCount() const {
    return static_cast<int>(sceneObject().children().size());
}

Transform* Transform::GetChild(int index) const {
    auto& c = sceneObject().children();
    if (index < 0 || index >= static_cast<int>(c.size())) {
        Log::Error(
            Str("[Transform] GetChild: index ", index, " out of range on '", sceneObject().name(), "'"));
        return nullptr;
    }
    return &c[static_cast<std::size_t>(index)]->transform();
}

namespace {
// The first descendant of `from` along `path` (names joined by "/"). Siblings may share a
// name, so a branch that lacks the rest of the path is left for the next same-named sibling.
Transform* FindAlong(const SceneObject& from, const std::string& path, std::size_t start) {
    // For "Arm/Hand" the first call compares three characters from 0 and recurses from 4. The last
    // name has no slash, so its length runs to the end of the string. Whole names must match:
    // "Arm" does not find "Arms".
    const std::size_t slash = path.find('/', start);
    const std::size_t length = slash == std::string::npos ? std::string::npos : slash - start;
    for (auto& c : from.children()) {
        if (c->isDestroyed() || path.compare(start, length, c->name()) != 0)
            continue;
        if (slash == std::string::npos)
            return &c->transform();
        if (Transform* found = FindAlong(*c, path, slash + 1))
            return found;
    }
    return nullptr;
}
}  // namespace

Transform* Transform::Find(const std::string& path) const {
    if (path.empty())
        return nullptr;
    return FindAlong(sceneObject(), path, 0);
}

int Transform::GetSiblingIndex() const {
    SceneObject& self = sceneObject();
    // The siblings of a root are the scene's other roots.
    const auto& list = self.parentObject() ? self.parentObject()->children() : self.scene()->roots();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &self)
            return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    SceneObject& self = sceneObject();
    if (self.scene())
        self.scene()->MoveSibling(self, index);
}

bool Transform::IsChildOf(const Transform& other) const {
    // Starts at this transform, so a transform counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent())
        if (t == &other)
            return true;
    return false;
}

Transform& Transform::root() const {
    Transform* t = &sceneObject().transform();
    while (Transform* p = t->parent())
        t = p;
    return *t;
}

}  // namespace platform
