#pragma once
// Draws a character template's silhouette at chosen motion times: the template is instantiated
// once, posed by playing one animator state at each time with an explicit Update(0), and seen by
// an orthographic camera looking along +z that draws everything flat black.

#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "tools/character/PosableCharacter.h"
#include "tools/silhouette/SilhouetteOptions.h"

class SilhouetteRenderer {
public:
    // The view: x from -kHalfExtent to +kHalfExtent metres and y from kCentreY - kHalfExtent up,
    // enough for the whole jump with arms raised.
    static constexpr float kHalfExtent = 1.45f;
    static constexpr float kCentreY = 1.3f;

    // Needs a current engine with a graphics context and the resource store rooted. False with
    // `error` saying why when the template has no animator or lacks `state` on layer 0.
    bool Load(const std::string& characterPath, const std::string& state, std::string& error);
    // Poses the character at `normalizedTime` and renders one `sizePixels` square frame into
    // `rgba` (RGBA8, bottom row first); black where the body is, clear or white elsewhere.
    bool Draw(float normalizedTime, int sizePixels, bool whiteBackground, std::vector<unsigned char>& rgba,
              std::string& error);

    platform::Animator* animator() const { return _body.animator(); }
    platform::SceneObject* character() const { return _body.character(); }

    // The whole command: makes an engine and an offscreen context, draws every time of
    // `options` side by side and writes the PNG. Returns the exit status (0 written, 1 failed),
    // the reason logged.
    static int Run(const SilhouetteOptions& options);

private:
    PosableCharacter _body;
    platform::Ref<platform::Camera> _camera;
};

// Places `frame` (size x size, RGBA8) as the `index`-th square of a strip of `count` frames.
void CopyIntoStrip(const std::vector<unsigned char>& frame, int size, int index, int count,
                   std::vector<unsigned char>& strip);
