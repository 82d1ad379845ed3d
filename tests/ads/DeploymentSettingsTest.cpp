/*
 * Checks how settings are read from NAME=VALUE text and how the environment and a settings file
 * are combined. Parse works on text alone, with the file name used for messages, while Load looks
 * at the environment and the file it names. A setting carries its source along with its text, so
 * later messages can say where a value came from without showing it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "ads/DeploymentSettings.h"
#include "tests/ads/AdFixture.h"
#include "tests/support/LogCapture.h"

using AdManager::DeploymentSettings;

namespace {

TEST(DeploymentSettingsTest, ReadsNameValueLinesAndNamesTheFileAndLineOfEveryBadOne) {
    struct Row {
        const char* name;
        const char* text;
        const char* sdkKey;        // expected SG_AD_SDK_KEY
        const char* interstitial;  // expected SG_INTERSTITIAL_AD_UNIT_ID
        const char* error;         // expected error fragment, or empty
    };
    const Row rows[] = {
        {"two values", "SG_AD_SDK_KEY=abc\nSG_INTERSTITIAL_AD_UNIT_ID = i-1 \n", "abc", "i-1", ""},
        {"comments, blank lines, CRLF", "# keys\r\n\r\n  SG_AD_SDK_KEY=abc\r\n", "abc", "", ""},
        {"an empty value", "SG_AD_SDK_KEY=\n", "", "", ""},
        {"no '='", "SG_AD_SDK_KEY=abc\nsomething pasted\n", "abc", "", "s.env:2: expected NAME=VALUE"},
        {"unknown name", "\nSG_AD_KEY=abc\n", "", "", "s.env:2: unknown setting 'SG_AD_KEY'"},
        {"a name that is not one", "secret value=x\n", "", "", "s.env:1: unknown setting name (known:"},
        {"set twice", "SG_AD_SDK_KEY=a\nSG_AD_SDK_KEY=b\n", "b", "",
         "s.env:2: SG_AD_SDK_KEY is set a second time"},
        {"no newline at the end", "SG_INTERSTITIAL_AD_UNIT_ID=i-2", "", "i-2", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        sgtest::LogCapture log;
        const DeploymentSettings settings = DeploymentSettings::Parse("s.env", row.text);
        EXPECT_EQ(settings.Get(AdManager::kAdSdkKeySetting).text, row.sdkKey);
        EXPECT_EQ(settings.Get(AdManager::kInterstitialAdUnitIdSetting).text, row.interstitial);
        if (*row.error) {
            EXPECT_EQ(log.CountErrors(), 1) << log.Dump();
            EXPECT_TRUE(log.HasError(row.error)) << log.Dump();
        } else {
            EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
        }
        // Checked for every row, though two rows hold these words: a line without '=' and one
        // whose name is not shaped like a setting. Such a line might be a pasted key, so the error
        // gives its place and not its text.
        EXPECT_FALSE(log.Has("pasted")) << "a bad line is never quoted";
        EXPECT_FALSE(log.Has("secret"));
    }
}

TEST(DeploymentSettingsTest, TheEnvironmentWinsOverTheFileEvenWhenEmpty) {
    const std::string file = testing::TempDir() + "ads_settings_env_wins.env";
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before Load reads it.
    std::ofstream(file)
        << "SG_AD_SDK_KEY=fromfile\nSG_ATTRIBUTION_API_KEY=fromfile\nSG_BANNER_AD_UNIT_ID=b-1\n";
    adtest::ScopedEnv named(AdManager::kSecretsFileSetting, file);
    adtest::ScopedEnv key(AdManager::kAdSdkKeySetting, std::string("fromenv"));
    // Set but empty differs from not set: an empty variable overrides the file's value, while the
    // removed banner variable below lets the file's third line through.
    adtest::ScopedEnv apiKey(AdManager::kAttributionApiKeySetting, std::string());
    adtest::ScopedEnv banner(AdManager::kBannerAdUnitIdSetting, std::nullopt);
    const DeploymentSettings settings = DeploymentSettings::Load();
    EXPECT_EQ(settings.Get(AdManager::kAdSdkKeySetting).text, "fromenv");
    EXPECT_EQ(settings.Get(AdManager::kAdSdkKeySetting).source, "environment variable SG_AD_SDK_KEY");
    EXPECT_EQ(settings.Get(AdManager::kAttributionApiKeySetting).text, "") << "set empty: switched off";
    EXPECT_EQ(settings.Get(AdManager::kBannerAdUnitIdSetting).text, "b-1");
    EXPECT_EQ(settings.Get(AdManager::kBannerAdUnitIdSetting).source, file + ":3");
}

TEST(DeploymentSettingsTest, ANamedFileThatCannotBeReadIsAnErrorAndAnEmptyNameReadsNone) {
    sgtest::LogCapture log;
    {
        // The inner scope ends the first case, so the bad file name is gone again before the
        // second case begins.
        adtest::ScopedEnv named(AdManager::kSecretsFileSetting, std::string("/nonexistent/ads.env"));
        DeploymentSettings::Load();
        EXPECT_TRUE(
            log.HasError("[Ads] settings file '/nonexistent/ads.env' (named by SG_SECRETS_FILE) cannot be "
                         "used: not found"))
            << log.Dump();
    }
    log.Clear();
    adtest::ScopedEnv none(AdManager::kSecretsFileSetting, std::string());
    adtest::ScopedEnv banner(AdManager::kBannerAdUnitIdSetting, std::nullopt);
    const DeploymentSettings settings = DeploymentSettings::Load();
    // With no variable and no file there is no source to name, and the missing setting is not an
    // error.
    EXPECT_EQ(settings.Get(AdManager::kBannerAdUnitIdSetting).source, "");
    EXPECT_EQ(log.CountErrors(), 0);
}

}  // namespace
