/*
 * Turns deployment settings into the values the ad manager reads. The default constructor loads
 * them and delegates to the second, which passes the two keys through Checked and copies the three
 * unit ids as they are. Afterwards the object holds plain strings, so later changes to the
 * environment or the file do not reach it.
 */
#include "ads/SecretConfig.h"

#include "platform/core/Log.h"

using AdManager::DeploymentSettings;
using platform::Log;
using platform::Str;

namespace {
// Explicit ASCII ranges answer alike in every locale, which isalnum does not promise.
bool IsKeyCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

bool IsUpperOrDigit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The value when it has `length` characters that all pass `accepts`; otherwise an error line
// that tells the length but not the value, and empty.
std::string Checked(const DeploymentSettings::Value& value, const char* what, std::size_t length,
                    bool (*accepts)(char), const char* shape) {
    // An unset key is a normal state and gets no error line.
    if (value.text.empty())
        return {};
    bool ok = value.text.size() == length;
    for (char c : value.text)
        ok = ok && accepts(c);
    if (ok)
        return value.text;
    // With the right length but a wrong character both numbers are the same, as in 32 expected and
    // 32 got.
    Log::Error(Str("[Ads] ", what, " from ", value.source, " refused: expected ", length, " ", shape,
                   ", got ", value.text.size(), " characters of another shape; ", what, " left empty"));
    return {};
}
}  // namespace

SecretConfig::SecretConfig() : SecretConfig(DeploymentSettings::Load()) {}

SecretConfig::SecretConfig(const DeploymentSettings& settings)
    : _adSdkKey(Checked(settings.Get(AdManager::kAdSdkKeySetting), "SDK key", 86, IsKeyCharacter,
                        "letters, digits, '-' or '_'")),
      _attributionApiKey(Checked(settings.Get(AdManager::kAttributionApiKeySetting), "attribution API key",
                                 32, IsUpperOrDigit, "upper-case letters or digits")),
      _interstitialAdUnitId(settings.Get(AdManager::kInterstitialAdUnitIdSetting).text),
      _rewardedAdUnitId(settings.Get(AdManager::kRewardedAdUnitIdSetting).text),
      _bannerAdUnitId(settings.Get(AdManager::kBannerAdUnitIdSetting).text) {}
