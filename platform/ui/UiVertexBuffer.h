#pragma once
// The quads one graphic adds to its canvas, in the graphic's local space (the origin is its
// pivot). The canvas moves them into screen space and joins them into its batches.

#include <vector>

#include "platform/core/MathTypes.h"

namespace platform {

struct UiVertex {
    Vector2 position;
    Vector2 uv;
    Color color;
};

class UiVertexBuffer {
public:
    // Four corners: bottom-left, top-left, top-right, bottom-right; `uv` the matching texture rectangle.
    void AddQuad(Rect position, Rect uv, Color color) {
        _vertices.push_back({{position.x, position.y}, {uv.x, uv.y}, color});
        _vertices.push_back({{position.x, position.y + position.height}, {uv.x, uv.y + uv.height}, color});
        _vertices.push_back({{position.x + position.width, position.y + position.height},
                             {uv.x + uv.width, uv.y + uv.height},
                             color});
        _vertices.push_back({{position.x + position.width, position.y}, {uv.x + uv.width, uv.y}, color});
    }
    void Clear() { _vertices.clear(); }
    const std::vector<UiVertex>& vertices() const { return _vertices; }
    int quadCount() const { return static_cast<int>(_vertices.size() / 4); }

private:
    std::vector<UiVertex> _vertices;
};

}  // namespace platform
