/*
 * Decides after each frame which screenshots are due and gathers their failures in one flag for
 * the host's exit status. Event lines only set the frame at which a picture is due; AfterFrame
 * takes it once that frame is drawn. Finish runs after the last frame, writes the final picture
 * and returns the flag.
 */
#include "platform/host/OffscreenCapture.h"

#include <cstdio>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/render/Screenshot.h"

namespace platform {

OffscreenCapture::OffscreenCapture(const HostOptions& options)
    : _every(options.screenshotEvery), _dir(options.screenshotDir), _lastFile(options.screenshot) {
    for (const HostOptions::EventShot& asked : options.screenshotOn)
        _shots.push_back({asked});
}

void OffscreenCapture::OnEventLine(std::string_view line) {
    for (Shot& shot : _shots) {
        if (shot.dueFrame >= 0)
            continue;
        // "kind" or "kind:event" (the record's "event" field, as in level:completed).
        const std::string& asked = shot.asked.kind;
        // For level:completed the line must hold both "kind":"level" and "event":"completed".
        // Without a colon, substr(0, npos) keeps the whole text and the kind alone decides.
        const std::size_t colon = asked.find(':');
        const std::string kind = "\"kind\":\"" + asked.substr(0, colon) + "\"";
        const std::string event =
            colon == std::string::npos ? std::string() : "\"event\":\"" + asked.substr(colon + 1) + "\"";
        // The count rises last in the chain, so lines that do not match leave it alone. With
        // occurrence 2 and a delay of 3, a second match during frame 10 makes frame 13 due.
        if (line.find(kind) != std::string_view::npos &&
            (event.empty() || line.find(event) != std::string_view::npos) &&
            ++shot.seen == shot.asked.occurrence)
            shot.dueFrame = _frame + shot.asked.delayFrames;
    }
}

void OffscreenCapture::AfterFrame(int frameIndex) {
    for (Shot& shot : _shots) {
        if (shot.taken || shot.dueFrame < 0 || shot.dueFrame > frameIndex)
            continue;
        shot.taken = true;
        if (Screenshot::CaptureScreen(shot.asked.file))
            Log::Info(Str("[Host] screenshot of '", shot.asked.kind, "' written to ", shot.asked.file));
        else
            _ok = false;
    }
    // Events from here on belong to the next frame, so one without a delay is due when that frame
    // ends.
    _frame = frameIndex + 1;
    // With _every at 30, index 29 is the first to pass and gives frame_000030.png.
    if (_every <= 0 || (frameIndex + 1) % _every != 0)
        return;
    if (!_dirReady) {
        std::error_code ec;
        std::filesystem::create_directories(_dir, ec);
        if (ec) {
            Log::Error(Str("[Host] screenshot folder '", _dir, "' cannot be made: ", ec.message()));
            _every = 0;
            _ok = false;
            return;
        }
        _dirReady = true;
    }
    char name[32];
    std::snprintf(name, sizeof(name), "frame_%06d.png", frameIndex + 1);
    if (!Screenshot::CaptureScreen((std::filesystem::path(_dir) / name).string())) {
        _every = 0;  // one error line, not one per frame
        _ok = false;
    }
}

bool OffscreenCapture::Finish() {
    // An event that never came is logged but leaves _ok as it was.
    for (const Shot& shot : _shots)
        if (!shot.taken)
            Log::Info(Str("[Host] no '", shot.asked.kind, "' event",
                          shot.asked.occurrence > 1 ? Str(" #", shot.asked.occurrence) : std::string(),
                          " came in time: ", shot.asked.file, " not written"));
    if (!_lastFile.empty()) {
        if (Screenshot::CaptureScreen(_lastFile)) {
            Log::Info(Str("[Host] screenshot written to ", _lastFile));
        } else {
            _ok = false;
        }
    }
    return _ok;
}

}  // namespace platform
