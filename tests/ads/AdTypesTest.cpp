/*
 * Loads small scene files that name the ad components by type and checks that they come up
 * working, with the field values from the file. The settings are put in place as members of the
 * fixture, before a test body runs, because a manager reads them while its scene is loading.
 */
#include <gtest/gtest.h>

#include <string>

#include "ads/AdKicker.h"
#include "ads/AdManager.h"
#include "platform/assets/Resources.h"
#include "tests/ads/AdFixture.h"
#include "tests/platform/assets/StoreFixture.h"

using namespace platform;

namespace {

// The ad layer's components as a scene file names them.
class AdTypesTest : public sgtest::StoreTest {
protected:
    // An empty file name keeps a settings file on the developer's machine out of the test.
    adtest::ScopedEnv noFile{AdManager::kSecretsFileSetting, std::string()};
    adtest::ScopedEnv key{AdManager::kAdSdkKeySetting, adtest::kSdkKey};
    // Without an interstitial id the manager would not ask the SDK for readiness, and the pattern
    // below would be all dashes.
    adtest::ScopedEnv inter{AdManager::kInterstitialAdUnitIdSetting, std::string("inter-1")};
};

TEST_F(AdTypesTest, ASceneFileHoldsTheManagerAndAKickerWithItsFields) {
    Write("Scenes/Ads.json", R"({ "objects": [
        { "name": "Ads", "components": [ { "type": "AdManager" } ] },
        { "name": "Kicker", "components": [ { "type": "AdKicker", "fields": { "_interval": 2, "_tryCount": 0 } } ] } ] })");
    ASSERT_TRUE(LoadScene("Scenes/Ads", scene())) << log.Dump();
    AdMediation& sdk = *scene().GetModule<AdMediation>();
    EXPECT_EQ(sdk.CallCount(AdCall::SetSdkKey), 1) << "the loaded manager started up";
    auto kicker = scene().FindObjectOfType<AdManager::AdKicker>();
    ASSERT_TRUE(kicker);
    // The count goes 1, 2 and back to 0 twice over. The defaults, interval 3 from 1, would give
    // "-X--", so the match proves that the file's fields were applied.
    std::string pattern;
    for (int i = 0; i < 4; ++i) {
        const int before = sdk.CallCount(AdCall::IsInterstitialReady);
        kicker->TryShowInterstitialAd();
        pattern += sdk.CallCount(AdCall::IsInterstitialReady) > before ? 'X' : '-';
    }
    EXPECT_EQ(pattern, "-X-X") << "interval 2 from a count of 0";
}

// A misspelt field fails the whole load, and the error names the object, its component type and
// the field.
TEST_F(AdTypesTest, AnUnknownKickerFieldIsRefusedByName) {
    Write("Scenes/Bad.json", R"({ "objects": [
        { "name": "Kicker", "components": [ { "type": "AdKicker", "fields": { "_intervall": 2 } } ] } ] })");
    EXPECT_FALSE(LoadScene("Scenes/Bad", scene()));
    EXPECT_TRUE(log.HasError("Kicker (AdKicker): field '_intervall': unknown field of AdKicker"))
        << log.Dump();
}

}  // namespace
