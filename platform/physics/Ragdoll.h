#pragma once
// Turns a jointed figure into one body and back. On the character's root, beside its main
// Rigidbody; the limbs are the bodies below it that carry a Joint, found when the ragdoll is
// enabled.
//
// Animated (main body kinematic): the limb bodies are out of the world, so every limb collider
// belongs to the main body, one kinematic compound that follows the bones.
// Ragdoll (main body dynamic): the limbs enter the world at their bones' present poses and with
// the velocities the animation gave them, held by their joints; the main body is the pelvis.
// The state follows the main body's isKinematic, whoever sets it. In both states every contact
// of the figure reaches the behaviours on the root, and limbs never collide with each other.
// The ragdoll makes its limb bodies dynamic, with their centres of mass in the middle of their
// colliders; while one of its bodies is awake the physics world steps in quarter steps.
// The pelvis may be a bone below the main body's object (an animated skeleton under a root the
// game places): the one bone, without a body, between the main body's object and the limbs
// that hang from it. Its motion is the main body's velocity, and at the switch to ragdoll the
// main body's object is moved so that bone is back where it was on the object when the figure
// was first gathered, every bone keeping its world pose: the joints on the main body, whose
// zero is that authored pose, start unstrained.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"

namespace platform {

class Rigidbody;
class Transform;

class Ragdoll final : public Behaviour {
public:
    Ragdoll() = default;
    ~Ragdoll() override;

    // Sets the main body dynamic (true) or kinematic (false); the limbs follow at once.
    // May be called from contact callbacks.
    void SetRagdoll(bool enable);
    // The limbs are in the world as bodies of their own.
    bool isRagdoll() const { return _limbsIn; }
    Ref<Rigidbody> mainBody() const { return _main; }
    int limbCount() const { return static_cast<int>(_limbs.size()); }
    Ref<Rigidbody> limb(int index) const;

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    friend class Rigidbody;
    // Called by the main body when its isKinematic changes.
    void MainBodyChanged();

    struct Part {
        Ref<Rigidbody> body;
        // The last two distinct poses seen at a physics step, for the velocity of the animation.
        Vector3 lastPosition, previousPosition;
        Quaternion lastRotation, previousRotation;
        float lastTime = 0, previousTime = 0;
        int samples = 0;
    };
    void Gather();
    void Release();
    void Follow();
    void Sample(Part& part, float now);
    void Velocities(const Part& part, Vector3& linear, Vector3& angular) const;
    const Transform& PoseOf(const Part& part) const;
    void FindPelvis();
    void SeatPelvis();

    Ref<Rigidbody> _main;
    Part _mainPart;
    // A bone below the main body's object carrying the limbs jointed to it (empty: the main
    // body's object is the pelvis), and its pose on that object as first gathered.
    Ref<Transform> _pelvis;
    bool _pelvisRecorded = false;
    Vector3 _pelvisPosition;
    Quaternion _pelvisRotation;
    std::vector<Part> _limbs;
    bool _limbsIn = false;
    bool _gathered = false;
};

}  // namespace platform
