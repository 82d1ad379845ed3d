#pragma once
// One baked wall: a square slab standing on the floor, centred on x = 0, with a hole that is the
// character's outline over a short window around one motion time, grown by a margin; its colliders as
// rectangles of the mask and its render mesh, both in the wall's own space (the slab's mid-plane at z = 0).

#include <cstdint>
#include <vector>

#include "platform/core/MathTypes.h"
#include "tools/levelbake/LevelDescription.h"
#include "tools/levelbake/MaskGrid.h"
#include "tools/levelbake/PoseRaster.h"

struct WallMesh {
    std::vector<platform::Vector3> vertices;
    std::vector<platform::Vector3> normals;
    std::vector<platform::Vector2> uv;
    std::vector<std::uint32_t> triangles;
};

struct BakedWall {
    WallDescription description;
    float z = 0;                  // distance from the player along +z
    MaskGrid solid;               // set where the wall stands
    std::vector<CellRect> boxes;  // disjoint, covering exactly the solid cells
    WallMesh mesh;
};

class WallBaker {
public:
    static constexpr float kWidth = 4.5f;   // metres, x from -2.25 to 2.25
    static constexpr float kHeight = 4.5f;  // metres, y from 0
    static constexpr float kThickness = 0.25f;
    static constexpr float kCellSize = 0.05f;
    static constexpr int kFine = 4;  // the pose is drawn at a quarter of a cell
    static constexpr int kColumns = 90;
    static constexpr int kRows = 90;
    // Motion time either side of a wall's own whose poses pass too, drawn at this many samples
    // a side.
    static constexpr float kWindow = 0.02f;
    static constexpr int kWindowSamples = 4;

    // The frame of the mask cells.
    static RasterFrame CellFrame();

    // Poses `raster`'s character at the wall's time and cuts its hole.
    static BakedWall Bake(PoseRaster& raster, const WallDescription& wall, float z);
    // The hole of `cover` (fine cells where the body is): every mask cell that any fine cell
    // within `margin` metres of the body touches.
    static MaskGrid HoleFromCover(const MaskGrid& cover, float margin);
    // Front (-z, towards the player) and back faces from `boxes`, and side faces wherever a
    // solid cell borders a hole cell or the slab's outline; normals point out of the wall, and
    // uv spans the slab's face from (0, 0) at its bottom-left corner seen along +z to (1, 1).
    static WallMesh BuildMesh(const MaskGrid& solid, const std::vector<CellRect>& boxes);
};
