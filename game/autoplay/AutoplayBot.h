#pragma once
// The bot that plays when the game runs with --autoplay. Each frame it looks for the level on
// the scene; for each new level instance it finds every wall's passing windows once (through a
// pose probe, so nothing visible moves), then steers the player's motion time towards the middle
// of the widest window of the nearest wall still to come (leaning towards the following wall's
// when the two leave too little time, see AimPlanner.h), with a finger on the play surface.
// It reports each wall's window and outcome on standard output and in the event log:
//   [Autoplay] Test01 wall 2/3 Wall2: window 0.465-0.730 (aim 0.597) pass
//   {"kind":"autoplay","event":"window","level":"Test01","wall":"Wall2","index":2,"from":0.465,"to":0.73}
//   {"kind":"autoplay","event":"outcome","level":"Test01","wall":"Wall2","index":2,"result":"pass"}
// Indices count from 1. It reads the game only through LevelView, GateView, PlayerView and the
// play surface's ScreenInputPoller, and keeps nothing of a level once the next one is seen.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/autoplay/AimPlanner.h"
#include "game/autoplay/DragController.h"
#include "game/autoplay/DragPacer.h"
#include "game/autoplay/PoseProbe.h"
#include "game/autoplay/WindowFinder.h"
#include "game/world/LevelView.h"
#include "game/world/PlayerView.h"
#include "kit/views/ui/ScreenInputPoller.h"
#include "platform/core/Behaviour.h"

class AutoplayBot final : public platform::Behaviour {
public:
    AutoplayBot();
    ~AutoplayBot() override;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // How far (metres) behind the character a wall still counts as passing through the body;
    // the finder tries the wall as deep as this, so the pose is held until the wall is past it.
    static constexpr float kPassingDepth = 0.5f;

private:
    struct Wall {
        platform::Ref<GateView> gate;
        std::string name;
        bool hasWindow = false;
        MotionWindow window;
    };

    void ForgetLevel();
    bool PrepareLevel();
    void WatchOutcomes();
    void Steer();
    void ReportOutcome(std::size_t index, bool passed);
    void ReportLevel(const char* ending);

    platform::Ref<LevelView> _level;
    platform::Ref<PlayerView> _player;
    bool _prepared = false;
    bool _levelReported = false;
    std::string _levelName;
    std::vector<Wall> _walls;
    std::size_t _nextOutcome = 0;
    int _passes = 0;
    PoseProbe _probe;
    WindowFinder _finder;
    std::vector<MotionWindow> _windows;
    // The walls' speed as last seen (the game's is 4 m/s), for timing the way to the next window.
    float _wallSpeed = 4.0f;
    std::size_t _lastWall = static_cast<std::size_t>(-1);
    float _lastZ = 0;
    float _lastFixedTime = 0;  // the clock's steps when the nearest wall was last seen to move
    platform::QueuedPointerSource* _source = nullptr;  // owned by the input module
    // The play surface whose drags the game reads, for how far a screen width moves the motion.
    platform::Ref<Corvix::Scripts::Views::Ui::ScreenInputPoller> _surface;
    std::optional<DragController> _finger;
    DragPacer _pacer;
};
