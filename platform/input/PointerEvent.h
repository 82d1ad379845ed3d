#pragma once
// One change of one pointer (a finger or the mouse) as a pointer source reports it.
//
// Positions are screen pixels of the render target measured from its bottom-left corner, y up,
// the space the UI's canvases are laid out in. They may lie outside the screen (a press that
// was dragged off the window keeps reporting where it is).

#include "platform/core/MathTypes.h"

namespace platform {

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
    PointerPhase phase = PointerPhase::Move;
    // 0 and up. Sources that mix the mouse and fingers give the mouse 0 and fingers 1 and up.
    int pointerId = 0;
    Vector2 position;
};

const char* PointerPhaseName(PointerPhase phase);

}  // namespace platform
