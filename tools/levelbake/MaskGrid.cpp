/*
 * Grows, coarsens, flips and covers grids of cells. Dilate sends the columns and then the rows
 * through DistanceLine and compares the squared distances with the radius. CoverWithRects runs
 * Cover in both growth orders, and Cover clears a working copy rectangle by rectangle. Input grids
 * stay unchanged, and no state outlives a call.
 */
#include "tools/levelbake/MaskGrid.h"

#include <cmath>
#include <limits>

// Dilation runs on the exact squared distance transform (lower envelope of parabolas, one pass
// along the columns and one along the rows) rather than stamping a disc per set cell: the
// baker's fine grids are 360 cells a side and margins reach a dozen cells.

namespace {

// Height for "no set cell here". It is finite because subtracting two infinite heights in
// DistanceLine would give NaN.
constexpr double kFar = 1e20;

// Squared distance along one line: `f` holds 0 at set cells and kFar elsewhere; `v` and `z` are
// scratch (the parabolas of the lower envelope and where each takes over).
void DistanceLine(const std::vector<double>& f, std::vector<double>& out, std::vector<int>& v,
                  std::vector<double>& z) {
    const int n = static_cast<int>(f.size());
    v.assign(static_cast<std::size_t>(n), 0);
    z.assign(static_cast<std::size_t>(n) + 1, 0);
    // The constant term of the parabola (x - i)^2 + f[i]; equating two parabolas gives the
    // crossing s below. With set cells at 1 and 4, s = (16 - 1) / 6 = 2.5, so cell 2 measures from
    // 1 and cell 3 from 4.
    auto at = [&](int i) { return f[static_cast<std::size_t>(i)] + double(i) * double(i); };
    int k = 0;
    z[0] = -std::numeric_limits<double>::infinity();
    z[1] = std::numeric_limits<double>::infinity();
    for (int q = 1; q < n; ++q) {
        int p = v[static_cast<std::size_t>(k)];
        double s = (at(q) - at(p)) / (2.0 * (q - p));
        // If the new parabola overtakes the top one before that one's own stretch begins, the top
        // one is nowhere lowest and is dropped. z[0] is minus infinity, so k stops at 0.
        while (s <= z[static_cast<std::size_t>(k)]) {
            --k;
            p = v[static_cast<std::size_t>(k)];
            s = (at(q) - at(p)) / (2.0 * (q - p));
        }
        ++k;
        v[static_cast<std::size_t>(k)] = q;
        z[static_cast<std::size_t>(k)] = s;
        // Stops the reading loop below at the last parabola; this entry is why z needs n + 1
        // places.
        z[static_cast<std::size_t>(k) + 1] = std::numeric_limits<double>::infinity();
    }
    out.assign(static_cast<std::size_t>(n), 0);
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[static_cast<std::size_t>(k) + 1] < q)
            ++k;
        const int p = v[static_cast<std::size_t>(k)];
        out[static_cast<std::size_t>(q)] = double(q - p) * double(q - p) + f[static_cast<std::size_t>(p)];
    }
}

}  // namespace

int MaskGrid::Count() const {
    int n = 0;
    for (unsigned char c : cells)
        n += c != 0 ? 1 : 0;
    return n;
}

MaskGrid Dilate(const MaskGrid& grid, float radius) {
    MaskGrid out(grid.width, grid.height);
    // DistanceLine writes z[1], so it needs a line of at least one cell.
    if (grid.width == 0 || grid.height == 0)
        return out;
    std::vector<double> column(static_cast<std::size_t>(grid.height));
    std::vector<double> squared(grid.cells.size(), kFar);
    std::vector<double> line;
    std::vector<int> v;
    std::vector<double> z;
    for (int x = 0; x < grid.width; ++x) {
        for (int y = 0; y < grid.height; ++y)
            column[static_cast<std::size_t>(y)] = grid.At(x, y) ? 0 : kFar;
        DistanceLine(column, line, v, z);
        for (int y = 0; y < grid.height; ++y)
            squared[static_cast<std::size_t>(y) * static_cast<std::size_t>(grid.width) +
                    static_cast<std::size_t>(x)] = line[static_cast<std::size_t>(y)];
    }
    std::vector<double> row(static_cast<std::size_t>(grid.width));
    const double limit = double(radius) * double(radius);
    for (int y = 0; y < grid.height; ++y) {
        for (int x = 0; x < grid.width; ++x)
            row[static_cast<std::size_t>(x)] =
                squared[static_cast<std::size_t>(y) * static_cast<std::size_t>(grid.width) +
                        static_cast<std::size_t>(x)];
        // Adds the sideways part to the column distances: a set cell 3 across and 4 up gives 16 +
        // 9 = 25, which radius 5 just includes.
        DistanceLine(row, line, v, z);
        for (int x = 0; x < grid.width; ++x)
            out.Set(x, y, line[static_cast<std::size_t>(x)] <= limit);
    }
    return out;
}

MaskGrid Coarsen(const MaskGrid& fine, int factor) {
    MaskGrid out(fine.width / factor, fine.height / factor);
    // At factor 4, fine cells 8 to 11 fall into coarse cell 2. Set checks no bounds, which is why
    // the sides must be multiples of the factor.
    for (int y = 0; y < fine.height; ++y)
        for (int x = 0; x < fine.width; ++x)
            if (fine.At(x, y))
                out.Set(x / factor, y / factor, true);
    return out;
}

MaskGrid Invert(const MaskGrid& grid) {
    MaskGrid out = grid;
    for (unsigned char& c : out.cells)
        c = c != 0 ? 0 : 1;
    return out;
}

namespace {

std::vector<CellRect> Cover(const MaskGrid& grid, bool alongRowFirst) {
    // Cells still to cover. Clearing each finished rectangle here keeps the rectangles disjoint,
    // and scanning from the bottom left means growth only has to look right and up.
    MaskGrid left = grid;
    std::vector<CellRect> rects;
    auto rowFree = [&](int y, int x0, int w) {
        for (int x = x0; x < x0 + w; ++x)
            if (!left.At(x, y))
                return false;
        return true;
    };
    auto columnFree = [&](int x, int y0, int h) {
        for (int y = y0; y < y0 + h; ++y)
            if (!left.At(x, y))
                return false;
        return true;
    };
    for (int y = 0; y < grid.height; ++y) {
        for (int x = 0; x < grid.width; ++x) {
            if (!left.At(x, y))
                continue;
            CellRect r{x, y, 1, 1};
            if (alongRowFirst) {
                while (left.At(r.x + r.width, y))
                    ++r.width;
                while (r.y + r.height < grid.height && rowFree(r.y + r.height, r.x, r.width))
                    ++r.height;
            } else {
                while (left.At(x, r.y + r.height))
                    ++r.height;
                while (r.x + r.width < grid.width && columnFree(r.x + r.width, r.y, r.height))
                    ++r.width;
            }
            for (int yy = r.y; yy < r.y + r.height; ++yy)
                for (int xx = r.x; xx < r.x + r.width; ++xx)
                    left.Set(xx, yy, false);
            rects.push_back(r);
        }
    }
    return rects;
}

}  // namespace

std::vector<CellRect> CoverWithRects(const MaskGrid& grid) {
    std::vector<CellRect> rows = Cover(grid, true);
    std::vector<CellRect> columns = Cover(grid, false);
    // A tie keeps the row-first try: cells (0,0), (1,0) and (0,1) take two rectangles either way,
    // so the 2 x 1 and the 1 x 1 are returned.
    return columns.size() < rows.size() ? columns : rows;
}
