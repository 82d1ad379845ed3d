#include "ads/AdKicker.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace AdManager {

void AdKicker::RegisterFields(platform::TypeBuilder<AdKicker>& t) {
    t.Field("_interval", &AdKicker::_interval).Field("_tryCount", &AdKicker::_tryCount);
}

void AdKicker::TryShowInterstitialAd() {
    // Searched on every request: the manager may come and go with scene changes.
    platform::Scene* scene = sceneObject().scene();
    _adManager = scene ? scene->FindObjectOfType<AdManager>() : platform::Ref<AdManager>();
    if (!_adManager) {
        platform::Log::Error("AdManagerが見つかりません");
        return;
    }
    _tryCount += 1;
    if (_tryCount < _interval)
        return;
    _tryCount = 0;
    _adManager->TryShowInterstitial();
}

}  // namespace AdManager
