#pragma once
// Where the character is, seen along +z, at a point of its motion: its visible meshes and its
// limb colliders drawn into a grid on the CPU. The character is posed by the animator exactly as
// the game poses it (play the state at the time, update by zero), so a hole cut around this
// grid is where the body that the walls collide with really is.

#include <string>

#include "platform/core/SceneObject.h"
#include "tools/character/PosableCharacter.h"
#include "tools/levelbake/MaskGrid.h"

// The wall-space window of a grid: cell (0, 0) has its bottom-left corner at (left, bottom).
struct RasterFrame {
    float left = 0;
    float bottom = 0;
    float cellSize = 0;
    int width = 0;
    int height = 0;
};

class PoseRaster {
public:
    // Needs a current engine with the store rooted; no graphics context. False with `error`
    // when the template does not load, has no animator, or lacks `state` on layer 0.
    bool Load(const std::string& characterPath, const std::string& state, std::string& error);
    // Holds the pose at `normalizedTime` (0 start, 1 end) of the state.
    void Pose(float normalizedTime);
    // Cells whose centre is inside the projection of a visible mesh or of a collider.
    MaskGrid Cover(const RasterFrame& frame) const;

    platform::SceneObject* character() const { return _body.character(); }

private:
    PosableCharacter _body;
};
