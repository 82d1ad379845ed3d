/*
 * Simulates interstitial and rewarded ads, banners and a debugger overlay without contacting any
 * ad service. A load moves an ad's state from None to Loading, and the delivery of its answer
 * moves it on to Ready or back to None; showing takes it to Showing and closing back to None.
 * Calls change state and queue timed events, then RoutinePhase, run by the engine, picks out the
 * due ones and passes them to Deliver, which calls the subscribed handlers. One overlay slot is
 * shared by both ad formats and the debugger, so only one can be open at a time.
 */
#include "platform/sdk/AdMediation.h"

#include "platform/core/Log.h"
#include "platform/core/ModuleCatalog.h"
#include "platform/core/Time.h"

// Events wait in a queue that only the frame empties; calling handlers straight from Load or
// Show was rejected, since a real SDK never answers inside the call and game code written
// against that would re-enter itself here. Outcomes are decided when a load or show is asked
// for (from the failure plan), so a run is the same every time.

namespace platform {

namespace {
// After the routines, before the engine's delayed invocations.
const bool kRegistered = ModuleCatalog::Register<AdMediation>("AdMediation", ModuleOrder::Routines + 5);

const char* Noun(AdFormat format) {
    return format == AdFormat::Interstitial ? "interstitial" : "rewarded ad";
}
}  // namespace

const char* ToString(AdCall call) {
    switch (call) {
        case AdCall::SetSdkKey:
            return "SetSdkKey";
        case AdCall::InitializeSdk:
            return "InitializeSdk";
        case AdCall::LoadInterstitial:
            return "LoadInterstitial";
        case AdCall::IsInterstitialReady:
            return "IsInterstitialReady";
        case AdCall::ShowInterstitial:
            return "ShowInterstitial";
        case AdCall::LoadRewardedAd:
            return "LoadRewardedAd";
        case AdCall::IsRewardedAdReady:
            return "IsRewardedAdReady";
        case AdCall::ShowRewardedAd:
            return "ShowRewardedAd";
        case AdCall::CreateBanner:
            return "CreateBanner";
        case AdCall::ShowBanner:
            return "ShowBanner";
        case AdCall::HideBanner:
            return "HideBanner";
        case AdCall::ShowMediationDebugger:
            return "ShowMediationDebugger";
        case AdCall::CloseOverlay:
            return "CloseOverlay";
    }
    // Reached only by a value outside the enumerators, since each listed case returns.
    return "?";
}

const char* ToString(AdFormat format) {
    return format == AdFormat::Interstitial ? "Interstitial" : "Rewarded";
}

const char* ToString(AdEvent event) {
    switch (event) {
        case AdEvent::Loaded:
            return "loaded";
        case AdEvent::LoadFailed:
            return "load failed";
        case AdEvent::DisplayFailed:
            return "display failed";
        case AdEvent::Hidden:
            return "hidden";
    }
    return "?";
}

AdMediation::AdMediation(Scene&) {
    (void)kRegistered;
}

// Refused and ignored calls come through here as well, so the counts tell how often game code
// asked, not how often it succeeded. The enum value is the index into _counts. A repeated load
// logs, for example, "[AdSdk] LoadInterstitial 'x': already loading, ignored".
void AdMediation::Record(AdCall call, const std::string& adUnitId, const std::string& note) {
    _counts[static_cast<int>(call)] += 1;
    _calls.push_back({call, adUnitId, Time::frameCount(), Time::unscaledTime()});
    std::string line = Str("[AdSdk] ", ToString(call));
    if (!adUnitId.empty())
        line += Str(" '", adUnitId, "'");
    if (!note.empty())
        line += Str(": ", note);
    Log::Info(line);
}

// Scans the whole call history for an exact id match, so the cost grows with the run. An empty id
// finds only the calls recorded without one.
int AdMediation::CallCount(AdCall call, const std::string& adUnitId) const {
    int n = 0;
    for (const auto& record : _calls)
        n += record.call == call && record.adUnitId == adUnitId ? 1 : 0;
    return n;
}

void AdMediation::SetSdkKey(const std::string& key) {
    // Only the length is told: the key is a deployment secret.
    Record(AdCall::SetSdkKey, "", Str("a key of ", key.size(), " characters"));
    _sdkKey = key;
    _hasKey = !key.empty();
}

void AdMediation::InitializeSdk() {
    if (!_hasKey) {
        Record(AdCall::InitializeSdk, "", "refused");
        Log::Error("[AdSdk] InitializeSdk failed: no SDK key was set");
        return;
    }
    // Tests the request and not _initialized, which turns true only at delivery; a second call
    // during the delay would otherwise queue a second initialised event.
    if (_initializeRequested) {
        Record(AdCall::InitializeSdk, "", "already started, ignored");
        return;
    }
    Record(AdCall::InitializeSdk, "", "");
    _initializeRequested = true;
    Pending event;
    event.initialized = true;
    event.due = Time::unscaledTime() + _testMode.initializeDelaySeconds;
    Queue(std::move(event));
}

// The owner is held twice: the Ref is tested before each delivery, while the raw address serves
// only for comparison in RemoveListeners and is not dereferenced.
void AdMediation::AddInitializedListener(Object& owner, InitializedHandler handler) {
    _initListeners.push_back({Ref<Object>(&owner), &owner, std::move(handler)});
}

void AdMediation::AddListener(AdFormat format, AdEvent event, Object& owner, AdHandler handler) {
    _listeners.push_back({Ref<Object>(&owner), &owner, format, event, std::move(handler)});
}

// Entries are emptied, not erased, because a handler may call this while Deliver is walking the
// same vectors by index. Erasing would shift later listeners or leave the loop's fixed count too
// large.
void AdMediation::RemoveListeners(const Object& owner) {
    for (auto& l : _listeners)
        if (l.key == &owner)
            l.handler = nullptr;
    for (auto& l : _initListeners)
        if (l.key == &owner)
            l.handler = nullptr;
}

// An unknown pair is inserted with the state None. The format is part of the key, so one id can
// have separate states as interstitial and rewarded ad. References into a std::map survive later
// inserts, so callers may hold on to the result.
AdMediation::AdState& AdMediation::StateOf(AdFormat format, const std::string& adUnitId) {
    return _ads[{format, adUnitId}];
}

// Answers whether this attempt must fail and spends one planned failure. A plan of 2 gives true,
// true, then false; a negative plan is left as it is and so keeps failing.
bool AdMediation::TakeFailure(int& plan) {
    if (plan < 0)
        return true;
    if (plan == 0)
        return false;
    --plan;
    return true;
}

// Replaces what is left of the earlier plan instead of adding to it; each format has its own
// count.
void AdMediation::FailNextLoads(AdFormat format, int count) {
    _loadFailures[static_cast<int>(format)] = count;
}

void AdMediation::FailNextDisplays(AdFormat format, int count) {
    _displayFailures[static_cast<int>(format)] = count;
}

void AdMediation::LoadAd(AdFormat format, const std::string& adUnitId) {
    const AdCall call = format == AdFormat::Interstitial ? AdCall::LoadInterstitial : AdCall::LoadRewardedAd;
    if (adUnitId.empty()) {
        Record(call, "", "refused");
        Log::Error(Str("[AdSdk] ", ToString(call), " failed: the ad unit id is empty"));
        return;
    }
    AdState& state = StateOf(format, adUnitId);
    if (state != AdState::None) {
        Record(call, adUnitId,
               state == AdState::Loading
                   ? "already loading, ignored"
                   : (state == AdState::Ready ? "already loaded, ignored" : "showing, ignored"));
        return;
    }
    Record(call, adUnitId, "");
    // Set even when the load is bound to fail, so repeated loads are ignored until the answer is
    // delivered and Deliver puts the state back to None.
    state = AdState::Loading;
    // Checked before TakeFailure, so a load made too early does not use up a planned failure.
    if (!_initialized) {
        QueueAdEvent(format, AdEvent::LoadFailed, adUnitId, _testMode.loadDelaySeconds,
                     {-1, "the SDK is not initialised"});
        return;
    }
    if (TakeFailure(_loadFailures[static_cast<int>(format)])) {
        QueueAdEvent(format, AdEvent::LoadFailed, adUnitId, _testMode.loadDelaySeconds,
                     {204, "no fill (test mode)"});
        return;
    }
    QueueAdEvent(format, AdEvent::Loaded, adUnitId, _testMode.loadDelaySeconds);
}

bool AdMediation::IsAdReady(AdFormat format, const std::string& adUnitId) {
    const AdCall call =
        format == AdFormat::Interstitial ? AdCall::IsInterstitialReady : AdCall::IsRewardedAdReady;
    // The empty id is ruled out first, which keeps StateOf from adding an entry for it.
    const bool ready = !adUnitId.empty() && StateOf(format, adUnitId) == AdState::Ready;
    Record(call, adUnitId, ready ? "ready" : "not ready");
    return ready;
}

void AdMediation::ShowAd(AdFormat format, const std::string& adUnitId) {
    const AdCall call = format == AdFormat::Interstitial ? AdCall::ShowInterstitial : AdCall::ShowRewardedAd;
    AdState& state = StateOf(format, adUnitId);
    const char* why = nullptr;
    // The order matters: TakeFailure has a side effect and runs last, so a planned failure is
    // spent only on a display that would otherwise have opened.
    if (state != AdState::Ready)
        why = "no ad is loaded";
    else if (_overlay.isOpen())
        why = "another overlay is open";
    else if (TakeFailure(_displayFailures[static_cast<int>(format)]))
        why = "display failure (test mode)";
    if (why) {
        Record(call, adUnitId, Str("failed, ", why));
        // Only a loaded ad is used up. If the ad is still Loading, the state stays and its load
        // answer arrives later as usual; an ad already Showing keeps its overlay.
        if (state == AdState::Ready)
            state = AdState::None;
        // No delay, yet the event still goes through the queue, so the handler does not run inside
        // ShowAd.
        QueueAdEvent(format, AdEvent::DisplayFailed, adUnitId, 0, {-23, why});
        return;
    }
    Record(call, adUnitId, "");
    state = AdState::Showing;
    _overlay = AdOverlay{AdOverlay::Kind::Ad, format, adUnitId, Time::unscaledTime()};
}

void AdMediation::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    Record(AdCall::CreateBanner, adUnitId,
           position == BannerPosition::BottomCenter ? "bottom centre" : "top centre");
    if (adUnitId.empty()) {
        Log::Error("[AdSdk] CreateBanner failed: the ad unit id is empty");
        return;
    }
    // Creating a banner again under the same id replaces the old one, which also hides it until
    // the next ShowBanner.
    _banners[adUnitId] = Banner{position, false};
}

