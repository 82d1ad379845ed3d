#pragma once
// The ragdoll tests' stage: the store rooted at tests/fixtures/physics, a floor whose top is
// y = 0, and one "Figure" instantiated from its template: a pelvis (the main body, with the
// Ragdoll) carrying a torso with a head and two arms of two segments, and two legs of two
// segments. The template's bind pose is a T-pose; the poses below are turns of bones from it.
// Joint readings are computed here from the bodies' rotations, not asked of the engine.

#include <cmath>
#include <string>
#include <vector>

#include "platform/assets/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConeTwistJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Ragdoll.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/EngineTest.h"

namespace sgtest {

// A turn of one bone from the bind pose: local Euler angles in degrees.
struct BoneTurn {
    const char* bone;
    platform::Vector3 euler;
};

struct FigurePose {
    const char* name;
    std::vector<BoneTurn> turns;
};

inline std::vector<FigurePose> FigurePoses() {
    using platform::Vector3;
    return {
        {"straight", {{"Torso/UpperArmL", Vector3(0, 0, 70)}, {"Torso/UpperArmR", Vector3(0, 0, -70)}}},
        {"armsUp", {{"Torso/UpperArmL", Vector3(0, 0, -70)}, {"Torso/UpperArmR", Vector3(0, 0, 70)}}},
        {"crouched",
         {{"Torso", Vector3(30, 0, 0)},
          {"Torso/UpperArmL", Vector3(0, 0, 70)},
          {"Torso/UpperArmR", Vector3(0, 0, -70)},
          {"Torso/UpperArmL/LowerArmL", Vector3(0, 60, 0)},
          {"Torso/UpperArmR/LowerArmR", Vector3(0, -60, 0)},
          {"ThighL", Vector3(-70, 0, 0)},
          {"ThighR", Vector3(-70, 0, 0)},
          {"ThighL/ShinL", Vector3(110, 0, 0)},
          {"ThighR/ShinR", Vector3(110, 0, 0)}}},
        {"star",
         {{"Torso/UpperArmL", Vector3(0, 0, -40)},
          {"Torso/UpperArmR", Vector3(0, 0, 40)},
          {"ThighL", Vector3(0, 0, -30)},
          {"ThighR", Vector3(0, 0, 30)}}},
    };
}

// How far a joint has turned from its reference, in degrees, in the joint's own frame
// (x = axis, y = secondary axis, z = the third).
struct JointReading {
    float twist = 0;       // about x
    float swing = 0;       // the rest of the turn: about an axis in the y-z plane
    float swingLimit = 0;  // the cone's limit in the swing's direction (cone-twist joints)
};

class RagdollFixture : public EngineTest {
protected:
    RagdollFixture() {
        platform::Resources::SetRoot(std::string(SG_TEST_FIXTURES) + "/physics");
        platform::SceneObject& floor = scene().CreateObject("Floor");
        floor.transform().position(platform::Vector3(0, -0.5f, 0));
        floor.AddComponent<platform::BoxCollider>().size(platform::Vector3(40, 1, 40));
        platform::Ref<platform::SceneObject> original =
            platform::Resources::Load<platform::SceneObject>("Characters/Figure");
        if (original)
            figure = platform::Instantiate(*original);
        if (!figure)
            return;
        for (const auto& joint : figure->GetComponentsInChildren<platform::Joint>()) {
            Bind b;
            b.joint = joint.get();
            b.own = joint->transform().rotation();
            b.connected = joint->connectedBody()->transform().rotation();
            binds.push_back(b);
        }
    }
    ~RagdollFixture() override { platform::Resources::UnloadAll(); }

    platform::Ragdoll& ragdoll() { return *figure->GetComponent<platform::Ragdoll>(); }
    platform::Rigidbody& mainBody() { return *figure->GetComponent<platform::Rigidbody>(); }
    platform::Transform& bone(const std::string& path) { return *figure->transform().Find(path); }
    std::vector<platform::Ref<platform::Collider>> colliders() {
        return figure->GetComponentsInChildren<platform::Collider>();
    }
    std::vector<platform::Ref<platform::Rigidbody>> bodies() {
        return figure->GetComponentsInChildren<platform::Rigidbody>();
    }

