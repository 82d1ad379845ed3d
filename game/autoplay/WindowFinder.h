#pragma once
// Which stretches of the jump get the character through one wall. The wall is brought to the
// character (every limb is tried where it would be with the wall at the character's depth, and
// at depths around it while the wall passes through the body) at evenly spaced points of the
// motion; neighbouring points that pass make one window.

#include <string>
#include <vector>

#include "game/autoplay/PoseProbe.h"

struct MotionWindow {
    float from = 0;  // first passing motion time of the run
    float to = 0;    // last passing motion time of the run
    float width() const { return to - from; }
    float aim() const { return (from + to) * 0.5f; }
};

class WindowFinder {
public:
    struct Settings {
        // Motion time between two tried poses.
        float timeStep = 0.005f;
        // Depths (metres along z, either side of the character) at which the wall is tried, in
        // steps no thicker than half of the thinnest wall so a limb cannot slip between two.
        float depthReach = 0.5f;
        float depthStep = 0.05f;
    };

    WindowFinder(PoseProbe& probe, std::string state, Settings settings);

    // Every passing window of `wall` in motion order into `out` (cleared first). `characterZ` is
    // the depth the character stands at; the wall's own depth is read from its transform now.
    void Find(const platform::SceneObject& wall, float characterZ, std::vector<MotionWindow>& out);
    // Whether the pose at `motionTime` passes `wall` (brought to `characterZ` as Find does).
    bool Passes(const platform::SceneObject& wall, float characterZ, float motionTime);

    // Index of the widest window (the first of equally wide ones), or -1 for none.
    static int Widest(const std::vector<MotionWindow>& windows);

    const Settings& settings() const { return _settings; }

private:
    bool PosePasses(const platform::SceneObject& wall, float shiftZ) const;

    PoseProbe& _probe;
    std::string _state;
    Settings _settings;
};
