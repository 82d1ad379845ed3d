/*
 * Runs the ad cycle from SDK callbacks. Awake makes the configuration, registers the retry timers
 * and starts the mediation SDK; the initialized callback then registers the ad event handlers,
 * requests the first full-screen ads and puts up the banner. After that a hidden ad or a failed
 * display requests the next one at once, and a failed load does so after a delay. Loads, shows and
 * banner calls read their unit id through Setting and pass CanUse, which rests on _config and
 * _isAdSdkInit, both set in Awake.
 */
#include "ads/AdManager.h"

#include "ads/SecretConfig.h"
#include "platform/core/Scene.h"
#include "platform/sdk/AdMediation.h"
#include "platform/sdk/Attribution.h"

using platform::AdErrorInfo;
using platform::AdEvent;
using platform::AdFormat;
using platform::AdInfo;

namespace AdManager {

namespace {
// Without this pause a load that fails straight away would be repeated straight away.
constexpr float kReloadAfterFailureSeconds = 3;
}

// Defined here rather than in the header, where SecretConfig is only declared: unique_ptr needs
// the complete type to delete it.
AdManager::AdManager() = default;
AdManager::~AdManager() = default;

// Looked up afresh on each call and not cached, so a caller has to expect null, as when there is
// no scene.
platform::AdMediation* AdManager::Sdk() const {
    platform::Scene* scene = sceneObject().scene();
    return scene ? scene->GetModule<platform::AdMediation>() : nullptr;
}

platform::Attribution* AdManager::AttributionSdk() const {
    platform::Scene* scene = sceneObject().scene();
    return scene ? scene->GetModule<platform::Attribution>() : nullptr;
}

// Takes the accessor as a member pointer: Setting(&::SecretConfig::bannerAdUnitId) calls
// bannerAdUnitId() on _config. Without a _config the answer is an empty id, which CanUse refuses.
std::string AdManager::Setting(std::string (::SecretConfig::*value)() const) const {
    return _config ? ((*_config).*value)() : std::string();
}

void AdManager::Awake() {
    _config = std::make_unique<::SecretConfig>();
    // The retries go through the engine's named timer, so IsInvoking tells whether one is due.
    RegisterInvokable("LoadInterstitial", [this] { LoadInterstitial(); });
    // Both names must match the strings that the load-failure handlers pass to Invoke.
    RegisterInvokable("LoadRewardedAd", [this] { LoadRewardedAd(); });
    platform::AdMediation* sdk = Sdk();
    if (!sdk)
        return;
    // Added before InitializeSdk, so that the callback finds its listener however soon it comes.
    sdk->AddInitializedListener(*this, [this](const platform::SdkConfiguration& c) { OnSdkInitialized(c); });
    const std::string sdkKey = Setting(&::SecretConfig::adSdkKey);
    if (!sdkKey.empty()) {
        sdk->SetSdkKey(sdkKey);
        sdk->InitializeSdk();
        // Marks that start-up was requested, not that it has finished. With an empty key the flag
        // stays false and CanUse turns everything down.
        _isAdSdkInit = true;
    }
    // Outside the key check: attribution has a key of its own and connects even when the ad key is
    // empty.
    ConnectAttribution();
}

// One call drops the handlers registered with *this as their owner. Their lambdas hold a raw this,
// which would dangle if an event arrived later.
void AdManager::OnDestroy() {
    if (platform::AdMediation* sdk = Sdk())
        sdk->RemoveListeners(*this);
}

// Connects again on each return from a pause; entering the pause does nothing.
void AdManager::OnApplicationPause(bool paused) {
    if (!paused)
        ConnectAttribution();
}

void AdManager::ConnectAttribution() {
    const std::string apiKey = Setting(&::SecretConfig::attributionApiKey);
    platform::Attribution* attribution = AttributionSdk();
    if (apiKey.empty() || !attribution)
        return;
    attribution->GetInstance(apiKey).Connect();
}

void AdManager::OnSdkInitialized(const platform::SdkConfiguration&) {
    InitInterstitialAds();
    InitRewardedAds();
    InitBannerAds();
    // Comes after InitBannerAds, because the banner has to be created before it can be shown by
    // its id.
    ShowBanner();
}

bool AdManager::CanUse(const std::string& adUnitId) const {
    // Callers dereference Sdk() unchecked after a true answer, so the null test must stay part of
    // this guard.
    return _isAdSdkInit && !adUnitId.empty() && Sdk();
}

void AdManager::InitInterstitialAds() {
    platform::AdMediation* sdk = Sdk();
    if (!sdk)
        return;
    // Member handlers bound through lambdas: the SDK keeps them until OnDestroy removes them.
    sdk->AddListener(AdFormat::Interstitial, AdEvent::Loaded, *this,
                     [this](const std::string& id, const AdInfo& ad, const AdErrorInfo& error) {
                         OnInterstitialLoadedEvent(id, ad, error);
                     });
    sdk->AddListener(AdFormat::Interstitial, AdEvent::LoadFailed, *this,
                     [this](const std::string& id, const AdInfo& ad, const AdErrorInfo& error) {
                         OnInterstitialFailedEvent(id, ad, error);
                     });
    sdk->AddListener(AdFormat::Interstitial, AdEvent::DisplayFailed, *this,
                     [this](const std::string& id, const AdInfo& ad, const AdErrorInfo& error) {
                         OnInterstitialFailedToDisplayEvent(id, ad, error);
                     });
    sdk->AddListener(AdFormat::Interstitial, AdEvent::Hidden, *this,
                     [this](const std::string& id, const AdInfo& ad, const AdErrorInfo& error) {
                         OnInterstitialDismissedEvent(id, ad, error);
                     });
    // Requested last, so that the handlers are in place for its outcome.
    LoadInterstitial();
}

void AdManager::InitRewardedAds() {
    platform::AdMediation* sdk = Sdk();
    if (!sdk)
        return;
    sdk->AddListener(AdFormat::Rewarded, AdEvent::Loaded, *this,
                     [this](const std::string& id, const AdInfo& ad, const AdErrorInfo& error) {
                         OnRewardedAdLoadedEvent(id, ad, error);
                     });
    sdk->AddListener(AdFormat::Rewarded, AdEvent::Hidden, *this,
                     [this](const std::string& id, const AdInfo& ad, const AdErrorInfo& error) {
                         OnRewardedAdDismissedEvent(id, ad, error);
                     });
    sdk->AddListener(AdFormat::Rewarded, AdEvent::LoadFailed, *this,
                     [this](const std::string& id, const AdInfo& ad, const AdErrorInfo& error) {
                         OnRewardedAdFailedEvent(id, ad, error);
                     });
    sdk->AddListener(AdFormat::Rewarded, AdEvent::DisplayFailed, *this,
                     [this](const std::string& id, const AdInfo& ad, const AdErrorInfo& error) {
                         OnRewardedAdFailedToDisplayEvent(id, ad, error);
                     });
    LoadRewardedAd();
}

void AdManager::InitBannerAds() {
    const std::string id = Setting(&::SecretConfig::bannerAdUnitId);
    if (CanUse(id))
        Sdk()->CreateBanner(id, platform::BannerPosition::BottomCenter);
}

void AdManager::LoadInterstitial() {
    const std::string id = Setting(&::SecretConfig::interstitialAdUnitId);
    if (CanUse(id))
        Sdk()->LoadAd(AdFormat::Interstitial, id);
}

void AdManager::LoadRewardedAd() {
    const std::string id = Setting(&::SecretConfig::rewardedAdUnitId);
    if (CanUse(id))
        Sdk()->LoadAd(AdFormat::Rewarded, id);
}

// True means that ShowAd was called; a display failure arrives later as an event. A false answer
// starts no load, since refilling is left to the event handlers.
bool AdManager::TryShowInterstitial() {
    const std::string id = Setting(&::SecretConfig::interstitialAdUnitId);
    if (!CanUse(id) || !Sdk()->IsAdReady(AdFormat::Interstitial, id))
        return false;
    Sdk()->ShowAd(AdFormat::Interstitial, id);
    return true;
}

bool AdManager::TryShowRewardedAd() {
    const std::string id = Setting(&::SecretConfig::rewardedAdUnitId);
    if (!CanUse(id) || !Sdk()->IsAdReady(AdFormat::Rewarded, id))
        return false;
    Sdk()->ShowAd(AdFormat::Rewarded, id);
    return true;
}

void AdManager::ShowBanner() {
    const std::string id = Setting(&::SecretConfig::bannerAdUnitId);
    if (CanUse(id))
        Sdk()->ShowBanner(id);
}

void AdManager::HideBanner() {
    const std::string id = Setting(&::SecretConfig::bannerAdUnitId);
    if (CanUse(id))
        Sdk()->HideBanner(id);
}

void AdManager::ShowMediationDebugger() {
    if (platform::AdMediation* sdk = Sdk())
        sdk->ShowMediationDebugger();
}

// Nothing to record: TryShowInterstitial asks the SDK itself through IsAdReady.
void AdManager::OnInterstitialLoadedEvent(const std::string&, const AdInfo&, const AdErrorInfo&) {}

void AdManager::OnInterstitialFailedEvent(const std::string&, const AdInfo&, const AdErrorInfo&) {
    // Each failure schedules one more try, with no limit on their number and no growing delay.
    Invoke("LoadInterstitial", kReloadAfterFailureSeconds);
}

void AdManager::OnInterstitialFailedToDisplayEvent(const std::string&, const AdInfo&, const AdErrorInfo&) {
    // No delay here, as it was the display and not the load that failed; should this load fail
    // too, the timer takes over.
    LoadInterstitial();
}

void AdManager::OnInterstitialDismissedEvent(const std::string&, const AdInfo&, const AdErrorInfo&) {
    LoadInterstitial();
}

void AdManager::OnRewardedAdLoadedEvent(const std::string&, const AdInfo&, const AdErrorInfo&) {}

void AdManager::OnRewardedAdDismissedEvent(const std::string&, const AdInfo&, const AdErrorInfo&) {
    LoadRewardedAd();
}

void AdManager::OnRewardedAdFailedEvent(const std::string&, const AdInfo&, const AdErrorInfo&) {
    // A timer name of its own keeps this retry apart from the interstitial's.
    Invoke("LoadRewardedAd", kReloadAfterFailureSeconds);
}

void AdManager::OnRewardedAdFailedToDisplayEvent(const std::string&, const AdInfo&, const AdErrorInfo&) {
    LoadRewardedAd();
}

}  // namespace AdManager
