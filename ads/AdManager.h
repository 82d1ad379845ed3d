#pragma once
// Starts the ad-mediation and attribution SDKs when it is created, keeps one interstitial and one
// rewarded ad loaded, shows the banner at the bottom centre, and shows a full-screen ad only when
// one is ready. Showing is fire-and-forget: nothing waits for an ad and no reward is granted.
// Every operation is a silent no-op while the SDK key or that kind's ad unit id is empty.

#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/sdk/AdTypes.h"

class SecretConfig;

namespace platform {
class AdMediation;
class Attribution;
}  // namespace platform

namespace AdManager {

class AdManager final : public platform::Behaviour {
public:
    AdManager();
    ~AdManager() override;

    // True when the interstitial was shown.
    bool TryShowInterstitial();
    // True when the rewarded ad was shown.
    bool TryShowRewardedAd();
    void ShowBanner();
    // Opens the SDK's mediation debugger whatever the settings.
    void ShowMediationDebugger();
    // Belongs to the start-up sequence; not meant for other callers.
    void InitRewardedAds();

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void OnSdkInitialized(const platform::SdkConfiguration& configuration);
    void InitInterstitialAds();
    void LoadInterstitial();
    void InitBannerAds();
    void HideBanner();
    void LoadRewardedAd();
    void ConnectAttribution();

    void OnInterstitialLoadedEvent(const std::string& adUnitId, const platform::AdInfo& ad,
                                   const platform::AdErrorInfo& error);
    void OnInterstitialFailedEvent(const std::string& adUnitId, const platform::AdInfo& ad,
                                   const platform::AdErrorInfo& error);
    void OnInterstitialFailedToDisplayEvent(const std::string& adUnitId, const platform::AdInfo& ad,
                                            const platform::AdErrorInfo& error);
    void OnInterstitialDismissedEvent(const std::string& adUnitId, const platform::AdInfo& ad,
                                      const platform::AdErrorInfo& error);
    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const platform::AdInfo& ad,
                                 const platform::AdErrorInfo& error);
    void OnRewardedAdDismissedEvent(const std::string& adUnitId, const platform::AdInfo& ad,
                                    const platform::AdErrorInfo& error);
    void OnRewardedAdFailedEvent(const std::string& adUnitId, const platform::AdInfo& ad,
                                 const platform::AdErrorInfo& error);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const platform::AdInfo& ad,
                                          const platform::AdErrorInfo& error);

    // The guard shared by every load, show, create and hide of a kind.
    bool CanUse(const std::string& adUnitId) const;
    // A value of _config; empty before Awake.
    std::string Setting(std::string (::SecretConfig::*value)() const) const;
    platform::AdMediation* Sdk() const;
    platform::Attribution* AttributionSdk() const;

    std::unique_ptr<::SecretConfig> _config;
    bool _isAdSdkInit = false;
};

}  // namespace AdManager