void AdMediation::ShowBanner(const std::string& adUnitId) {
    auto it = _banners.find(adUnitId);
    Record(AdCall::ShowBanner, adUnitId, it == _banners.end() ? "no banner was created for it" : "");
    if (it != _banners.end())
        it->second.visible = true;
}

void AdMediation::HideBanner(const std::string& adUnitId) {
    auto it = _banners.find(adUnitId);
    Record(AdCall::HideBanner, adUnitId, it == _banners.end() ? "no banner was created for it" : "");
    if (it != _banners.end())
        it->second.visible = false;
}

bool AdMediation::IsBannerVisible(const std::string& adUnitId) const {
    auto it = _banners.find(adUnitId);
    return it != _banners.end() && it->second.visible;
}

void AdMediation::ShowMediationDebugger() {
    // Unlike a refused ShowAd, this queues no event; the caller learns of it only from the log and
    // the call record.
    if (_overlay.isOpen()) {
        Record(AdCall::ShowMediationDebugger, "", "another overlay is open, ignored");
        return;
    }
    Record(AdCall::ShowMediationDebugger, "", "");
    // The format is a filler here: CloseOverlay reads it only for ads. The automatic close also
    // applies to ads alone, so the debugger stays up until CloseOverlay is called.
    _overlay =
        AdOverlay{AdOverlay::Kind::MediationDebugger, AdFormat::Interstitial, "", Time::unscaledTime()};
}

