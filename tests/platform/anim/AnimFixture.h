#pragma once
// The animation tests' stage: the store rooted at tests/fixtures/anim and one "Stick"
// character (Hips → Spine → Head, plus an unanimated Prop) instantiated from its template, its
// animator playing Anim/Stick. Bone readings are local, as the clips key them.

#include <cmath>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/assets/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "tests/support/EngineTest.h"

namespace sgtest {

class AnimFixture : public EngineTest {
protected:
    AnimFixture() {
        platform::Resources::SetRoot(std::string(SG_TEST_FIXTURES) + "/anim");
        platform::Ref<platform::SceneObject> original =
            platform::Resources::Load<platform::SceneObject>("Characters/Stick");
        if (original)
            stick = platform::Instantiate(*original);
    }
    ~AnimFixture() override { platform::Resources::UnloadAll(); }

    platform::Animator& animator() { return *stick->GetComponent<platform::Animator>(); }
    platform::Transform& bone(const std::string& path) { return *stick->transform().Find(path); }

    // Heading of the bone's local forward axis about +y, in degrees (0 = +z, 90 = +x).
    float YawDegrees(const std::string& path) {
        platform::Vector3 f = bone(path).localRotation() * platform::Vector3::forward();
        return std::atan2(f.x, f.z) * platform::Mathf::Rad2Deg;
    }

    platform::Ref<platform::SceneObject> stick;
};

}  // namespace sgtest
