#include "platform/sdk/Attribution.h"

#include "platform/core/Log.h"
#include "platform/core/ModuleCatalog.h"

namespace platform {

namespace {
// Attribution does no per-frame work; its slot only makes one instance per engine.
const bool kRegistered = ModuleCatalog::Register<Attribution>("Attribution", ModuleOrder::Routines + 6);
}  // namespace

Attribution::Attribution(Scene&) {
    (void)kRegistered;
}

AttributionInstance Attribution::GetInstance(const std::string& apiKey) {
    ++_getInstanceCount;
    AttributionInstance instance;
    if (apiKey.empty()) {
        Log::Error("[Attribution] GetInstance failed: the API key is empty");
        return instance;
    }
    // Only the length is told: the key is a deployment secret.
    Log::Info(Str("[Attribution] GetInstance: a key of ", apiKey.size(), " characters"));
    _apiKey = apiKey;
    instance._sdk = this;
    return instance;
}

void Attribution::Connect() {
    ++_connectCount;
    Log::Info(Str("[Attribution] Connect (", _connectCount, ")"));
}

void AttributionInstance::Connect() {
    if (!_sdk) {
        Log::Error("[Attribution] Connect failed: the instance has no API key");
        return;
    }
    _sdk->Connect();
}

}  // namespace platform
