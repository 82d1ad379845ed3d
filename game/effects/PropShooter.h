#pragma once
// While switched on, throws copies of rigid-body props along its own forward direction at random
// intervals and with random strength; the copies are its children and live until the next
// Setup or Dispose (or its own destruction).
//
// Random draws per throw, in this order, from platform::Random: the interval until the next
// throw in [_minInterval, _maxInterval] seconds, the template, the force factor in
// [_minPower, _maxPower]. At most one throw per frame; a long frame does not catch up.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/physics/Rigidbody.h"

namespace platform {
template <class T>
class TypeBuilder;
}

class PropShooter final : public platform::Behaviour {
public:
    // The same as Dispose.
    void Setup();
    // Throwing off and every thrown copy destroyed (at the end of the frame). Keeps the time left
    // until the next throw, so switching on again resumes where the last run stopped.
    void Dispose();
    // With `active`, the first throw comes in the first frame in which the pending interval has
    // run out (at once for a fresh shooter).
    void SetActiveThrow(bool active);

    void Update() override;

    static void RegisterFields(platform::TypeBuilder<PropShooter>& t);

private:
    void Throw();

    float _minInterval = 1;
    float _maxInterval = 3;
    float _minPower = 10;
    float _maxPower = 20;
    std::vector<platform::Ref<platform::Rigidbody>> _props;
    std::vector<platform::Ref<platform::Rigidbody>> _throwProps;
    bool _enableShoot = false;
    float _interval = 0;
    bool _reportedNoTemplate = false;
};
