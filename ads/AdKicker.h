#pragma once
// Shows an interstitial on every n-th request. The request comes from the scene set-up (a
// button's or an animation's event calls TryShowInterstitialAd); no code calls it.

#include <cstdint>

#include "ads/AdManager.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace AdManager {

class AdKicker final : public platform::Behaviour {
public:
    // Counts the request and, on every `_interval`-th one, asks the scene's AdManager to show an
    // interstitial; a turn without a ready ad is used up all the same. Without an AdManager in
    // the scene it logs an error and does not count.
    void TryShowInterstitialAd();

    static void RegisterFields(platform::TypeBuilder<AdKicker>& t);

private:
    std::int32_t _interval = 3;
    // Editor heading: 開始時のカウントを既に進めておくことができる (the start count can be set
    // ahead, so the first show comes earlier than the interval).
    std::int32_t _tryCount = 1;
    platform::Ref<AdManager> _adManager;
};

}  // namespace AdManager
