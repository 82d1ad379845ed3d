#pragma once
// Sandbox: moves its object back and forth between two points by its transform, once per physics
// step. With a kinematic body on the object it shoves whatever is in the way.

#include "platform/core/Behaviour.h"
#include "platform/core/MathTypes.h"

namespace platform {
template <class T>
class TypeBuilder;
}

class SandboxPaddle : public platform::Behaviour {
public:
    void FixedUpdate() override;
    static void RegisterFields(platform::TypeBuilder<SandboxPaddle>& t);

private:
    platform::Vector3 _from;
    platform::Vector3 _to{1, 0, 0};
    float _speed = 1;  // metres per second
    float _travelled = 0;
};