bool AdMediation::CloseOverlay() {
    // A copy, because _overlay is reset below before the id and format are used.
    const AdOverlay closed = _overlay;
    Record(AdCall::CloseOverlay, closed.adUnitId, closed.isOpen() ? "" : "nothing is open");
    if (!closed.isOpen())
        return false;
    _overlay = AdOverlay{};
    if (closed.kind == AdOverlay::Kind::Ad) {
        // The ad is free at once, not when Hidden is delivered, so a new load may start before the
        // handlers hear of the close.
        StateOf(closed.format, closed.adUnitId) = AdState::None;
        QueueAdEvent(closed.format, AdEvent::Hidden, closed.adUnitId, 0);
    }
    return true;
}

void AdMediation::Queue(Pending event) {
    _pending.push_back(std::move(event));
}

void AdMediation::QueueAdEvent(AdFormat format, AdEvent event, const std::string& adUnitId,
                               float delaySeconds, AdErrorInfo error) {
    Pending p;
    p.format = format;
    p.event = event;
    p.adUnitId = adUnitId;
    p.error = std::move(error);
    p.due = Time::unscaledTime() + delaySeconds;
    Queue(std::move(p));
}

// The automatic close comes before the queue is examined, so that the Hidden event it queues can
// be considered in this same pass. An auto-close time of zero or less turns it off. The tolerance
// lets an event whose due time lies a hair past now go out without waiting another frame.
void AdMediation::RoutinePhase() {
    const float now = Time::unscaledTime();
    if (_overlay.kind == AdOverlay::Kind::Ad && _testMode.overlayAutoCloseSeconds > 0 &&
        now + kTimeToleranceSeconds >= _overlay.openedAtUnscaledTime + _testMode.overlayAutoCloseSeconds)
        CloseOverlay();
    if (_pending.empty())
        return;
    // Due events move out first, in the order they were caused; handlers may load or show
    // again, and what they queue lands in _pending and waits for a later frame.
    _delivering.clear();
    // Compacts in place and keeps the order. With A and C due and B and D not, A and C move to
    // _delivering, B moves to slot 0, D to slot 1, and kept ends at 2. The index comparison avoids
    // moving an element onto itself.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _pending.size(); ++i) {
        if (_pending[i].due <= now + kTimeToleranceSeconds)
            _delivering.push_back(std::move(_pending[i]));
        else if (kept++ != i)
            _pending[kept - 1] = std::move(_pending[i]);
    }
    _pending.resize(kept);
    for (const Pending& event : _delivering)
        Deliver(event);
    _delivering.clear();
}

