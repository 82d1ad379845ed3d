#pragma once
// The ad layer's settings, as a type a deployment derives from: every value is empty here, and
// an empty value switches off what depends on it (no key: no SDK; no ad unit id: no ad of that
// kind).

#include <string>

namespace AdManager::Config {

class SecretConfig {
public:
    virtual ~SecretConfig() = default;

    virtual std::string adSdkKey() const { return {}; }
    virtual std::string interstitialAdUnitId() const { return {}; }
    virtual std::string rewardedAdUnitId() const { return {}; }
    virtual std::string bannerAdUnitId() const { return {}; }
    virtual std::string attributionApiKey() const { return {}; }
};

}  // namespace AdManager::Config
