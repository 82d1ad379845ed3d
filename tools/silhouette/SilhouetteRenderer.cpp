/*
 * Renders an animated character as a flat black shape at a list of motion times and joins the
 * frames into one PNG strip. Run drives it all: it builds the engine, registers the game types,
 * attaches an offscreen context and sets the resource root, and only then loads the character,
 * since loading relies on all of these. Each Draw poses the same loaded body, steps the engine
 * once and reads the screen back into a buffer that is reused from frame to frame. The first
 * failure ends the run before any PNG is written.
 */
#include "tools/silhouette/SilhouetteRenderer.h"

#include <cstring>

#include "app/GameTypes.h"
#include "platform/assets/Resources.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/host/OffscreenContext.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Screenshot.h"

// The frame is drawn through the ordinary screen path (one engine step of zero time) rather
// than a render texture of its own: the tool then sees exactly what a screen camera with a
// replacement colour sees, which is how the game's shadow camera draws too.

using namespace platform;

bool SilhouetteRenderer::Load(const std::string& characterPath, const std::string& state,
                              std::string& error) {
    if (!_body.Load(characterPath, state, error))
        return false;
    Ref<SceneObject> eye = SceneObject::Create("SilhouetteCamera");
    // With the half extent of 1.45 around 1.3, the view spans y from -0.15 to 2.75, leaving a
    // small margin below y = 0.
    eye->transform().position({0, kCentreY, -10});
    _camera = eye->AddComponent<Camera>();
    _camera->orthographic(true);
    _camera->orthographicSize(kHalfExtent);
    _camera->nearClipPlane(0.1f);
    _camera->farClipPlane(30);
    _camera->SetReplacementColor(Color(0, 0, 0, 1));
    return true;
}

bool SilhouetteRenderer::Draw(float normalizedTime, int sizePixels, bool whiteBackground,
                              std::vector<unsigned char>& rgba, std::string& error) {
    if (!_body.animator() || !_camera) {
        error = "nothing loaded";
        return false;
    }
    Screen::SetResolution(sizePixels, sizePixels, false);
    // The clear background is also black, so in that mode only alpha separates the body from what
    // is around it.
    _camera->backgroundColor(whiteBackground ? Color(1, 1, 1, 1) : Color(0, 0, 0, 0));
    _body.Pose(normalizedTime);
    Engine* engine = Engine::current();
    if (!engine) {
        error = "no engine";
        return false;
    }
    engine->Step(0);
    int width = 0;
    int height = 0;
    // The size must match exactly because CopyIntoStrip computes its offsets from the requested
    // size, not from what was read.
    if (!RenderDevice::ReadScreenPixels(rgba, width, height) || width != sizePixels || height != sizePixels) {
        error = "the frame could not be read back";
        return false;
    }
    return true;
}

void CopyIntoStrip(const std::vector<unsigned char>& frame, int size, int index, int count,
                   std::vector<unsigned char>& strip) {
    std::size_t rowBytes = static_cast<std::size_t>(size) * 4;
    std::size_t stripRow = rowBytes * static_cast<std::size_t>(count);
    // Each call of a run asks for the same total size, so squares copied earlier survive the
    // resize.
    strip.resize(stripRow * static_cast<std::size_t>(size));
    // A frame's rows are not contiguous in the strip. With size 256, count 9 and index 2, rowBytes
    // is 1024 and stripRow 9216, so row 1 lands at 9216 + 2048 = 11264.
    for (int y = 0; y < size; ++y)
        std::memcpy(
            &strip[stripRow * static_cast<std::size_t>(y) + rowBytes * static_cast<std::size_t>(index)],
            &frame[rowBytes * static_cast<std::size_t>(y)], rowBytes);
}

int SilhouetteRenderer::Run(const SilhouetteOptions& options) {
    int size = options.sizePixels;
    Engine engine(EngineOptions{1, size, size});
    RegisterAllGameTypes();
    std::string error;
    if (!OffscreenContext::EnsureAttached(error)) {
        Log::Error("[Silhouette] no offscreen rendering: " + error);
        return 1;
    }
    Resources::SetRoot(options.resources.empty() ? std::string(SG_DEFAULT_RESOURCES) : options.resources);
    // Declared after the engine, so it is destroyed first and releases its camera while the engine
    // still exists.
    SilhouetteRenderer renderer;
    if (!renderer.Load(options.characterPath, options.state, error)) {
        Log::Error("[Silhouette] loading '" + options.characterPath + "' failed: " + error);
        return 1;
    }
    int count = static_cast<int>(options.times.size());
    std::vector<unsigned char> frame;
    std::vector<unsigned char> strip;
    for (int i = 0; i < count; ++i) {
        if (!renderer.Draw(options.times[static_cast<std::size_t>(i)], size, options.whiteBackground, frame,
                           error)) {
            Log::Error("[Silhouette] drawing time " +
                       std::to_string(options.times[static_cast<std::size_t>(i)]) + " failed: " + error);
            return 1;
        }
        CopyIntoStrip(frame, size, i, count, strip);
    }
    if (!Screenshot::WritePng(options.outPath, size * count, size, strip.data()))
        return 1;
    Log::Info(Str("[Silhouette] wrote ", count, " frame(s) of '", options.state, "' to ", options.outPath));
    return 0;
}
