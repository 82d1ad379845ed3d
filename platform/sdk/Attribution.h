#pragma once
// In-process stand-in for an install-attribution SDK: an instance per API key that can be told
// to connect. Nothing leaves the process; every call is logged (the key never, only its length)
// and counted. One instance per engine: Engine::CurrentModule<Attribution>().

#include <string>

#include "platform/core/SceneModule.h"

namespace platform {

class Scene;
class Attribution;

// The SDK's instance for one API key. A handle: valid while its Attribution module lives.
class AttributionInstance {
public:
    bool isValid() const { return _sdk != nullptr; }
    // Connects the instance (again, after a resume). Refused, with an error line, when invalid.
    void Connect();

private:
    friend class Attribution;
    Attribution* _sdk = nullptr;
};

class Attribution final : public SceneModule {
public:
    explicit Attribution(Scene& scene);

    // Refused (error line, invalid instance) for an empty key.
    AttributionInstance GetInstance(const std::string& apiKey);

    // ---- test mode ----
    int getInstanceCount() const { return _getInstanceCount; }
    int connectCount() const { return _connectCount; }
    // The key of the last instance handed out, for tests that check which key arrived.
    const std::string& lastApiKey() const { return _apiKey; }

private:
    friend class AttributionInstance;
    void Connect();

    std::string _apiKey;
    int _getInstanceCount = 0;
    int _connectCount = 0;
};

}  // namespace platform
