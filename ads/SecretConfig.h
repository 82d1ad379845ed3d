#pragma once
// The game's ad settings. The SDK key (86 letters, digits, '-' or '_') and the attribution API
// key (32 upper-case letters or digits) are deployment settings read when the config is made
// (see DeploymentSettings); a value of the wrong shape is refused with an error line and left
// empty. The three ad unit ids are settings too and default to empty, so unless a deployment
// names them the game requests no ad of any kind.

#include <string>

#include "ads/DeploymentSettings.h"
#include "ads/config/SecretConfig.h"

class SecretConfig final : public AdManager::Config::SecretConfig {
public:
    SecretConfig();
    explicit SecretConfig(const AdManager::DeploymentSettings& settings);

    std::string adSdkKey() const override { return _adSdkKey; }
    std::string interstitialAdUnitId() const override { return _interstitialAdUnitId; }
    std::string rewardedAdUnitId() const override { return _rewardedAdUnitId; }
    std::string bannerAdUnitId() const override { return _bannerAdUnitId; }
    std::string attributionApiKey() const override { return _attributionApiKey; }

private:
    std::string _adSdkKey;
    std::string _attributionApiKey;
    std::string _interstitialAdUnitId;
    std::string _rewardedAdUnitId;
    std::string _bannerAdUnitId;
};
