#pragma once
// Fixture of the ad layer's tests: an engine whose ad settings come from environment variables
// the test sets (every ad setting is cleared first and no settings file is read), the stand-in
// SDKs, and a manager made on demand, since it reads its settings when it is created.
// Frames are 0.25 s long: the stand-in answers a start-up in one frame and a load in two.

#include <cstdlib>
#include <optional>
#include <string>

#include "ads/AdManager.h"
#include "ads/DeploymentSettings.h"
#include "platform/sdk/AdMediation.h"
#include "platform/sdk/Attribution.h"
#include "tests/support/EngineTest.h"

namespace adtest {

// Sets (or, with no value, removes) an environment variable and puts the old state back.
class ScopedEnv {
public:
    ScopedEnv(std::string name, std::optional<std::string> value) : _name(std::move(name)) {
        if (const char* old = std::getenv(_name.c_str()))
            _old = old;
        if (value)
            setenv(_name.c_str(), value->c_str(), 1);
        else
            unsetenv(_name.c_str());
    }
    ~ScopedEnv() {
        if (_old)
            setenv(_name.c_str(), _old->c_str(), 1);
        else
            unsetenv(_name.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string _name;
    std::optional<std::string> _old;
};

// Made-up values of the shapes the game's settings accept.
inline const std::string kSdkKey =
    "FAKEsdkKEY-0123456789_abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-0123456789_";
inline const std::string kAttributionKey = "ATTRIBUTIONKEY0123456789ABCDEFGH";

inline constexpr float kFrameSeconds = 0.25f;

class AdTest : public sgtest::EngineTest {
protected:
    void Set(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }
    // Both keys and all three ad unit ids set.
    void SetEverything() {
        Set(AdManager::kAdSdkKeySetting, kSdkKey);
        Set(AdManager::kAttributionApiKeySetting, kAttributionKey);
        Set(AdManager::kInterstitialAdUnitIdSetting, "inter-1");
        Set(AdManager::kRewardedAdUnitIdSetting, "reward-1");
        Set(AdManager::kBannerAdUnitIdSetting, "banner-1");
    }
    AdManager::AdManager& CreateManager() {
        return scene().CreateObject("Ads").AddComponent<AdManager::AdManager>();
    }
    void Frame() { engine.Step(kFrameSeconds); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    int Count(platform::AdCall call) const { return sdk.CallCount(call); }

    platform::AdMediation& sdk = *scene().GetModule<platform::AdMediation>();
    platform::Attribution& attribution = *scene().GetModule<platform::Attribution>();

private:
    ScopedEnv _noFile{AdManager::kSecretsFileSetting, std::string()};
    ScopedEnv _sdkKey{AdManager::kAdSdkKeySetting, std::nullopt};
    ScopedEnv _attributionKey{AdManager::kAttributionApiKeySetting, std::nullopt};
    ScopedEnv _interstitial{AdManager::kInterstitialAdUnitIdSetting, std::nullopt};
    ScopedEnv _rewarded{AdManager::kRewardedAdUnitIdSetting, std::nullopt};
    ScopedEnv _banner{AdManager::kBannerAdUnitIdSetting, std::nullopt};
};

}  // namespace adtest
