#pragma once
// In-process stand-in for an ad-mediation SDK, behaving like the real one in test mode: no
// network, loads answer after a short delay, failures are set by the caller, and a shown ad is an
// overlay that stays until the user closes it (CloseOverlay) or, when the test mode says so,
// closes itself after a while. Every call is logged and counted.
//
// Events are delivered only from the engine's frame, in this module's slot of the routine phase
// (after the routines, before delayed invocations), so handlers run on the main thread and may
// start engine timers. An event caused during the frame's delivery waits for the next frame.
// One instance per engine: Engine::CurrentModule<AdMediation>().

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneModule.h"
#include "platform/sdk/AdTypes.h"

namespace platform {

class Scene;

class AdMediation final : public SceneModule {
public:
    using InitializedHandler = std::function<void(const SdkConfiguration& configuration)>;
    // Every ad event hands over the ad unit id, the ad's record and the error record (the latter
    // empty for events that are not failures).
    using AdHandler =
        std::function<void(const std::string& adUnitId, const AdInfo& ad, const AdErrorInfo& error)>;

    explicit AdMediation(Scene& scene);

    // The key is kept for InitializeSdk and never written to the log.
    void SetSdkKey(const std::string& key);
    // Answers with the SDK-initialised event after testMode().initializeDelaySeconds. Refused
    // (error line) without a key; a second call is a logged no-op, as the SDK starts once.
    void InitializeSdk();
    bool isInitialized() const { return _initialized; }

    // Handlers stay subscribed until RemoveListeners(owner) or until `owner` is destroyed.
    void AddInitializedListener(Object& owner, InitializedHandler handler);
    void AddListener(AdFormat format, AdEvent event, Object& owner, AdHandler handler);
    void RemoveListeners(const Object& owner);

    // Starts a load that answers Loaded or LoadFailed after testMode().loadDelaySeconds. Ignored
    // (logged) while an ad of that id is loading, loaded or showing.
    void LoadAd(AdFormat format, const std::string& adUnitId);
    bool IsAdReady(AdFormat format, const std::string& adUnitId);
    // Opens the ad's overlay. Not ready, another overlay open or a planned display failure:
    // DisplayFailed instead, and the ad (if any) is used up.
    void ShowAd(AdFormat format, const std::string& adUnitId);

    void CreateBanner(const std::string& adUnitId, BannerPosition position);
    void ShowBanner(const std::string& adUnitId);
    void HideBanner(const std::string& adUnitId);
    bool IsBannerVisible(const std::string& adUnitId) const;

    // Opens the mediation debugger's overlay unless another overlay is open.
    void ShowMediationDebugger();

    const AdOverlay& overlay() const { return _overlay; }
    // The user closes the overlay. Closing an ad delivers its Hidden event in the next delivery.
    // False when nothing was open.
    bool CloseOverlay();

    // ---- test mode ----
    AdTestMode& testMode() { return _testMode; }
    // The next `count` loads (or displays) of `format` fail; a negative count makes every one fail.
    void FailNextLoads(AdFormat format, int count);
    void FailNextDisplays(AdFormat format, int count);
    int CallCount(AdCall call) const { return _counts[static_cast<int>(call)]; }
    int CallCount(AdCall call, const std::string& adUnitId) const;
    // Every call so far, in order.
    const std::vector<AdCallRecord>& calls() const { return _calls; }

    void RoutinePhase() override;

private:
    enum class AdState { None, Loading, Ready, Showing };
    struct Pending {
        bool initialized = false;  // the SDK-initialised event; otherwise an ad event
        AdFormat format = AdFormat::Interstitial;
        AdEvent event = AdEvent::Loaded;
        std::string adUnitId;
        AdErrorInfo error;
        float due = 0;
    };
    struct Listener {
        Ref<Object> owner;
        const Object* key = nullptr;
        AdFormat format = AdFormat::Interstitial;
        AdEvent event = AdEvent::Loaded;
        AdHandler handler;
    };
    struct InitListener {
        Ref<Object> owner;
        const Object* key = nullptr;
        InitializedHandler handler;
    };
    struct Banner {
        BannerPosition position = BannerPosition::BottomCenter;
        bool visible = false;
    };

    void Record(AdCall call, const std::string& adUnitId, const std::string& note);
    AdState& StateOf(AdFormat format, const std::string& adUnitId);
    static bool TakeFailure(int& plan);
    void Queue(Pending event);
    void QueueAdEvent(AdFormat format, AdEvent event, const std::string& adUnitId, float delaySeconds,
                      AdErrorInfo error = {});
    void Deliver(const Pending& event);

    AdTestMode _testMode;
    bool _hasKey = false;
    std::string _sdkKey;
    bool _initialized = false;
    bool _initializeRequested = false;
    std::map<std::pair<AdFormat, std::string>, AdState> _ads;
    std::map<std::string, Banner> _banners;
    AdOverlay _overlay;
    int _loadFailures[2] = {0, 0};
    int _displayFailures[2] = {0, 0};
    std::vector<Pending> _pending;
    std::vector<Pending> _delivering;
    std::vector<Listener> _listeners;
    std::vector<InitListener> _initListeners;
    int _counts[kAdCallCount] = {};
    std::vector<AdCallRecord> _calls;
};

}  // namespace platform
