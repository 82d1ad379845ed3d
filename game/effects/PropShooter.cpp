#include "game/effects/PropShooter.h"

#include "kit/ListExtensions.h"
#include "platform/assets/Resources.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

// With throwing on and no usable template the shooter still counts its intervals (so a template
// added later is thrown on schedule) and says so once per switch-on rather than every throw;
// refusing SetActiveThrow instead would hide a scene mistake until the player fails.

using namespace platform;

void PropShooter::RegisterFields(TypeBuilder<PropShooter>& t) {
    t.Field("_minInterval", &PropShooter::_minInterval)
        .Field("_maxInterval", &PropShooter::_maxInterval)
        .Field("_minPower", &PropShooter::_minPower)
        .Field("_maxPower", &PropShooter::_maxPower)
        .Field("_props", &PropShooter::_props);
}

void PropShooter::Setup() {
    Dispose();
}

void PropShooter::Dispose() {
    _enableShoot = false;
    for (const auto& copy : _throwProps)
        if (copy)
            Destroy(copy->sceneObject());
    _throwProps.clear();
}

void PropShooter::SetActiveThrow(bool active) {
    if (active && !_enableShoot)
        _reportedNoTemplate = false;
    _enableShoot = active;
}

void PropShooter::Update() {
    if (!_enableShoot)
        return;
    _interval -= Time::deltaTime();
    if (_interval > 0)
        return;
    _interval = Random::Range(_minInterval, _maxInterval);
    Throw();
}

void PropShooter::Throw() {
    const Ref<Rigidbody> prop = ListExtensions::Random(_props);
    if (!prop) {
        if (!_reportedNoTemplate)
            Log::Error(Str("[PropShooter] throw skipped: '", sceneObject().path(),
                           "' has no prop template to copy (_props is empty or holds a missing body)"));
        _reportedNoTemplate = true;
        return;
    }
    const float power = Random::Range(_minPower, _maxPower);
    Ref<Rigidbody> copy = Instantiate(*prop.get(), &transform());
    if (!copy)
        return;
    copy->AddForce(transform().forward() * power, ForceMode::Force);
    _throwProps.push_back(copy);
}
