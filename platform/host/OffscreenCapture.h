#pragma once
// The host's screenshots: every Nth frame into a folder and the last frame into a file, read from
// the render device's screen target (offscreen in headless runs, the window's in window mode).

#include <string>
#include <string_view>
#include <vector>

#include "platform/host/CommandLine.h"

namespace platform {

class OffscreenCapture {
public:
    explicit OffscreenCapture(const HostOptions& options);

    // Whether any screenshot was asked for (headless runs then need an offscreen context).
    bool wanted() const { return _every > 0 || !_lastFile.empty() || !_shots.empty(); }
    bool watchesEvents() const { return !_shots.empty(); }
    // One line of the event stream: the first event of a watched kind schedules its picture.
    void OnEventLine(std::string_view line);
    // After frame `frameIndex` (0-based) has been drawn.
    void AfterFrame(int frameIndex);
    // After the last frame; false when a requested picture could not be written.
    bool Finish();

private:
    int _every = 0;
    std::string _dir;
    std::string _lastFile;
    bool _ok = true;
    bool _dirReady = false;
    struct Shot {
        HostOptions::EventShot asked;
        int seen = 0;       // events of the kind so far
        int dueFrame = -1;  // -1: its event has not happened yet
        bool taken = false;
    };
    std::vector<Shot> _shots;
    int _frame = 0;  // the frame being run, 0-based
};

}  // namespace platform
