#pragma once
// The host's screenshots: every Nth frame into a folder and the last frame into a file, read from
// the render device's screen target (offscreen in headless runs, the window's in window mode).

#include <string>

#include "platform/host/CommandLine.h"

namespace platform {

class OffscreenCapture {
public:
    explicit OffscreenCapture(const HostOptions& options);

    // Whether any screenshot was asked for (headless runs then need an offscreen context).
    bool wanted() const { return _every > 0 || !_lastFile.empty(); }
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
};

}  // namespace platform
