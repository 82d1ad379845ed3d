/*
 * Checks that keys are accepted by their shape alone and that no key text reaches a log line or an
 * event. The first tests build the configuration directly from parsed settings. The leak tests
 * then send recognisable keys through a whole run of the ad layer, from the environment, from a
 * file and in a refused shape, collect what was written, and search it for pieces of the keys.
 * They also check the SDK call counts, since a run that did little would pass the search without
 * proving much.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ads/AdKicker.h"
#include "ads/SecretConfig.h"
#include "platform/core/EventLog.h"
#include "tests/ads/AdFixture.h"

using namespace platform;
using adtest::AdTest;

namespace {

TEST(BaseSecretConfigTest, EveryValueIsEmpty) {
    const AdManager::Config::SecretConfig config;
    EXPECT_EQ(config.adSdkKey(), "");
    EXPECT_EQ(config.interstitialAdUnitId(), "");
    EXPECT_EQ(config.rewardedAdUnitId(), "");
    EXPECT_EQ(config.bannerAdUnitId(), "");
    EXPECT_EQ(config.attributionApiKey(), "");
}

TEST(GameSecretConfigTest, KeysOfTheWrongShapeAreRefusedWithoutBeingShown) {
    struct Row {
        const char* name;
        std::string sdkKey;
        std::string attributionKey;
        bool sdkKeyTaken;
        bool attributionKeyTaken;
    };
    const std::string sdk = adtest::kSdkKey;
    const std::string attribution = adtest::kAttributionKey;
    // Length and character set are tested apart: dropping or adding one character gives 85 or 87,
    // while putting a dot or a dash in first place keeps the length right and breaks the character
    // rule. Each row spoils at most one key, which shows that refusing one leaves the other in
    // use.
    const Row rows[] = {
        {"both well formed", sdk, attribution, true, true},
        {"SDK key one short", sdk.substr(1), attribution, false, true},
        {"SDK key one long", sdk + "x", attribution, false, true},
        {"SDK key with a dot", "." + sdk.substr(1), attribution, false, true},
        {"attribution key in lower case", sdk, "attributionkey0123456789abcdefgh", true, false},
        {"attribution key with a dash", sdk, "-" + attribution.substr(1), true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        sgtest::LogCapture log;
        const std::string text = std::string("SG_AD_SDK_KEY=") + row.sdkKey +
                                 "\nSG_ATTRIBUTION_API_KEY=" + row.attributionKey + "\n";
        const SecretConfig config(AdManager::DeploymentSettings::Parse("keys.env", text));
        // A refused key reads as empty, the same as one that was not given, so whatever depends on
        // it stays switched off.
        EXPECT_EQ(config.adSdkKey(), row.sdkKeyTaken ? row.sdkKey : "");
        EXPECT_EQ(config.attributionApiKey(), row.attributionKeyTaken ? row.attributionKey : "");
        EXPECT_EQ(log.CountErrors(), (row.sdkKeyTaken ? 0 : 1) + (row.attributionKeyTaken ? 0 : 1))
            << log.Dump();
        if (!row.sdkKeyTaken) {
            EXPECT_TRUE(log.HasError("[Ads] SDK key from keys.env:1 refused: expected 86 letters"))
                << log.Dump();
        }
        if (!row.attributionKeyTaken) {
            EXPECT_TRUE(
                log.HasError("[Ads] attribution API key from keys.env:2 refused: expected 32 upper-case"))
                << log.Dump();
        }
        for (const auto& line : log.lines()) {
            // The piece starts at the second character, past the one that some rows replace, and
            // is long enough not to match other text by chance. Accepted keys are searched for as
            // well.
            EXPECT_EQ(line.message.find(row.sdkKey.substr(1, 20)), std::string::npos) << line.message;
            EXPECT_EQ(line.message.find(row.attributionKey.substr(1, 20)), std::string::npos) << line.message;
        }
    }
}

TEST(GameSecretConfigTest, AdUnitIdsDefaultToEmpty) {
    const SecretConfig config(AdManager::DeploymentSettings::Parse("empty.env", ""));
    EXPECT_EQ(config.interstitialAdUnitId(), "");
    EXPECT_EQ(config.rewardedAdUnitId(), "");
    EXPECT_EQ(config.bannerAdUnitId(), "");
}

// Made up for this test, random so that no other log text shares a piece of them.
const std::string kLeakSdkKey =
    "PtYgjmUhBel31iEl2hpChYgCfrL1spNxnyVmihA_2O76UMFxFkM_R5Kjp1vRt-1fjORS_6ilI8ihN5KXSc7Tvo";
const std::string kLeakAttributionKey = "5DNSIPZZ5FK2Z9RI19R0WYOJFLJOOA5L";

class SecretLeakTest : public AdTest {
protected:
    // Everything the ad layer does in a run: start-up, loads, a failed load and its retry, a
    // show and its close, the kicker, the debugger, a pause and a resume, the manager's end.
    void Run() {
        std::vector<std::string> events;
        // The callback holds a reference to the local vector, so the log has to be closed before
        // this method returns.
        EventLog::Open([&events](std::string_view line) { events.emplace_back(line); });
        // Must come before the first load, so that the failure and its retry become part of the
        // run.
        sdk.FailNextLoads(AdFormat::Rewarded, 1);
        auto& manager = CreateManager();
        auto& kicker = scene().CreateObject("Kicker").AddComponent<AdManager::AdKicker>();
        Frames(4);
        kicker.TryShowInterstitialAd();
        // From the default count of 1 the first request makes 2 and this one 3, which is the turn
        // that shows the interstitial.
        kicker.TryShowInterstitialAd();
        sdk.CloseOverlay();
        // 16 frames are 4 s and bring the run to 5 s. The rewarded load failed at 0.75 s, was
        // retried at 3.75 s and answered at 4.25 s, so the show below finds an ad.
        Frames(16);
        manager.TryShowRewardedAd();
        sdk.CloseOverlay();
        manager.ShowMediationDebugger();
        sdk.CloseOverlay();
        engine.SetPaused(true);
        engine.SetPaused(false);
        Destroy(manager.sceneObject());
        Frames(2);
        // With the manager gone, this request takes the kicker's error path and adds its message
        // to the lines searched.
        kicker.TryShowInterstitialAd();
        EventLog::Close();
        for (const auto& line : log.lines())
            lines.push_back(line.message);
        lines.insert(lines.end(), events.begin(), events.end());
    }
    // Every line against every 10-character piece of both keys.
    void ExpectNoKeyIn() const {
        // Adding 10 to the position, instead of subtracting it from the unsigned size, cannot wrap
        // below zero. A key of 86 characters gives 77 overlapping pieces and one of 32 gives 23.
        for (const std::string* key : {&kLeakSdkKey, &kLeakAttributionKey})
            for (std::size_t at = 0; at + 10 <= key->size(); ++at)
                for (const std::string& line : lines)
                    ASSERT_EQ(line.find(key->substr(at, 10)), std::string::npos)
                        << "a piece of a key at " << at << " in: " << line;
    }
    std::vector<std::string> lines;
};

TEST_F(SecretLeakTest, NoLogLineOfAWholeRunShowsAKeyFromTheEnvironment) {
    SetEverything();
    // These two lines must follow SetEverything, which writes the fixture's own keys to the same
    // variables.
    Set(AdManager::kAdSdkKeySetting, kLeakSdkKey);
    Set(AdManager::kAttributionApiKeySetting, kLeakAttributionKey);
    Run();
    // The run did use the keys and did log.
    EXPECT_EQ(Count(AdCall::SetSdkKey), 1);
    EXPECT_EQ(Count(AdCall::ShowInterstitial), 1);
    EXPECT_EQ(Count(AdCall::ShowRewardedAd), 1);
    // The first load is the one made to fail, so a rewarded ad takes two loads before it can be
    // shown and a third after it closes.
    EXPECT_EQ(Count(AdCall::LoadRewardedAd), 3) << "first, retry, after the close";
    EXPECT_EQ(attribution.connectCount(), 2);
    EXPECT_EQ(attribution.lastApiKey(), kLeakAttributionKey);
    // Guards against an empty search: with few or no lines collected, ExpectNoKeyIn would pass
    // without having looked at much.
    EXPECT_GT(lines.size(), 40u);
    EXPECT_TRUE(log.HasInfo("[AdSdk] SetSdkKey: a key of 86 characters"));
    ExpectNoKeyIn();
}

TEST_F(SecretLeakTest, NoLogLineOfAWholeRunShowsAKeyFromTheFile) {
    const std::string file = testing::TempDir() + "ads_leak_keys.env";
    // The first three lines are good. The fourth holds the SDK key without an '=' and the fifth
    // sets the attribution key again, so both error messages are about lines that contain a key.
    std::ofstream(file) << "SG_AD_SDK_KEY=" << kLeakSdkKey
                        << "\nSG_ATTRIBUTION_API_KEY=" << kLeakAttributionKey
                        << "\nSG_INTERSTITIAL_AD_UNIT_ID=inter-1\n"
                        << "SG_AD_SDK_KEY " << kLeakSdkKey << "\n"
                        << "SG_ATTRIBUTION_API_KEY=" << kLeakAttributionKey << "\n";
    // Replaces the empty file name that the fixture has set. The fixture has also removed the key
    // variables, so the file's values are the ones used.
    adtest::ScopedEnv named(AdManager::kSecretsFileSetting, file);
    Run();
    EXPECT_EQ(Count(AdCall::SetSdkKey), 1);
    EXPECT_EQ(Count(AdCall::ShowInterstitial), 1);
    EXPECT_EQ(attribution.lastApiKey(), kLeakAttributionKey);
    EXPECT_TRUE(log.HasError(file + ":4: expected NAME=VALUE")) << log.Dump();
    EXPECT_TRUE(log.HasError(file + ":5: SG_ATTRIBUTION_API_KEY is set a second time")) << log.Dump();
    ExpectNoKeyIn();
}

TEST_F(SecretLeakTest, NoLogLineShowsAKeyThatWasRefused) {
    // 60 characters are too few for the SDK key and the added letter makes the attribution key 33
    // long. Both still contain long stretches of the searched keys, so a quoted refusal would be
    // found.
    Set(AdManager::kAdSdkKeySetting, kLeakSdkKey.substr(0, 60));
    Set(AdManager::kAttributionApiKeySetting, kLeakAttributionKey + "Z");
    Run();
    // The zero counts show that neither SDK was handed a refused key.
    EXPECT_EQ(Count(AdCall::SetSdkKey), 0);
    EXPECT_EQ(attribution.getInstanceCount(), 0);
    EXPECT_TRUE(log.HasError("[Ads] SDK key from environment variable SG_AD_SDK_KEY refused")) << log.Dump();
    EXPECT_TRUE(
        log.HasError("[Ads] attribution API key from environment variable SG_ATTRIBUTION_API_KEY refused"));
    ExpectNoKeyIn();
}

}  // namespace
