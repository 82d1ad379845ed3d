/*
 * Lends pooled effect copies to routines. CoPlay takes a copy from GetFxView, lists it in
 * _playList while it plays and hands it back through ReleaseFxView. A new play may take a copy
 * that is still in use, so lease numbers tell the earlier routine to leave it alone. Until
 * Initialize has filled the pool, a play ends at once.
 */
#include "game/effects/FxPlayer.h"

#include <algorithm>

#include "platform/assets/Resources.h"
#include "platform/core/SceneObject.h"

using namespace platform;
using Corvix::Scripts::Views::FxView;

FxPlayer::FxPlayer(Ref<Transform> root, Ref<FxView> fxTemplate, int poolNum)
    : _root(std::move(root)), _template(std::move(fxTemplate)), _poolNum(poolNum) {}

FxPlayer& FxPlayer::Initialize() {
    if (!_template)
        return *this;
    for (int i = 0; i < _poolNum; ++i) {
        Ref<FxView> fx = Instantiate(*_template, _root.get());
        if (!fx)
            continue;
        fx->Initialize();
        _pool.push_back(fx);
    }
    return *this;
}

Routine FxPlayer::CoPlay(Vector3 position, std::optional<Color> color) {
    const Ref<FxView> fx = GetFxView();
    if (!fx)
        co_return;
    // A copy's first play holds lease 1; if a second play takes it over, the count becomes 2, and
    // the first routine finds 2 instead of 1 on resuming and stops.
    const int lease = ++_leases[fx->GetInstanceID()];
    if (color)
        fx->SetColor(*color);
    _playList.push_back(fx);
    fx->transform().SetPositionAndRotation(position, Quaternion::identity());
    Routine play = fx->CoPlay();
    co_yield std::move(play);
    if (!fx)
        co_return;  // disposed meanwhile
    if (_leases[fx->GetInstanceID()] != lease)
        co_return;  // taken over: the newer play releases it
    auto entry = std::find(_playList.begin(), _playList.end(), fx);
    if (entry != _playList.end())
        _playList.erase(entry);
    ReleaseFxView(fx);
}

FxPlayer::FxRef FxPlayer::GetFxView() {
    if (!_pool.empty()) {
        FxRef top = _pool.back();
        _pool.pop_back();
        return top;
    }
    if (_playList.empty())
        return {};
    // Plays append at the back, so the front is the oldest. It leaves the list here because CoPlay
    // appends it again as the newest.
    FxRef oldest = _playList.front();
    _playList.erase(_playList.begin());
    if (oldest)
        oldest->Stop();
    return oldest;
}

void FxPlayer::ReleaseFxView(const FxRef& fx) {
    fx->Stop();
    _pool.push_back(fx);
}

void FxPlayer::Dispose() {
    for (const FxRef& fx : _pool)
        if (fx)
            Destroy(fx->sceneObject());
    for (const FxRef& fx : _playList)
        if (fx)
            Destroy(fx->sceneObject());
}
