/*
 * Checks on which requests the kicker tries to show an interstitial, judged by how often the ad
 * SDK is asked for readiness and not by how often an ad appears. A test sets the settings first,
 * then creates the manager, which reads them as it is created, and then sends requests through a
 * kicker. The movement of the SDK's call counter becomes a pattern string that can be compared
 * with a hand-counted rhythm.
 */
#include <gtest/gtest.h>

#include <string>

#include "ads/AdKicker.h"
#include "tests/ads/AdFixture.h"
#include "tests/support/SetFields.h"

using namespace platform;
using adtest::AdTest;

namespace {

// A manager with everything set, so every show attempt asks the SDK whether an interstitial is
// ready: the IsInterstitialReady counter tells the requests that tried to show.
class AdKickerTest : public AdTest {
protected:
    AdManager::AdKicker& CreateKicker(const std::string& fields) {
        auto& kicker = scene().CreateObject("Kicker").AddComponent<AdManager::AdKicker>();
        EXPECT_TRUE(sgtest::SetFields(kicker, fields));
        return kicker;
    }
    // One character a request: 'X' when it tried to show, '-' when it did not.
    std::string Requests(AdManager::AdKicker& kicker, int n) {
        std::string pattern;
        for (int i = 0; i < n; ++i) {
            // The counter runs on across kickers and earlier requests, so just its change during
            // this one request tells whether it tried.
            const int before = Count(AdCall::IsInterstitialReady);
            kicker.TryShowInterstitialAd();
            pattern += Count(AdCall::IsInterstitialReady) > before ? 'X' : '-';
        }
        return pattern;
    }
};

TEST_F(AdKickerTest, TriesToShowOnEveryIntervalthRequestCountingFromTheStartCount) {
    struct Row {
        const char* fields;
        const char* pattern;
    };
    // Hand-counted: the count goes up by one per request and a show resets it to 0.
    const Row rows[] = {
        {R"({"_interval": 3, "_tryCount": 1})", "-X--X--X--X"},  // the defaults: 2nd, 5th, 8th, 11th
        {R"({"_interval": 3, "_tryCount": 0})", "--X--X"},
        {R"({"_interval": 2, "_tryCount": 5})", "X-X-X"},
        {R"({"_interval": 1, "_tryCount": 1})", "XXXX"},
        {R"({"_interval": 0, "_tryCount": 1})", "XXXX"},
        {R"({"_interval": -4, "_tryCount": 1})", "XXXX"},
    };
    SetEverything();
    CreateManager();
    // No frame runs in this test, so no ad has loaded; a try that finds nothing ready still resets
    // the count. With interval 2 and a start count of 5, the first request makes 6, which is past
    // the interval, and tries; the next two count 1 and 2, which gives "X-X".
    for (const Row& row : rows) {
        auto& kicker = CreateKicker(row.fields);
        EXPECT_EQ(Requests(kicker, static_cast<int>(std::string(row.pattern).size())), row.pattern)
            << row.fields;
    }
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

TEST_F(AdKickerTest, TheDefaultsAreIntervalThreeAndStartCountOne) {
    SetEverything();
    CreateManager();
    auto& kicker = scene().CreateObject("Kicker").AddComponent<AdManager::AdKicker>();
    EXPECT_EQ(Requests(kicker, 5), "-X--X");
}

TEST_F(AdKickerTest, ATurnWithoutAReadyAdIsUsedUp) {
    SetEverything();
    CreateManager();
    auto& kicker = scene().CreateObject("Kicker").AddComponent<AdManager::AdKicker>();
    // The start count of 1 goes to 2 and then 3, which is a turn. It falls back to 0 although
    // nothing could be shown, so the next turn is three requests away.
    EXPECT_EQ(Requests(kicker, 2), "-X") << "the second request tries while the ad is still loading";
    EXPECT_EQ(Count(AdCall::ShowInterstitial), 0);
    Frames(3);
    ASSERT_TRUE(sdk.IsAdReady(AdFormat::Interstitial, "inter-1"));
    EXPECT_EQ(Requests(kicker, 2), "--") << "a ready ad does not shorten the wait";
    EXPECT_EQ(Requests(kicker, 1), "X");
    EXPECT_EQ(Count(AdCall::ShowInterstitial), 1);
    EXPECT_EQ(sdk.overlay().adUnitId, "inter-1");
}

TEST_F(AdKickerTest, WithoutAManagerEachRequestLogsTheErrorAndIsNotCounted) {
    auto& kicker = scene().CreateObject("Kicker").AddComponent<AdManager::AdKicker>();
    for (int i = 0; i < 3; ++i)
        kicker.TryShowInterstitialAd();
    ASSERT_EQ(log.CountErrors(), 3) << log.Dump();
    for (const auto& line : log.lines()) {
        if (line.level == LogLevel::Error) {
            EXPECT_EQ(line.message, "AdManagerが見つかりません");
        }
    }
    log.Clear();
    SetEverything();
    CreateManager();
    // Had the three failed requests counted, the count would stand at 4 and the first request here
    // would already try.
    EXPECT_EQ(Requests(kicker, 2), "-X") << "the count still starts at 1";
    EXPECT_EQ(log.CountErrors(), 0);
}

TEST_F(AdKickerTest, TheManagerIsLookedForOnEveryRequest) {
    SetEverything();
    auto& manager = CreateManager();
    // With interval 1 each request is a turn, so a missing try can come from the manager lookup
    // alone and not from the rhythm.
    auto& kicker = CreateKicker(R"({"_interval": 1})");
    EXPECT_EQ(Requests(kicker, 1), "X");
    Destroy(manager.sceneObject());
    Frame();
    kicker.TryShowInterstitialAd();
    EXPECT_TRUE(log.HasError("AdManagerが見つかりません")) << "the one it found before is gone";
    CreateManager();
    EXPECT_EQ(Requests(kicker, 1), "X") << "a new manager is found";
}

}  // namespace
