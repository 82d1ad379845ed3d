/*
 * Steps the ad mediation module through its test mode and checks which answers come back, in which
 * frame, and what state is left behind. A load or a show returns at once, and its outcome arrives
 * as an event during a later engine step. The fixture's listeners append those events to one
 * shared list, heard, which the tests read after stepping. A load made before initialising answers
 * with a failure, so Initialize comes first where a load should succeed, and Listen must come
 * before the events to be recorded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/sdk/AdMediation.h"
#include "tests/support/EngineTest.h"

using namespace platform;

namespace {

// What reached a subscriber, with the frame it arrived in.
struct Heard {
    AdFormat format;
    AdEvent event;
    std::string adUnitId;
    int frame;
};

// Frames of 0.25 s: the test mode's delays (0.1 s to initialise, 0.5 s to load) end on frames 1
// and 2 after the call.
class AdMediationTest : public sgtest::EngineTest {
protected:
    AdMediationTest() { sdk.testMode().initializeDelaySeconds = 0.1f; }

    // The callback is told neither the format nor the event, so both are captured by value for
    // each registration. The four registrations share one subscriber object, the one a test can
    // later pass to RemoveListeners.
    void Listen(AdFormat format) {
        for (AdEvent event : {AdEvent::Loaded, AdEvent::LoadFailed, AdEvent::DisplayFailed, AdEvent::Hidden})
            sdk.AddListener(format, event, listener,
                            [this, format, event](const std::string& id, const AdInfo&, const AdErrorInfo&) {
                                heard.push_back({format, event, id, Time::frameCount()});
                            });
    }
    // One frame of 0.25 s covers the 0.1 s delay. A failed ASSERT returns from this helper alone,
    // and the calling test carries on.
    void Initialize() {
        sdk.SetSdkKey("key");
        sdk.InitializeSdk();
        Frame(0.25f);
        ASSERT_TRUE(sdk.isInitialized());
    }
    void Frame(float seconds = 0.25f) { engine.Step(seconds); }

    AdMediation& sdk = *scene().GetModule<AdMediation>();
    SceneObject& listener = scene().CreateObject("Listener");
    std::vector<Heard> heard;
};

TEST_F(AdMediationTest, TheInitialisedEventComesFromTheFrameAfterTheDelayAndOnlyOnce) {
    std::vector<int> frames;
    sdk.AddInitializedListener(listener,
                               [&](const SdkConfiguration&) { frames.push_back(Time::frameCount()); });
    sdk.SetSdkKey("key");
    sdk.InitializeSdk();
    EXPECT_TRUE(frames.empty()) << "never inside the call";
    Frame(0.05f);
    EXPECT_TRUE(frames.empty()) << "0.05 s of 0.1 s";
    // 0.05f + 0.05f is exactly 0.1f, so the delay has to end when it is reached, not just when it
    // is passed. This is the second frame, hence the 2 below.
    Frame(0.05f);
    EXPECT_EQ(frames, std::vector<int>{2});
    sdk.InitializeSdk();
    Frame(0.25f);
    EXPECT_EQ(frames, std::vector<int>{2}) << "the SDK starts once";
    EXPECT_EQ(sdk.CallCount(AdCall::InitializeSdk), 2) << "the repeated call is still counted";
}

TEST_F(AdMediationTest, InitialisingWithoutAKeyIsRefused) {
    int calls = 0;
    sdk.AddInitializedListener(listener, [&](const SdkConfiguration&) { ++calls; });
    sdk.InitializeSdk();
    // A default frame is longer than the 0.1 s delay, so a start that had gone ahead would have
    // called the listener by now.
    Frame();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(sdk.isInitialized());
    EXPECT_TRUE(log.HasError("[AdSdk] InitializeSdk failed: no SDK key was set")) << log.Dump();
}

TEST_F(AdMediationTest, ALoadAnswersAfterHalfASecondForEitherKind) {
    Initialize();
    for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded}) {
        SCOPED_TRACE(ToString(format));
        heard.clear();
        Listen(format);
        sdk.LoadAd(format, "unit");
        // Taken before stepping, so an answer two frames on is loadFrame + 2: 0.25 s is too short
        // and 0.5 s is enough.
        const int loadFrame = Time::frameCount();
        EXPECT_FALSE(sdk.IsAdReady(format, "unit"));
        Frame();
        EXPECT_FALSE(sdk.IsAdReady(format, "unit")) << "0.25 s of 0.5 s";
        EXPECT_TRUE(heard.empty());
        Frame();
        EXPECT_TRUE(sdk.IsAdReady(format, "unit"));
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].event, AdEvent::Loaded);
        EXPECT_EQ(heard[0].adUnitId, "unit");
        EXPECT_EQ(heard[0].frame, loadFrame + 2);
        sdk.RemoveListeners(listener);
    }
}

TEST_F(AdMediationTest, PlannedLoadFailuresComeFirstThenLoadsSucceed) {
    Initialize();
    Listen(AdFormat::Rewarded);
    sdk.FailNextLoads(AdFormat::Rewarded, 2);
    std::vector<AdEvent> answers;
    for (int attempt = 0; attempt < 3; ++attempt) {
        sdk.LoadAd(AdFormat::Rewarded, "r");
        Frame();
        Frame();
        // With one answer per load the list grows by one each round. The ASSERT also keeps back()
        // from being called on an empty list.
        ASSERT_EQ(heard.size(), static_cast<std::size_t>(attempt + 1));
        answers.push_back(heard.back().event);
    }
    EXPECT_EQ(answers, (std::vector<AdEvent>{AdEvent::LoadFailed, AdEvent::LoadFailed, AdEvent::Loaded}));
    EXPECT_TRUE(sdk.IsAdReady(AdFormat::Rewarded, "r"));
    EXPECT_FALSE(sdk.IsAdReady(AdFormat::Interstitial, "r")) << "kinds are apart";
}

TEST_F(AdMediationTest, EveryLoadFailsWithANegativePlanAndALoadBeforeInitialisationFails) {
    Listen(AdFormat::Interstitial);
    // The load made too early still answers, with a failure, so heard already holds one entry when
    // the four planned failures follow: 1 + 4 = 5.
    sdk.LoadAd(AdFormat::Interstitial, "i");
    Frame();
    Frame();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].event, AdEvent::LoadFailed) << "not initialised";
    Initialize();
    // A plan of 2 runs out after two loads; -1 does not, as four loads in a row show.
    sdk.FailNextLoads(AdFormat::Interstitial, -1);
    for (int attempt = 0; attempt < 4; ++attempt) {
        sdk.LoadAd(AdFormat::Interstitial, "i");
        Frame();
        Frame();
    }
    ASSERT_EQ(heard.size(), 5u);
    for (const Heard& h : heard)
        EXPECT_EQ(h.event, AdEvent::LoadFailed);
}

TEST_F(AdMediationTest, AShownAdIsAnOverlayUntilTheUserClosesIt) {
    Initialize();
    Listen(AdFormat::Interstitial);
    sdk.LoadAd(AdFormat::Interstitial, "i");
    Frame();
    Frame();
    sdk.ShowAd(AdFormat::Interstitial, "i");
    EXPECT_TRUE(sdk.overlay().isOpen());
    EXPECT_EQ(sdk.overlay().kind, AdOverlay::Kind::Ad);
    EXPECT_EQ(sdk.overlay().adUnitId, "i");
    EXPECT_FALSE(sdk.IsAdReady(AdFormat::Interstitial, "i")) << "used up by the show";
    for (int i = 0; i < 40; ++i)
        Frame();
    EXPECT_TRUE(sdk.overlay().isOpen()) << "ten seconds later: no auto-close unless asked for";
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(sdk.CloseOverlay());
    EXPECT_FALSE(sdk.overlay().isOpen());
    EXPECT_EQ(heard.size(), 1u) << "Hidden waits for the frame";
    Frame();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].event, AdEvent::Hidden);
    EXPECT_EQ(heard[1].adUnitId, "i");
    EXPECT_FALSE(sdk.CloseOverlay()) << "nothing is open";
}

TEST_F(AdMediationTest, TheTestModeCanCloseTheOverlayByItself) {
    Initialize();
    sdk.testMode().overlayAutoCloseSeconds = 1.0f;
    Listen(AdFormat::Rewarded);
    sdk.LoadAd(AdFormat::Rewarded, "r");
    Frame();
    Frame();
    sdk.ShowAd(AdFormat::Rewarded, "r");
    const int shownFrame = Time::frameCount();
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_TRUE(sdk.overlay().isOpen()) << "0.75 s of 1 s";
    // The fourth frame brings the time to 4 x 0.25 = 1 s. The overlay closes and Hidden arrives in
    // that same frame, unlike after CloseOverlay, where Hidden comes with the next step.
    Frame();
    EXPECT_FALSE(sdk.overlay().isOpen());
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].event, AdEvent::Hidden);
    EXPECT_EQ(heard[1].frame, shownFrame + 4);
}

TEST_F(AdMediationTest, ShowsThatCannotHappenAnswerDisplayFailed) {
    // Each row sets up one reason for a show to fail. displayFailures is handed to
    // FailNextDisplays, so 0 plans no failure.
    struct Row {
        const char* name;
        bool load;
        int displayFailures;
        bool otherOverlay;
    };
    const Row rows[] = {
        {"nothing loaded", false, 0, false},
        {"planned display failure", true, 1, false},
        {"another overlay open", true, 0, true},
    };
    Initialize();
    Listen(AdFormat::Interstitial);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        heard.clear();
        if (row.load) {
            sdk.LoadAd(AdFormat::Interstitial, "i");
            Frame();
            Frame();
            // The Loaded event is dropped so that the single entry expected below can only be the
            // answer to the show.
            heard.clear();
        }
        sdk.FailNextDisplays(AdFormat::Interstitial, row.displayFailures);
        if (row.otherOverlay)
            sdk.ShowMediationDebugger();
        sdk.ShowAd(AdFormat::Interstitial, "i");
        EXPECT_NE(sdk.overlay().kind, AdOverlay::Kind::Ad);
        Frame();
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].event, AdEvent::DisplayFailed);
        EXPECT_FALSE(sdk.IsAdReady(AdFormat::Interstitial, "i")) << "a failed show uses the ad up";
        // No overlay may be left open for a following row, where it would make the show fail for
        // the wrong reason.
        sdk.CloseOverlay();
    }
}

TEST_F(AdMediationTest, ASubscriberThatIsGoneHearsNothing) {
    Initialize();
    SceneObject& shortLived = scene().CreateObject("ShortLived");
    int calls = 0;
    sdk.AddListener(AdFormat::Interstitial, AdEvent::Loaded, shortLived,
                    [&](const std::string&, const AdInfo&, const AdErrorInfo&) { ++calls; });
    sdk.LoadAd(AdFormat::Interstitial, "i");
    // The load is still pending here, and its answer comes two frames later, after the subscriber
    // is gone. The load itself is not cancelled, so the ad ends up ready.
    Destroy(shortLived);
    Frame();
    Frame();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(sdk.IsAdReady(AdFormat::Interstitial, "i"));
}

TEST_F(AdMediationTest, BannersShowAndHideByTheirId) {
    sdk.ShowBanner("b");
    EXPECT_FALSE(sdk.IsBannerVisible("b")) << "not created";
    sdk.CreateBanner("b", BannerPosition::BottomCenter);
    EXPECT_FALSE(sdk.IsBannerVisible("b")) << "created hidden";
    sdk.ShowBanner("b");
    EXPECT_TRUE(sdk.IsBannerVisible("b"));
    EXPECT_FALSE(sdk.IsBannerVisible("other"));
    sdk.HideBanner("b");
    EXPECT_FALSE(sdk.IsBannerVisible("b"));
    // The show made before the banner existed is counted as well: the count is of calls, not of
    // their effects.
    EXPECT_EQ(sdk.CallCount(AdCall::ShowBanner, "b"), 2);
    EXPECT_EQ(sdk.CallCount(AdCall::HideBanner), 1);
}

TEST_F(AdMediationTest, EveryCallIsLoggedAndCountedButTheKeyIsNot) {
    // The key is 23 characters long, the number the log line must give in place of the key itself.
    const std::string key = "Z9-secret_sdk_key_value";
    sdk.SetSdkKey(key);
    sdk.InitializeSdk();
    sdk.LoadAd(AdFormat::Interstitial, "i1");
    // The result is ignored: the point is that a query is logged like a call that changes state.
    // No frame is stepped in this test, so calls are recorded when made, not when answered.
    sdk.IsAdReady(AdFormat::Rewarded, "r1");
    sdk.ShowMediationDebugger();
    sdk.CloseOverlay();
    const std::vector<AdCall> expected = {
        AdCall::SetSdkKey,         AdCall::InitializeSdk,         AdCall::LoadInterstitial,
        AdCall::IsRewardedAdReady, AdCall::ShowMediationDebugger, AdCall::CloseOverlay};
    ASSERT_EQ(sdk.calls().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(sdk.calls()[i].call, expected[i]) << i;
        EXPECT_EQ(sdk.CallCount(expected[i]), 1) << ToString(expected[i]);
        EXPECT_TRUE(log.HasInfo(Str("[AdSdk] ", ToString(expected[i])))) << ToString(expected[i]);
    }
    EXPECT_TRUE(log.HasInfo("[AdSdk] LoadInterstitial 'i1'"));
    EXPECT_TRUE(log.HasInfo("[AdSdk] SetSdkKey: a key of 23 characters")) << log.Dump();
    EXPECT_FALSE(log.Has(key));
    EXPECT_FALSE(log.Has("secret_sdk")) << "not even a piece of it";
}

}  // namespace
