#include "game/autoplay/WindowFinder.h"

// Sampling the motion was chosen over solving for the contact times: the poses come from
// keyframes blended per bone, and the walls are free-form sets of boxes, so a sample every
// 0.005 of the motion (finer than a drag can place the pose) is simple and exact enough.

#include <cmath>

#include "platform/core/Transform.h"

using namespace platform;

WindowFinder::WindowFinder(PoseProbe& probe, std::string state, Settings settings)
    : _probe(probe), _state(std::move(state)), _settings(settings) {}

bool WindowFinder::PosePasses(const SceneObject& wall, float shiftZ) const {
    const int steps = _settings.depthStep > 0
                          ? static_cast<int>(std::floor(_settings.depthReach / _settings.depthStep + 1e-4f))
                          : 0;
    for (int i = -steps; i <= steps; ++i) {
        const float depth = shiftZ + static_cast<float>(i) * _settings.depthStep;
        if (_probe.Touches(wall, Vector3(0, 0, depth)))
            return false;
    }
    return true;
}

bool WindowFinder::Passes(const SceneObject& wall, float characterZ, float motionTime) {
    _probe.Pose(_state, motionTime);
    return PosePasses(wall, wall.transform().position().z - characterZ);
}

void WindowFinder::Find(const SceneObject& wall, float characterZ, std::vector<MotionWindow>& out) {
    out.clear();
    if (!_probe.isBuilt() || !(_settings.timeStep > 0))
        return;
    // The limbs move towards the wall instead of the wall towards them: nothing visible moves.
    const float shiftZ = wall.transform().position().z - characterZ;
    const int samples = static_cast<int>(std::round(1.0f / _settings.timeStep));
    bool open = false;
    for (int i = 0; i <= samples; ++i) {
        const float t = i == samples ? 1.0f : static_cast<float>(i) * _settings.timeStep;
        _probe.Pose(_state, t);
        const bool passes = PosePasses(wall, shiftZ);
        if (passes && !open) {
            out.push_back(MotionWindow{t, t});
            open = true;
        } else if (passes) {
            out.back().to = t;
        } else {
            open = false;
        }
    }
}

int WindowFinder::Widest(const std::vector<MotionWindow>& windows) {
    int best = -1;
    for (int i = 0; i < static_cast<int>(windows.size()); ++i)
        if (best < 0 ||
            windows[static_cast<std::size_t>(i)].width() > windows[static_cast<std::size_t>(best)].width())
            best = i;
    return best;
}
