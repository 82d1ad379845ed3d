/*
 * Collects settings from the environment and a NAME=VALUE file and remembers where each came from.
 * Load picks the file and hands its text to Parse, which trims, checks and stores the lines in
 * _fileValues; Get then merges the two sources at the moment of asking. Since Get reads the
 * environment itself, a variable changed after Load still takes effect, while a changed file needs
 * a new Load.
 */
#include "ads/DeploymentSettings.h"

#include <cstdlib>
#include <initializer_list>

#include "platform/assets/ReadFile.h"
#include "platform/core/Log.h"

#ifndef SG_DEFAULT_SECRETS_FILE
// Applies only when the build has not defined the macro itself.
#define SG_DEFAULT_SECRETS_FILE "secrets.env"
#endif

// Settings are read when asked for, not baked into the build: a key in a generated header would
// sit in every object file and build log, and tests could not switch it per case.

using platform::Log;
using platform::Str;

namespace AdManager {

namespace {
// The '\r' covers files with Windows line ends, where cutting at '\n' leaves one behind. Blank
// text returns early, before npos could enter the subtraction.
std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// Only a name that looks like a setting's is quoted back: anything else may be a pasted key.
bool LooksLikeName(const std::string& name) {
    if (name.empty() || name.size() > 40)
        return false;
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

// SG_SECRETS_FILE is not in the list, so a settings file cannot name another one: such a line is
// reported as unknown.
bool IsKnown(const std::string& name) {
    for (const char* known : {kAdSdkKeySetting, kAttributionApiKeySetting, kInterstitialAdUnitIdSetting,
                              kRewardedAdUnitIdSetting, kBannerAdUnitIdSetting})
        if (name == known)
            return true;
    return false;
}
}  // namespace

DeploymentSettings DeploymentSettings::Load() {
    std::string file = SG_DEFAULT_SECRETS_FILE;
    bool named = false;
    if (const char* fromEnvironment = std::getenv(kSecretsFileSetting)) {
        file = fromEnvironment;
        named = true;
    }
    DeploymentSettings settings;
    if (!file.empty()) {
        std::string text;
        std::string error;
        // The test for "not found" relies on ReadFile's exact wording; if that text changed, a
        // missing default file would be logged as an error.
        if (platform::ReadFile(file, text, error))
            settings = Parse(file, text);
        else if (named || error != "not found")
            Log::Error(Str("[Ads] settings file '", file, "'",
                           named ? Str(" (named by ", kSecretsFileSetting, ")") : "",
                           " cannot be used: ", error));
    }
    // Set after the assignment above, because Parse returns a whole new object with the flag off.
    settings._useEnvironment = true;
    return settings;
}

DeploymentSettings DeploymentSettings::Parse(const std::string& file, const std::string& text) {
    DeploymentSettings settings;
    std::size_t start = 0;
    int lineNumber = 0;
    // With <= the loop also visits the empty rest after a final newline, and runs once for empty
    // text; both are skipped as blank lines.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        ++lineNumber;
        const std::string line = Trim(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line[0] == '#')
            continue;
        // Only the first '=' splits the line: "SG_AD_SDK_KEY = a=b" stores "a=b".
        const std::size_t eq = line.find('=');
        const std::string place = Str(file, ":", lineNumber);
        // The line itself is never quoted: it may hold a key.
        if (eq == std::string::npos) {
            Log::Error(Str("[Ads] ", place, ": expected NAME=VALUE, the line has no '='"));
            continue;
        }
        const std::string name = Trim(line.substr(0, eq));
        if (!IsKnown(name)) {
            Log::Error(Str("[Ads] ", place, ": unknown setting ",
                           LooksLikeName(name) ? Str("'", name, "'") : "name", " (known: ", kAdSdkKeySetting,
                           ", ", kAttributionApiKeySetting, ", ", kInterstitialAdUnitIdSetting, ", ",
                           kRewardedAdUnitIdSetting, ", ", kBannerAdUnitIdSetting, ")"));
            continue;
        }
        if (settings._fileValues.count(name))
            Log::Error(Str("[Ads] ", place, ": ", name, " is set a second time; the later value wins"));
        settings._fileValues[name] = Value{Trim(line.substr(eq + 1)), place};
    }
    return settings;
}

DeploymentSettings::Value DeploymentSettings::Get(const std::string& name) const {
    // A variable set to an empty string still counts as set and hides the file's value.
    if (_useEnvironment)
        if (const char* fromEnvironment = std::getenv(name.c_str()))
            return Value{fromEnvironment, Str("environment variable ", name)};
    auto it = _fileValues.find(name);
    return it == _fileValues.end() ? Value{} : it->second;
}

}  // namespace AdManager
