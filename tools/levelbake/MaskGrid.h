#pragma once
// Grids of on/off cells for baking wall holes, row 0 at the bottom, and the three operations the
// baker needs on them: grow by a radius, coarsen, and cover with as few rectangles as it can.

#include <vector>

struct MaskGrid {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> cells;  // width * height, row after row from the bottom; 1 = set

    MaskGrid() = default;
    MaskGrid(int w, int h)
        : width(w), height(h), cells(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0) {}
    // False outside the grid.
    bool At(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height &&
               cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(x)] != 0;
    }
    void Set(int x, int y, bool on) {
        cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
            on ? 1 : 0;
    }
    int Count() const;
};

// Every cell whose centre lies within `radius` cells (straight-line, centre to centre) of the
// centre of a set cell. An exact distance transform, so wide radii cost no more than narrow ones.
MaskGrid Dilate(const MaskGrid& grid, float radius);

// One cell per `factor` x `factor` block, set when any cell of the block is. The grid's sides
// must be multiples of `factor`.
MaskGrid Coarsen(const MaskGrid& fine, int factor);

// Flips every cell.
MaskGrid Invert(const MaskGrid& grid);

struct CellRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Disjoint rectangles that together cover exactly the set cells. Greedy: from the lowest
// uncovered cell, grow along the row and then up (and, as a second try, up and then along);
// the try with fewer rectangles wins. Not always the fewest possible, but close on wall masks.
std::vector<CellRect> CoverWithRects(const MaskGrid& grid);
