#pragma once
// Position, rotation and scale of a scene object relative to its parent. Left-handed, y-up:
// forward is +z, right +x, up +y. World values are cached: a change marks the transform and
// its subtree dirty, and the next world read recomputes only the dirty part of the chain, so a
// bone read by physics, rendering and UI in one frame is computed once.
//
// Every object gets its transform when it is created: a plain Transform, or a subclass such as
// the UI's RectTransform (see Scene::CreateObject); it never changes kind afterwards.

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"

namespace platform {

class Transform : public Component {
public:
    Transform() = default;
    // An empty transform of the same kind, for a clone of this object.
    virtual std::unique_ptr<Transform> NewOfSameKind() const { return std::make_unique<Transform>(); }

    Vector3 localPosition() const { return _localPosition; }
    void localPosition(Vector3 p);
    Quaternion localRotation() const { return _localRotation; }
    void localRotation(Quaternion q);
    Vector3 localScale() const { return _localScale; }
    void localScale(Vector3 s);
    Vector3 localEulerAngles() const { return _localRotation.eulerAngles(); }
    void localEulerAngles(Vector3 degrees) { localRotation(Quaternion::Euler(degrees)); }

    Vector3 position() const;
    void position(Vector3 world);
    Quaternion rotation() const;
    void rotation(Quaternion world);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void eulerAngles(Vector3 degrees) { rotation(Quaternion::Euler(degrees)); }
    // Product of the scales up the chain (exact only without rotated, non-uniform parents).
    Vector3 lossyScale() const;
    void SetPositionAndRotation(Vector3 world, Quaternion rotation);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(rotation()) * world; }
    Vector3 TransformVector(Vector3 local) const;

    void Translate(Vector3 delta, bool worldSpace = false);
    void Rotate(Vector3 eulerDegrees, bool worldSpace = false);
    void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());

    Transform* parent() const;
    // Moves this object under `parent` (the scene root when null). With worldPositionStays the
    // world position, rotation and scale are kept; otherwise the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    // Direct child by name, or a path of names joined by "/".
    Transform* Find(const std::string& path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsChildOf(const Transform& other) const;
    Transform& root() const;

    // Bumped on every change of this transform (not of its parents).
    unsigned version() const { return _version; }
    // Bumped on every change of any transform: a reader that saw the same count before has no
    // pose to read again.
    static unsigned long long changeCount();
    // World matrices computed since the engine started, for tests and benchmarks of the cache.
    static unsigned long long worldUpdates();

protected:
    // The world pose of this transform may have changed (its own change or an ancestor's).
    virtual void OnWorldChanged() {}

private:
    friend class Scene;
    void Touch();
    // Marks this transform and its subtree; a dirty transform's subtree is always dirty.
    void MarkWorldDirty();
    void UpdateWorld() const;

    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::one();
    unsigned _version = 0;
    mutable bool _worldDirty = true;
    // A child's world pose was computed since this transform last marked its subtree: false
    // means every child is dirty (a child that arrives by re-parenting is marked when it moves).
    mutable bool _childRead = false;
    mutable Matrix4x4 _world;
    mutable Quaternion _worldRotation;
    mutable Vector3 _lossyScale = Vector3::one();
};

}  // namespace platform
