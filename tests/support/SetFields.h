#pragma once
// Sets serialized fields of a component the way a scene file would, for tests of classes whose
// fields are private: SetFields(scroller, R"({"_speedX": 0.5})"). Local references name objects
// given in `ids`: {"_camera": {"ref": "cam"}}. Returns false (failing the test) on a bad field.

#include <string>
#include <unordered_map>

#include "platform/core/Component.h"

namespace sgtest {

bool SetFields(platform::Component& component, const std::string& fieldsJson,
               const std::unordered_map<std::string, platform::SceneObject*>& ids = {});

}  // namespace sgtest