// Ad state is updated before the handlers run, so a Loaded handler can show the ad straight away
// and a LoadFailed handler can load again.
void AdMediation::Deliver(const Pending& event) {
    if (event.initialized) {
        _initialized = true;
        Log::Info("[AdSdk] SDK initialised");
        const SdkConfiguration configuration;
        // Indexed with the size read once: a handler may subscribe more.
        const std::size_t n = _initListeners.size();
        for (std::size_t i = 0; i < n; ++i) {
            // Copied out because the handler may add a listener, and the vector's reallocation
            // would destroy the function while it runs. Handler and owner are tested just before
            // each call, so a listener removed by an earlier handler of this event is skipped.
            InitializedHandler handler = _initListeners[i].handler;
            if (handler && _initListeners[i].owner)
                handler(configuration);
        }
        return;
    }
    // Hidden and DisplayFailed leave the state alone: CloseOverlay and ShowAd already settled it,
    // and a load begun since then must not be wiped.
    AdState& state = StateOf(event.format, event.adUnitId);
    if (event.event == AdEvent::Loaded)
        state = AdState::Ready;
    else if (event.event == AdEvent::LoadFailed)
        state = AdState::None;
    Log::Info(Str("[AdSdk] ", Noun(event.format), " '", event.adUnitId, "' ", ToString(event.event),
                  event.error.message.empty() ? "" : ": ", event.error.message));
    // Stays empty for a failed load, as there is no ad to describe; a failed display still carries
    // the record.
    AdInfo ad;
    if (event.event != AdEvent::LoadFailed)
        ad = AdInfo{event.adUnitId, "TestNetwork"};
    // Fixed before the loop, so a listener added by a handler first hears the next event. The
    // handler is copied for the same reason as above.
    const std::size_t n = _listeners.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (_listeners[i].format != event.format || _listeners[i].event != event.event)
            continue;
        AdHandler handler = _listeners[i].handler;
        if (handler && _listeners[i].owner)
            handler(event.adUnitId, ad, event.error);
    }
}

}  // namespace platform
