#pragma once
// A fixed number of copies of one effect template under one parent; CoPlay plays one of them at a
// world position, taking over the copy handed out longest ago when none is idle. The player owns
// the copies' objects and destroys them in Dispose; it must outlive the routines CoPlay made.

#include <optional>
#include <unordered_map>
#include <vector>

#include "kit/views/FxView.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/routines/Routine.h"

class FxPlayer {
public:
    // Instantiates nothing until Initialize.
    FxPlayer(platform::Ref<platform::Transform> root,
             platform::Ref<Corvix::Scripts::Views::FxView> fxTemplate, int poolNum);

    // Makes the copies (each keeps the template's local pose under the root); returns this player.
    FxPlayer& Initialize();
    // Plays one copy at `position` (identity rotation), recoloured when `color` is given; ends
    // when that copy's play ends. Ends in its first step when there is no copy at all.
    platform::Routine CoPlay(platform::Vector3 position, std::optional<platform::Color> color = std::nullopt);
    // Destroys every copy (at the end of the frame); the player is not used afterwards.
    void Dispose();

    // Copies waiting in the pool, and copies handed out and not yet back.
    int idleCount() const { return static_cast<int>(_pool.size()); }
    int playingCount() const { return static_cast<int>(_playList.size()); }

private:
    using FxRef = platform::Ref<Corvix::Scripts::Views::FxView>;
    FxRef GetFxView();
    void ReleaseFxView(const FxRef& fx);

    const platform::Ref<platform::Transform> _root;
    const FxRef _template;
    const int _poolNum;
    std::vector<FxRef> _pool;  // a stack: the back is the top
    std::vector<FxRef> _playList;
    // Hand-outs per copy (by instance id). A CoPlay whose copy was taken over sees a newer count
    // and leaves the copy to the routine that took it, so a copy is never released twice nor
    // returned to the pool while it still plays for someone.
    std::unordered_map<int, int> _leases;
};
