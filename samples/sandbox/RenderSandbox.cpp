/*
 * Shows live shadows and debug drawing together. Start prepares the shadow camera, gives its
 * texture to the board and draws the fixed lines and dots once under the debug root. Update then
 * swings the arms from the clock, and OnDestroy disposes of the shadow camera.
 */
#include "samples/sandbox/RenderSandbox.h"

#include <cmath>

#include "kit/debugs/Drawer.h"
#include "kit/debugs/LineDrawer.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Time.h"

using namespace platform;
using Corvix::Scripts::Presentations::Drawer;
using Corvix::Scripts::Presentations::LineDrawer;

void RenderSandbox::RegisterFields(TypeBuilder<RenderSandbox>& t) {
    t.Field("_shadowCamera", &RenderSandbox::_shadowCamera)
        .Field("_board", &RenderSandbox::_board)
        .Field("_leftArm", &RenderSandbox::_leftArm)
        .Field("_rightArm", &RenderSandbox::_rightArm)
        .Field("_debugRoot", &RenderSandbox::_debugRoot)
        .Field("_swingDegrees", &RenderSandbox::_swingDegrees);
}

void RenderSandbox::Start() {
    if (_shadowCamera) {
        // The camera is initialized before its texture is asked for, and the board is set up only
        // when there is a camera to supply one.
        _shadowCamera->Initialize();
        if (_board)
            _board->Initialize(_shadowCamera->shadowTexture());
    }
    Drawer drawer(_debugRoot.get());
    // A hexagon around the figure in the x-y plane, a ring on the floor and two dots.
    std::vector<Vector2> hexagon;
    // Corners lie 60 degrees apart around (0, 1.1), with radii 1.6 across and 1.4 up. The first is
    // (1.6, 1.1) and the second about (0.8, 2.31).
    for (int i = 0; i < 6; ++i) {
        float a = Mathf::PI / 3 * i;
        hexagon.emplace_back(std::cos(a) * 1.6f, 1.1f + std::sin(a) * 1.4f);
    }
    drawer.DrawLoopPath(hexagon, Color(0.1f, 0.9f, 0.3f, 1), 0.05f);
    drawer.DrawPath({{-2.2f, 0.05f}, {-1.6f, 0.6f}, {-2.2f, 1.2f}}, Color(1, 0.2f, 0.8f, 1), 0.06f);
    LineDrawer ring(0.06f, _debugRoot.get());
    ring.DrawCircle(Vector3(0, 0.02f, 0), 1.3f, Color(1, 0.9f, 0.1f, 1));
    drawer.DrawDot(Vector3(-2.6f, 4.6f, 4.5f), Color(1, 0.3f, 0.3f, 1));
    drawer.DrawDot(Vector3(2.6f, 4.6f, 4.5f), Color(0.3f, 0.5f, 1, 1));
}

void RenderSandbox::Update() {
    // One full swing takes pi seconds, about 3.14. The arms mirror each other: with 50 degrees the
    // left goes between -80 and 20 while the right goes between 80 and -20.
    float swing = std::sin(Time::time() * 2.0f) * _swingDegrees;
    if (_leftArm)
        _leftArm->localEulerAngles(Vector3(0, 0, -30 + swing));
    if (_rightArm)
        _rightArm->localEulerAngles(Vector3(0, 0, 30 - swing));
}

void RenderSandbox::OnDestroy() {
    if (_shadowCamera)
        _shadowCamera->Dispose();
}
