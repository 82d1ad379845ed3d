/*
 * Runs the ad manager against the mediation and attribution SDKs and checks the calls it makes on
 * them, frame by frame. The settings must be in the environment before the manager is created.
 * After that the SDK's start-up answer takes one frame and a load two more, so three frames bring
 * the first ads. From then on the tests follow one cycle: an ad that closes, fails to display or
 * fails to load leads to a new load. Pausing, resuming and destroying the manager are checked at
 * the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/Time.h"
#include "tests/ads/AdFixture.h"

using namespace platform;
using adtest::AdTest;

namespace {

class AdManagerTest : public AdTest {};

// Which settings are given decides which SDK calls start-up makes: an empty value switches off
// what depends on it. Counts after start-up and four frames (loads have answered by then).
TEST_F(AdManagerTest, StartUpCallsTheSdksForExactlyTheSettingsGiven) {
    struct Row {
        const char* name;
        bool sdkKey, attributionKey, interstitial, rewarded, banner;
        int setKey, init, getInstance, connect, loadInterstitial, loadRewarded, createBanner, showBanner;
    };
    const Row rows[] = {
        {"everything", true, true, true, true, true, 1, 1, 1, 1, 1, 1, 1, 1},
        {"the game's defaults: keys, no ad unit ids", true, true, false, false, false, 1, 1, 1, 1, 0, 0, 0,
         0},
        {"no SDK key", false, true, true, true, true, 0, 0, 1, 1, 0, 0, 0, 0},
        {"no attribution key", true, false, true, true, true, 1, 1, 0, 0, 1, 1, 1, 1},
        {"only the interstitial id", true, true, true, false, false, 1, 1, 1, 1, 1, 0, 0, 0},
        {"only the rewarded id", true, true, false, true, false, 1, 1, 1, 1, 0, 1, 0, 0},
        {"only the banner id", true, true, false, false, true, 1, 1, 1, 1, 0, 0, 1, 1},
        {"nothing", false, false, false, false, false, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // These guards live for one row and put the old values back at its end, so no setting
        // leaks into the next row. They must stand before the manager is created below.
        adtest::ScopedEnv noFile(AdManager::kSecretsFileSetting, std::string());
        adtest::ScopedEnv key(AdManager::kAdSdkKeySetting,
                              row.sdkKey ? std::optional<std::string>(adtest::kSdkKey) : std::nullopt);
        adtest::ScopedEnv apiKey(
            AdManager::kAttributionApiKeySetting,
            row.attributionKey ? std::optional<std::string>(adtest::kAttributionKey) : std::nullopt);
        adtest::ScopedEnv inter(AdManager::kInterstitialAdUnitIdSetting,
                                row.interstitial ? std::optional<std::string>("inter-1") : std::nullopt);
        adtest::ScopedEnv reward(AdManager::kRewardedAdUnitIdSetting,
                                 row.rewarded ? std::optional<std::string>("reward-1") : std::nullopt);
        adtest::ScopedEnv banner(AdManager::kBannerAdUnitIdSetting,
                                 row.banner ? std::optional<std::string>("banner-1") : std::nullopt);
        sgtest::LogCapture rowLog;
        // A fresh engine per row starts its call counters at zero, so the numbers in the table are
        // totals and not differences.
        Engine rowEngine;
        AdMediation& rowSdk = *rowEngine.scene().GetModule<AdMediation>();
        Attribution& rowAttribution = *rowEngine.scene().GetModule<Attribution>();
        auto& manager = rowEngine.scene().CreateObject("Ads").AddComponent<AdManager::AdManager>();
        // Checked before any frame has run: the key and the start request must go out while the
        // manager is being created.
        EXPECT_EQ(rowSdk.CallCount(AdCall::SetSdkKey), row.setKey);
        EXPECT_EQ(rowSdk.CallCount(AdCall::InitializeSdk), row.init) << "at once, not on the SDK's answer";
        EXPECT_EQ(rowAttribution.getInstanceCount(), row.getInstance);
        EXPECT_EQ(rowAttribution.connectCount(), row.connect);
        rowEngine.RunFrames(4, adtest::kFrameSeconds);
        EXPECT_EQ(rowSdk.CallCount(AdCall::LoadInterstitial, "inter-1"), row.loadInterstitial);
        EXPECT_EQ(rowSdk.CallCount(AdCall::LoadRewardedAd, "reward-1"), row.loadRewarded);
        EXPECT_EQ(rowSdk.CallCount(AdCall::CreateBanner, "banner-1"), row.createBanner);
        EXPECT_EQ(rowSdk.CallCount(AdCall::ShowBanner, "banner-1"), row.showBanner);
        EXPECT_EQ(rowSdk.IsBannerVisible("banner-1"), row.showBanner == 1);
        // The sum catches calls the table has no column for. With everything set it is 6: key,
        // start, two loads, banner creation and banner show. It has to be taken before the show
        // attempts below, which add readiness queries to the list.
        EXPECT_EQ(rowSdk.calls().size(),
                  static_cast<std::size_t>(row.setKey + row.init + row.loadInterstitial + row.loadRewarded +
                                           row.createBanner + row.showBanner))
            << "no other call";
        // Loaded ads can be shown; an empty id or no SDK shows nothing and asks the SDK nothing.
        const int asked =
            rowSdk.CallCount(AdCall::IsInterstitialReady) + rowSdk.CallCount(AdCall::IsRewardedAdReady);
        EXPECT_EQ(manager.TryShowInterstitial(), row.loadInterstitial == 1);
        // Two overlays cannot be open together, so the interstitial is closed before the rewarded
        // ad is tried.
        rowSdk.CloseOverlay();
        EXPECT_EQ(manager.TryShowRewardedAd(), row.loadRewarded == 1);
        // One readiness query per configured kind is expected, and none for a kind whose id or SDK
        // key is absent.
        EXPECT_EQ(rowSdk.CallCount(AdCall::IsInterstitialReady) +
                      rowSdk.CallCount(AdCall::IsRewardedAdReady) - asked,
                  row.loadInterstitial + row.loadRewarded);
        manager.ShowBanner();
        // Start-up showed the banner once and this call shows it again, so the total is 2 with a
        // banner and 0 without one.
        EXPECT_EQ(rowSdk.CallCount(AdCall::ShowBanner), row.showBanner * 2);
        EXPECT_EQ(rowLog.CountErrors(), 0) << rowLog.Dump();
    }
}

TEST_F(AdManagerTest, AttributionGetsTheConfiguredKey) {
    Set(AdManager::kAttributionApiKeySetting, adtest::kAttributionKey);
    CreateManager();
    EXPECT_EQ(attribution.lastApiKey(), adtest::kAttributionKey);
}

TEST_F(AdManagerTest, WithoutAnSdkKeyTheSdkStartingElsewhereStillRequestsNothing) {
    Set(AdManager::kInterstitialAdUnitIdSetting, "inter-1");
    Set(AdManager::kRewardedAdUnitIdSetting, "reward-1");
    Set(AdManager::kBannerAdUnitIdSetting, "banner-1");
    auto& manager = CreateManager();
    // Other code starts the SDK: the manager's handler runs but its guard holds.
    sdk.SetSdkKey("someone else's key");
    sdk.InitializeSdk();
    Frames(4);
    EXPECT_TRUE(sdk.isInitialized());
    EXPECT_EQ(Count(AdCall::LoadInterstitial) + Count(AdCall::LoadRewardedAd) + Count(AdCall::CreateBanner) +
                  Count(AdCall::ShowBanner),
              0);
    // False alone could also mean that no ad was ready; the zero readiness queries below show that
    // the manager stopped before asking the SDK.
    EXPECT_FALSE(manager.TryShowInterstitial());
    EXPECT_FALSE(manager.TryShowRewardedAd());
    EXPECT_EQ(Count(AdCall::IsInterstitialReady) + Count(AdCall::IsRewardedAdReady), 0);
}

TEST_F(AdManagerTest, ASecondSdkStartRunsTheStartUpSequenceOnce) {
    SetEverything();
    CreateManager();
    // The manager has already started the SDK, so this is the second start. Eight frames leave
    // time for a repeated start-up sequence to show up in the counts.
    sdk.InitializeSdk();
    Frames(8);
    EXPECT_EQ(Count(AdCall::InitializeSdk), 2);
    EXPECT_EQ(Count(AdCall::LoadInterstitial), 1);
    EXPECT_EQ(Count(AdCall::LoadRewardedAd), 1);
    EXPECT_EQ(Count(AdCall::CreateBanner), 1);
    EXPECT_EQ(Count(AdCall::ShowBanner), 1);
}

TEST_F(AdManagerTest, ShowingWithoutAReadyAdReturnsFalseAndQueuesNothing) {
    SetEverything();
    auto& manager = CreateManager();
    // The guard passes at once (the key was handed over); the SDK is asked and has nothing.
    EXPECT_FALSE(manager.TryShowInterstitial()) << "the SDK has not answered yet";
    EXPECT_EQ(Count(AdCall::IsInterstitialReady), 1);
    Frame();  // the loads are asked for now and answer two frames later
    EXPECT_FALSE(manager.TryShowInterstitial());
    EXPECT_FALSE(manager.TryShowRewardedAd());
    EXPECT_EQ(Count(AdCall::IsInterstitialReady), 2);
    Frames(4);
    EXPECT_FALSE(sdk.overlay().isOpen()) << "no show was held back for later";
    EXPECT_EQ(Count(AdCall::ShowInterstitial) + Count(AdCall::ShowRewardedAd), 0);
    // Five frames have passed by now, and the loads asked for in the first of them have answered,
    // so the same call that was refused before succeeds.
    EXPECT_TRUE(manager.TryShowInterstitial());
    EXPECT_EQ(sdk.overlay().adUnitId, "inter-1");
    EXPECT_FALSE(manager.TryShowInterstitial()) << "the one ad is showing";
    // The rewarded ad is ready, so the manager shows it; the SDK cannot put a second overlay up
    // and answers display failed, which brings a fresh load at once.
    EXPECT_TRUE(manager.TryShowRewardedAd());
    EXPECT_EQ(sdk.overlay().adUnitId, "inter-1");
    Frame();
    // The first of the two loads came at start-up and the second replaces the ad that could not be
    // displayed.
    EXPECT_EQ(sdk.CallCount(AdCall::LoadRewardedAd, "reward-1"), 2);
}

// Both full-screen kinds keep one ad in flight the same way.
struct Kind {
    const char* name;
    AdFormat format;
    bool (AdManager::AdManager::*tryShow)();
    AdCall load;
    const char* id;
};
// The member pointer lets one loop body run for both kinds, called as (manager.*kind.tryShow)().
// The load call and the id in a row must belong to the same kind, since the tests count them
// together.
const Kind kKinds[] = {
    {"interstitial", AdFormat::Interstitial, &AdManager::AdManager::TryShowInterstitial,
     AdCall::LoadInterstitial, "inter-1"},
    {"rewarded", AdFormat::Rewarded, &AdManager::AdManager::TryShowRewardedAd, AdCall::LoadRewardedAd,
     "reward-1"},
};

TEST_F(AdManagerTest, AClosedAdIsReplacedInTheFrameItsHiddenEventArrives) {
    SetEverything();
    auto& manager = CreateManager();
    // One frame for the SDK's start-up answer and two for the loads, so both kinds are ready when
    // the loop starts.
    Frames(3);
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        ASSERT_TRUE((manager.*kind.tryShow)());
        Frames(2);
        EXPECT_EQ(sdk.CallCount(kind.load), 1) << "nothing new while the ad shows";
        ASSERT_TRUE(sdk.CloseOverlay());
        // Closing does not load anything by itself: the hidden event reaches the manager in the
        // next frame, and the count rises there.
        EXPECT_EQ(sdk.CallCount(kind.load), 1);
        Frame();
        ASSERT_EQ(sdk.CallCount(kind.load, kind.id), 2);
        EXPECT_EQ(sdk.calls().back().call, kind.load);
        // The recorded frame number proves that the load was asked for in the very frame that
        // delivered the event, without a delay.
        EXPECT_EQ(sdk.calls().back().frame, Time::frameCount());
        Frames(2);
        EXPECT_TRUE(sdk.IsAdReady(kind.format, kind.id)) << "the replacement is loaded";
    }
}

TEST_F(AdManagerTest, AnAdThatFailsToDisplayIsReplacedAtOnce) {
    SetEverything();
    auto& manager = CreateManager();
    Frames(3);
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        sdk.FailNextDisplays(kind.format, 1);
        // The result tells whether the SDK had an ad ready, not whether it got onto the screen, so
        // a show that fails afterwards still returns true.
        EXPECT_TRUE((manager.*kind.tryShow)()) << "the SDK reported the ad ready";
        EXPECT_FALSE(sdk.overlay().isOpen());
        Frame();
        ASSERT_EQ(sdk.CallCount(kind.load, kind.id), 2);
        EXPECT_EQ(sdk.calls().back().frame, Time::frameCount());
        // Lets the replacement finish loading, so the next kind starts with no load under way.
        Frames(2);
    }
}

// Loads fail at 0.75 s, 4.25 s and 7.75 s; each retry comes 3 s after its failure, and the
// fourth load succeeds, after which no load is asked for.
TEST_F(AdManagerTest, ThreeFailedLoadsAreEachRetriedThreeSecondsLater) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        // The expected times count from the engine's start, so each kind needs an engine of its
        // own.
        Engine runEngine;
        AdMediation& runSdk = *runEngine.scene().GetModule<AdMediation>();
        SetEverything();
        // The failures must be arranged before the first frame, in which the first load is asked
        // for.
        runSdk.FailNextLoads(kind.format, 3);
        runEngine.scene().CreateObject("Ads").AddComponent<AdManager::AdManager>();
        // 80 frames are 20 s. The fourth load is asked for at 10.75 s and answers two frames
        // later, which leaves more than 8 s in which an unwanted extra load would show up.
        runEngine.RunFrames(80, adtest::kFrameSeconds);
        std::vector<float> times;
        // The other kind is configured as well and loads in the same run, so its calls are
        // filtered out here.
        for (const AdCallRecord& record : runSdk.calls())
            if (record.call == kind.load) {
                EXPECT_EQ(record.adUnitId, kind.id);
                times.push_back(record.unscaledTime);
            }
        // Each step is 3.5 s: two frames, or 0.5 s, until the failure arrives and then the wait of
        // 3 s. The first load at 0.25 s fails at 0.75 s and is asked for again at 3.75 s.
        const std::vector<float> expected = {0.25f, 3.75f, 7.25f, 10.75f};
        ASSERT_EQ(times.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(times[i], expected[i], 1e-4f) << "load " << i + 1;
        EXPECT_TRUE(runSdk.IsAdReady(kind.format, kind.id));
    }
}

TEST_F(AdManagerTest, ResumingConnectsAttributionAgainAndPausingDoesNot) {
    Set(AdManager::kAttributionApiKeySetting, adtest::kAttributionKey);
    CreateManager();
    ASSERT_EQ(attribution.connectCount(), 1);
    engine.SetPaused(true);
    EXPECT_EQ(attribution.connectCount(), 1);
    EXPECT_EQ(attribution.getInstanceCount(), 1);
    // Resuming repeats the whole pair of calls, getting the instance and connecting, so both
    // counts go from 1 to 2.
    engine.SetPaused(false);
    EXPECT_EQ(attribution.getInstanceCount(), 2) << "a fresh instance for the key";
    EXPECT_EQ(attribution.connectCount(), 2);
    EXPECT_EQ(attribution.lastApiKey(), adtest::kAttributionKey);
}

TEST_F(AdManagerTest, ResumingWithoutAnAttributionKeyDoesNothing) {
    CreateManager();
    // The fixture has cleared the attribution key, so the resume handler must stop before it asks
    // for an instance.
    engine.SetPaused(true);
    engine.SetPaused(false);
    EXPECT_EQ(attribution.getInstanceCount(), 0);
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

TEST_F(AdManagerTest, TheMediationDebuggerOpensWhateverTheSettings) {
    auto& manager = CreateManager();
    // No setting is given, so the manager never handed over a key; unlike the show methods, this
    // one has no guard on that.
    manager.ShowMediationDebugger();
    EXPECT_EQ(sdk.overlay().kind, AdOverlay::Kind::MediationDebugger);
    EXPECT_EQ(Count(AdCall::ShowMediationDebugger), 1);
}

TEST_F(AdManagerTest, ADestroyedManagerNoLongerReactsToTheSdk) {
    SetEverything();
    sdk.FailNextLoads(AdFormat::Interstitial, -1);
    auto& manager = CreateManager();
    Frame();
    ASSERT_EQ(Count(AdCall::LoadInterstitial), 1);
    // The load was asked for in the frame before and has not answered yet, so its failure arrives
    // after the manager is destroyed.
    Destroy(manager.sceneObject());
    // 40 frames are 10 s, well past the failure and the 3 s wait after it, so a surviving handler
    // would have asked for another load.
    Frames(40);
    EXPECT_EQ(Count(AdCall::LoadInterstitial), 1) << "its failure event found no one to retry";
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

}  // namespace