    void Pose(const FigurePose& pose) {
        for (const BoneTurn& t : pose.turns)
            bone(t.bone).localRotation(platform::Quaternion::Euler(t.euler));
    }

    // The lowest point of one collider's surface, exactly (bounds() is a box around a box).
    static float LowestPoint(const platform::Collider& c) {
        using platform::Vector3;
        const platform::Transform& t = c.transform();
        if (auto* s = dynamic_cast<const platform::SphereCollider*>(&c))
            return t.TransformPoint(s->center()).y - s->radius();
        if (auto* k = dynamic_cast<const platform::CapsuleCollider*>(&c)) {
            Vector3 half;
            half[k->direction()] = k->height() * 0.5f - k->radius();
            float a = t.TransformPoint(k->center() + half).y;
            float b = t.TransformPoint(k->center() - half).y;
            return std::min(a, b) - k->radius();
        }
        auto* box = dynamic_cast<const platform::BoxCollider*>(&c);
        float y = 1e9f;
        for (int i = 0; box && i < 8; ++i) {
            Vector3 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
            y = std::min(y, t.TransformPoint(box->center() + Vector3::Scale(corner, box->size())).y);
        }
        return y;
    }

    // The lowest point of the figure.
    float Lowest() {
        float y = 1e9f;
        for (const auto& c : colliders())
            y = std::min(y, LowestPoint(*c));
        return y;
    }

    // Moves the whole figure up or down so its lowest point is `gap` above the floor.
    void Lift(float gap) {
        platform::Transform& t = figure->transform();
        t.position(t.position() + platform::Vector3(0, gap - Lowest(), 0));
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(0.02f);
    }

    JointReading Read(const platform::Joint& joint) const {
        using platform::Quaternion;
        const Bind* b = nullptr;
        for (const Bind& x : binds)
            if (x.joint == &joint)
                b = &x;
        JointReading r;
        if (!b)
            return r;
        // The own body's turn relative to the connected one since the bind pose, in the own
        // body's bind frame, then in the joint's frame.
        Quaternion rel0 = Quaternion::Inverse(b->connected) * b->own;
        Quaternion rel =
            Quaternion::Inverse(joint.connectedBody()->transform().rotation()) * joint.transform().rotation();
        Quaternion f = joint.FrameRotation();
        Quaternion d = Quaternion::Inverse(f) * Quaternion::Inverse(rel0) * rel * f;
        if (d.w < 0)
            d = Quaternion(-d.x, -d.y, -d.z, -d.w);
        // Swing-twist split about x: d = swing * twist.
        float tn = std::sqrt(d.x * d.x + d.w * d.w);
        Quaternion twist = tn > 1e-6f ? Quaternion(d.x / tn, 0, 0, d.w / tn) : Quaternion::identity();
        Quaternion swing = d * Quaternion::Inverse(twist);
        r.twist = 2.0f * std::atan2(twist.x, twist.w) * platform::Mathf::Rad2Deg;
        float s = std::sqrt(swing.y * swing.y + swing.z * swing.z);
        r.swing = 2.0f * std::atan2(s, std::fabs(swing.w)) * platform::Mathf::Rad2Deg;
        if (joint.kind() == platform::JointKind::ConeTwist) {
            const auto& cone = static_cast<const platform::ConeTwistJoint&>(joint);
            // The ellipse of the two swing limits, in the direction of this swing's axis.
            float ay = s > 1e-6f ? swing.y / s : 1.0f;
            float az = s > 1e-6f ? swing.z / s : 0.0f;
            float k = (ay / cone.swing1Limit()) * (ay / cone.swing1Limit()) +
                      (az / cone.swing2Limit()) * (az / cone.swing2Limit());
            r.swingLimit = 1.0f / std::sqrt(k);
        }
        return r;
    }

    struct Bind {
        const platform::Joint* joint = nullptr;
        platform::Quaternion own, connected;
    };
    std::vector<Bind> binds;
    platform::Ref<platform::SceneObject> figure;
};

}  // namespace sgtest
