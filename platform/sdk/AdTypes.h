#pragma once
// Value types of the ad-mediation stand-in: what its events carry, the kinds of full-screen ad,
// the calls it counts and the overlay a shown ad puts on the screen.

#include <string>

namespace platform {

enum class AdFormat { Interstitial, Rewarded };

// The events of a full-screen ad, each delivered with the ad unit id it concerns.
enum class AdEvent { Loaded, LoadFailed, DisplayFailed, Hidden };

enum class BannerPosition { BottomCenter, TopCenter };

// Delivered with the SDK-initialised event.
struct SdkConfiguration {
    bool isSuccessfullyInitialized = true;
    std::string countryCode = "JP";
};

// About the ad an event concerns (empty for events about a failed load).
struct AdInfo {
    std::string adUnitId;
    std::string networkName;
};

// Why a load or a display failed (code 0 for events that are not failures).
struct AdErrorInfo {
    int code = 0;
    std::string message;
};

// Every operation of the stand-in; each call adds one to its counter, whatever its outcome.
enum class AdCall {
    SetSdkKey,
    InitializeSdk,
    LoadInterstitial,
    IsInterstitialReady,
    ShowInterstitial,
    LoadRewardedAd,
    IsRewardedAdReady,
    ShowRewardedAd,
    CreateBanner,
    ShowBanner,
    HideBanner,
    ShowMediationDebugger,
    CloseOverlay,
};
inline constexpr int kAdCallCount = static_cast<int>(AdCall::CloseOverlay) + 1;

const char* ToString(AdCall call);
const char* ToString(AdFormat format);
const char* ToString(AdEvent event);

// One counted call. `adUnitId` is empty for calls without one; the SDK key is never kept here.
struct AdCallRecord {
    AdCall call = AdCall::SetSdkKey;
    std::string adUnitId;
    int frame = 0;
    float unscaledTime = 0;
};

// What the stand-in shows over the game: nothing, a full-screen ad or the mediation debugger.
struct AdOverlay {
    enum class Kind { None, Ad, MediationDebugger };
    Kind kind = Kind::None;
    AdFormat format = AdFormat::Interstitial;  // Kind::Ad only
    std::string adUnitId;                      // Kind::Ad only
    float openedAtUnscaledTime = 0;

    bool isOpen() const { return kind != Kind::None; }
};

// How the stand-in behaves, like an SDK in test mode. Times are unscaled seconds: an SDK keeps
// its own clock, and the game's time scale (a hit stop) does not slow it.
struct AdTestMode {
    float initializeDelaySeconds = 0.1f;
    float loadDelaySeconds = 0.5f;
    // An open ad overlay closes itself after this long, as if the user closed it; 0 or less
    // keeps it open until CloseOverlay.
    float overlayAutoCloseSeconds = 0;
};

}  // namespace platform
