#pragma once
// The outside of a set of boxes that touch or overlap, as one mesh: a wall built of many box
// children keeps only the faces that can be seen. A face that lies against a neighbour, and the
// part of a face that another box covers, are left out; what is left of each box's face is cut
// into as few rectangles as its neighbours allow. Each rectangle keeps its box's normal, colour
// and uv mapping, so the picture is the one the boxes drew, without the pixels drawn and then
// covered, and with fewer and larger triangles.
//
// It applies to a box mesh (every triangle on its bounds, covering them once, with flat normals,
// one colour and a uv that runs evenly over each face, as the built-in cube) drawn through
// matrices that keep the parent's axes (turns by right angles, scales, mirrors, moves).

#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/render/MeshMerge.h"

namespace platform {

class Mesh;

class BoxSurface {
public:
    // Whether `mesh` is a box mesh as above; the face layout it reads is kept for Append.
    bool Read(const Mesh& mesh);
    // Appends to `out` the outside of the boxes the read mesh draws through each of `toParent`;
    // false, with `out` untouched, when a matrix turns the box off the parent's axes or the boxes
    // need too fine a grid to cut them on. `acrossBoxes` also joins the faces of neighbouring
    // boxes into one rectangle, for a material that reads no uv: the uv of such a rectangle
    // follows the first box's mapping only.
    bool Append(const std::vector<Matrix4x4>& toParent, bool acrossBoxes, MergedArrays& out) const;

private:
    // A face of the box: its uv at the face's minimum corner and per unit along the face's two
    // other axes, (axis + 1) % 3 and (axis + 2) % 3.
    struct Face {
        bool present = false;
        Vector2 uvAt;
        Vector2 uvPerU;
        Vector2 uvPerV;
    };
    // Faces by axis * 2 + (outward side > 0).
    Vector3 _min, _max;
    Face _faces[6];
    Color _color = Color::white();
    bool _withColors = false;
    // The sign of (b - a) x (c - a) . outward normal of the mesh's triangles.
    float _frontSign = 1;
};

}  // namespace platform
