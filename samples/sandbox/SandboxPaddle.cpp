/*
 * Moves the object by adding up the distance travelled in each physics step and folding it into a
 * position between the two points.
 */
#include "samples/sandbox/SandboxPaddle.h"

#include <cmath>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void SandboxPaddle::RegisterFields(platform::TypeBuilder<SandboxPaddle>& t) {
    t.Field("_from", &SandboxPaddle::_from)
        .Field("_to", &SandboxPaddle::_to)
        .Field("_speed", &SandboxPaddle::_speed);
}

void SandboxPaddle::FixedUpdate() {
    float length = platform::Vector3::Distance(_from, _to);
    // Equal end points would make both the fmod and the division below use zero.
    if (length <= 0)
        return;
    _travelled += _speed * platform::Time::fixedDeltaTime();
    // Ping-pong: 0 → length → 0 over one period of 2·length.
    float phase = std::fmod(_travelled, 2 * length);
    // For a length of 1 and 1.25 travelled, the phase is 1.25 and the result 0.75, on the way
    // back.
    float along = phase <= length ? phase : 2 * length - phase;
    transform().position(platform::Vector3::Lerp(_from, _to, along / length));
}
