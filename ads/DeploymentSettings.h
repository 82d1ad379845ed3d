#pragma once
// Deployment settings of the ad layer (the SDK key and the attribution API key, which are
// secrets, and the three ad unit ids) come from outside the source: an environment variable first, then the
// git-ignored settings file, one `NAME=VALUE` a line ('#' starts a comment). The file is the one named by
// SG_SECRETS_FILE, or secrets.env at the top of the source tree; SG_SECRETS_FILE set to an empty string reads
// no file. Values are never logged.

#include <map>
#include <string>

namespace AdManager {

inline constexpr const char* kAdSdkKeySetting = "SG_AD_SDK_KEY";
inline constexpr const char* kAttributionApiKeySetting = "SG_ATTRIBUTION_API_KEY";
inline constexpr const char* kInterstitialAdUnitIdSetting = "SG_INTERSTITIAL_AD_UNIT_ID";
inline constexpr const char* kRewardedAdUnitIdSetting = "SG_REWARDED_AD_UNIT_ID";
inline constexpr const char* kBannerAdUnitIdSetting = "SG_BANNER_AD_UNIT_ID";
inline constexpr const char* kSecretsFileSetting = "SG_SECRETS_FILE";

class DeploymentSettings {
public:
    struct Value {
        std::string text;
        std::string source;  // "environment variable SG_AD_SDK_KEY" or "secrets.env:3"; empty when unset
    };

    // The environment and the file. A missing default file is no error (nothing is configured);
    // a missing file named by SG_SECRETS_FILE and every bad line log an error naming the file.
    static DeploymentSettings Load();
    // The settings of the text of `file` (its name is only for error lines), without the
    // environment. Bad lines are skipped.
    static DeploymentSettings Parse(const std::string& file, const std::string& text);

    // The environment's value when the variable is set, else the file's, else empty.
    Value Get(const std::string& name) const;

private:
    bool _useEnvironment = false;
    std::map<std::string, Value> _fileValues;
};

}  // namespace AdManager
