#pragma once
// Base of the joints: ties the body on this joint's object to a connected body (or to a fixed
// point in the world when there is none) at an anchor, with limits on how they may turn.
// The joint acts while both bodies are in the physics world; it waits, without error, while
// either is out (a disabled body, a ragdoll limb while the figure is animated).
//
// Angles are measured from the reference pose: the pose of the two bodies relative to each
// other when the connected body was set, or when the joint was first enabled if it came from a
// file. A template's joints therefore take the pose it was authored in as their zero.

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"

namespace platform {

class Rigidbody;
template <class T>
class TypeBuilder;

namespace detail {
struct JointEntry;
class BulletWorld;
}  // namespace detail

enum class JointKind { Hinge, ConeTwist };

class Joint : public Component {
public:
    Joint() = default;
    ~Joint() override;

    virtual JointKind kind() const = 0;

    Ref<Rigidbody> connectedBody() const { return _connectedBody; }
    // Takes the bodies' present relative pose as the reference pose.
    void connectedBody(Ref<Rigidbody> body);
    // Where the bodies are tied, in this object's local space (scaled with it).
    Vector3 anchor() const { return _anchor; }
    void anchor(Vector3 value);
    // Local space. The hinge turns about `axis`; a cone-twist joint twists about it.
    Vector3 axis() const { return _axis; }
    void axis(Vector3 value);
    // Local space, made perpendicular to `axis`: where the hinge's angle and a cone's first
    // swing are measured from (see the subclasses).
    Vector3 secondaryAxis() const { return _secondaryAxis; }
    void secondaryAxis(Vector3 value);

    // The joint's frame in this object's local space: origin at the anchor, x along `axis`,
    // y along the perpendicular part of `secondaryAxis`, z = x × y.
    Vector3 FrameOrigin() const;
    Quaternion FrameRotation() const;
    // This body's pose in the connected body's frame (or in the world) at the reference pose.
    Vector3 referencePosition() const { return _referencePosition; }
    Quaternion referenceRotation() const { return _referenceRotation; }

    void OnEnable() override;
    void OnDisable() override;

    static void RegisterFields(TypeBuilder<Joint>& t);

protected:
    // Subclasses call this when a limit changes.
    void MarkChanged();

private:
    friend class detail::BulletWorld;
    void CaptureReference();
    void Leave();

    Ref<Rigidbody> _connectedBody;
    Vector3 _anchor;
    Vector3 _axis = Vector3::right();
    Vector3 _secondaryAxis = Vector3::up();
    bool _referenced = false;
    Vector3 _referencePosition;
    Quaternion _referenceRotation;
    detail::JointEntry* _entry = nullptr;
    detail::BulletWorld* _world = nullptr;
};

}  // namespace platform
