#include "game/autoplay/AutoplayBot.h"

// The bot finds the level by looking at the scene rather than by hooks in the presenter: it then
// works with any presenter that sets levels up the way the level world expects, and the game
// code carries nothing for it. Windows are found once per level instance (about 200 poses a
// wall, a few milliseconds) instead of per frame, when the level is first seen with its walls.

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/core/Application.h"
#include "platform/core/EventLog.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/input/InputModule.h"
#include "platform/ui/EventSystem.h"

using namespace platform;

namespace {

const char* const kJumpState = "Sample_Jump";
// The play update's motion time per drag across the play surface's width.
constexpr float kMotionPerSurfaceWidth = 0.3f;

std::string WithoutCloneSuffix(const std::string& name) {
    const std::string suffix = "(Clone)";
    std::string out = name;
    while (out.size() >= suffix.size() && out.compare(out.size() - suffix.size(), suffix.size(), suffix) == 0)
        out.erase(out.size() - suffix.size());
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

bool IsLeaving(const LevelView& level) {
    return level.isDestroyRequested() || level.sceneObject().isDestroyRequested() ||
           !level.sceneObject().activeInHierarchy();
}

}  // namespace

AutoplayBot::AutoplayBot()
    : _finder(_probe, kJumpState, WindowFinder::Settings{0.005f, kPassingDepth, 0.05f}) {}

AutoplayBot::~AutoplayBot() = default;

void AutoplayBot::Start() {
    InputModule* input = sceneObject().scene() ? sceneObject().scene()->GetModule<InputModule>() : nullptr;
    if (!input) {
        Log::Error("[Autoplay] Start: the scene has no input module; the bot cannot drag");
        return;
    }
    auto source = std::make_unique<QueuedPointerSource>();
    _source = source.get();
    input->AddSource(std::move(source));
    // A brisk swipe: four screen widths a second (a phone screen is some 7 cm wide).
    DragController::Settings finger;
    finger.maxWidthsPerSecond = 4.0f;
    _finger.emplace(*_source, finger);
}

void AutoplayBot::OnDestroy() {
    if (_finger)
        _finger->Release();
    _probe.Destroy();
}

void AutoplayBot::ForgetLevel() {
    if (_prepared && !_levelReported)
        ReportLevel("left");
    _lastWall = static_cast<std::size_t>(-1);
    _pacer.Reset();
    _level.Reset();
    _prepared = false;
    _levelReported = false;
    _walls.clear();
    _nextOutcome = 0;
    _passes = 0;
}

void AutoplayBot::Update() {
    Scene* scene = sceneObject().scene();
    if (!scene)
        return;
    _pacer.Tick(DragPacer::Clock::Now());
    if (!_player)
        _player = scene->FindObjectOfType<PlayerView>();
    if (!_surface)
        _surface = scene->FindObjectOfType<Corvix::Scripts::Views::Ui::ScreenInputPoller>();
    if (!_level || IsLeaving(*_level)) {
        ForgetLevel();
        Ref<LevelView> found = scene->FindObjectOfType<LevelView>();
        // A level being torn down stays on the scene until the end of the frame: not a new one.
        if (!found || IsLeaving(*found))
            return;
        _level = found;
    }
    if (!_prepared && !PrepareLevel())
        return;
    WatchOutcomes();
    Steer();
}

bool AutoplayBot::PrepareLevel() {
    // A level is ready once it has collected its walls, and the player is back on its feet.
    if (!_player || _player->ragdoll() || !_player->animator() || _level->gateViews().empty())
        return false;
    if (!_probe.isBuilt()) {
        std::string error;
        if (!_probe.Build(*_player->animator(), *sceneObject().scene(), error)) {
            Log::Error(Str("[Autoplay] cannot try poses: ", error));
            _player.Reset();  // looked up and tried again next frame
            return false;
        }
    }
    _levelName = WithoutCloneSuffix(_level->sceneObject().name());
    const float characterZ = _player->transform().position().z;
    const std::vector<Ref<GateView>>& gates = _level->gateViews();
    for (std::size_t i = 0; i < gates.size(); ++i) {
        Wall wall;
        wall.gate = gates[i];
        if (gates[i]) {
            wall.name = gates[i]->sceneObject().name();
            _finder.Find(gates[i]->sceneObject(), characterZ, _windows);
            const int widest = WindowFinder::Widest(_windows);
            if (widest >= 0) {
                wall.hasWindow = true;
                wall.window = _windows[static_cast<std::size_t>(widest)];
            }
        }
        const long long index = static_cast<long long>(i + 1);
        if (wall.hasWindow) {
            EventLog::Write("autoplay", {{"event", "window"},
                                         {"level", _levelName},
                                         {"wall", wall.name},
                                         {"index", index},
                                         {"from", wall.window.from},
                                         {"to", wall.window.to}});
        } else {
            EventLog::Write(
                "autoplay",
                {{"event", "window"}, {"level", _levelName}, {"wall", wall.name}, {"index", index}});
        }
        _walls.push_back(std::move(wall));
    }
    _prepared = true;
    return true;
}

void AutoplayBot::WatchOutcomes() {
    if (_levelReported)
        return;
    // A wall has arrived once it is behind the character (the level's own rule); the player
    // in ragdoll means the wall still to come was touched.
    while (_nextOutcome < _walls.size()) {
        const Wall& wall = _walls[_nextOutcome];
        const bool arrived = !wall.gate || wall.gate->transform().position().z < 0.0f;
        if (_player && _player->ragdoll()) {
            ReportOutcome(_nextOutcome, false);
            ReportLevel("hit");
            return;
        }
        if (!arrived)
            return;
        ReportOutcome(_nextOutcome, true);
    }
    ReportLevel("completed");
}

void AutoplayBot::ReportOutcome(std::size_t index, bool passed) {
    const Wall& wall = _walls[index];
    ++_nextOutcome;
    _passes += passed ? 1 : 0;
    const char* result = passed ? "pass" : "hit";
    char window[96];
    if (wall.hasWindow) {
        std::snprintf(window, sizeof(window), "window %.3f-%.3f (aim %.3f)", wall.window.from, wall.window.to,
                      wall.window.aim());
    } else {
        std::snprintf(window, sizeof(window), "no window");
    }
    std::printf("[Autoplay] %s wall %zu/%zu %s: %s %s\n", _levelName.c_str(), index + 1, _walls.size(),
                wall.name.c_str(), window, result);
    std::fflush(stdout);
    EventLog::Write("autoplay", {{"event", "outcome"},
                                 {"level", _levelName},
                                 {"wall", wall.name},
                                 {"index", static_cast<long long>(index + 1)},
                                 {"result", result}});
}

void AutoplayBot::ReportLevel(const char* ending) {
    _levelReported = true;
    std::printf("[Autoplay] %s: %d/%zu walls passed, %s\n", _levelName.c_str(), _passes, _walls.size(),
                ending);
    std::fflush(stdout);
}

void AutoplayBot::Steer() {
    if (!_finger || !_player || !_level)
        return;
    if (_levelReported || _player->ragdoll() || !_level->playing()) {
        return;  // nothing to steer: drags would be dropped by the game anyway
    }
    // The nearest wall still passing through or ahead of the body, and the one after it.
    std::size_t first = _walls.size();
    for (std::size_t i = 0; i < _walls.size(); ++i) {
        if (_walls[i].gate && _walls[i].gate->transform().position().z > -kPassingDepth) {
            first = i;
            break;
        }
    }
    if (first == _walls.size())
        return;
    WallAhead ahead[2];
    for (std::size_t k = 0; k < 2 && first + k < _walls.size(); ++k) {
        const Wall& wall = _walls[first + k];
        ahead[k] = WallAhead{wall.gate ? wall.gate->transform().position().z : 0.0f,
                             wall.hasWindow && wall.gate, wall.window};
    }
    // The walls' speed, seen from how far the nearest one came since it was last seen to move.
    // They move in the physics steps: per step time, not per frame time, which is shorter or
    // longer than a step and would read a frame without a step as a halt and the next as a rush.
    const float z = ahead[0].z;
    const float fixedTime = Time::fixedTime();
    if (_lastWall == first && fixedTime > _lastFixedTime && _lastZ > z)
        _wallSpeed = (_lastZ - z) / (fixedTime - _lastFixedTime);
    if (_lastWall != first || _lastZ != z) {
        _lastWall = first;
        _lastZ = z;
        _lastFixedTime = fixedTime;
    }
    // The play update divides a drag's pixels by the surface's width in UI units, which differ
    // from pixels whenever the canvas scales (the game renders below the window's size).
    const float surfaceWidth = _surface ? _surface->rect().width : 0.0f;
    if (surfaceWidth > 0 && Screen::width() > 0)
        _finger->motionPerWidth(kMotionPerSurfaceWidth * static_cast<float>(Screen::width()) / surfaceWidth);
    // Paced so that the game reads every move, the finger reaches its full speed at any frame rate.
    const DragController::Settings& finger = _finger->settings();
    const AimSettings aimSettings{_wallSpeed, finger.maxWidthsPerSecond * finger.motionPerWidth,
                                  kPassingDepth};
    const std::optional<float> aim =
        ChooseAim(&ahead[0], first + 1 < _walls.size() ? &ahead[1] : nullptr, aimSettings);
    if (!aim)
        return;
    // The animator moves the pose on by one frame after the motion time is set, and that pose is
    // what the next physics step meets: aim that much earlier.
    float lead = 0;
    if (Ref<Animator> animator = _player->animator()) {
        const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
        if (info.length() > 0)
            lead = std::clamp(info.speed() * Time::deltaTime() / info.length(), 0.0f, 0.1f);
    }
    const float target = std::clamp(*aim - lead, 0.0f, 1.0f);
    if (!_pacer.mayMove()) {
        _pacer.Hold();
        return;
    }
    EventSystem* events = EventSystem::Current();
    const float threshold = events ? events->dragThresholdPixels() : EventSystem::kDefaultDragThresholdPixels;
    const bool moved = _finger->Update(
        _player->motionTime(), target, _pacer.seconds(),
        Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())), threshold);
    _pacer.Moved(moved);
}
