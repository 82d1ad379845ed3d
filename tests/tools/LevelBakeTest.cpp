/*
 * Checks wall baking from the bottom up. Small hand-made grids test the mask operations, and their
 * rectangles then feed the mesh test. The parsers for the level list and the command line are
 * tested on literal text, including the wording of their errors. Last, the posed character is
 * turned into a mask and compared with its collider centres and with the rendered silhouette.
 * Grids count y upwards from the bottom row throughout.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/world/GateHoleMask.h"
#include "game/world/GateView.h"
#include "platform/assets/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/host/OffscreenContext.h"
#include "platform/physics/Collider.h"
#include "tests/support/EngineTest.h"
#include "tools/levelbake/LevelBaker.h"
#include "tools/levelbake/LevelDescription.h"
#include "tools/levelbake/MaskGrid.h"
#include "tools/levelbake/PoseRaster.h"
#include "tools/levelbake/WallBaker.h"
#include "tools/silhouette/SilhouetteRenderer.h"

namespace sgtest {
namespace {

using namespace platform;

// Rows top first, '#' set.
MaskGrid Grid(const std::vector<std::string>& rows) {
    // The first row sets the width, so there must be at least one row and none may be shorter than
    // the first.
    MaskGrid g(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    // The drawing is flipped: with three rows, y = 2 reads rows[0] and y = 0 reads rows[2].
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            g.Set(x, y, rows[static_cast<std::size_t>(g.height - 1 - y)][static_cast<std::size_t>(x)] == '#');
    return g;
}

TEST(MaskGridTest, DilateReachesEveryCellCentreWithinTheRadius) {
    // One set cell in the middle of a 9 x 9 grid. Cells at distance 1, sqrt 2, 2, sqrt 5...
    struct Row {
        float radius;
        int cells;
    };
    // The counts are the cell centres at most `radius` away: 1.5 takes in the diagonals at 1.41,
    // giving 1 + 4 + 4 = 9, and 2.3 adds the eight cells at 2.24 to the 13 of radius 2. Radius 4
    // just reaches the edge of the 9 x 9 grid, so nothing is clipped.
    const Row rows[] = {{0, 1}, {1, 5}, {1.5f, 9}, {2, 13}, {2.3f, 21}, {4, 49}};
    MaskGrid g(9, 9);
    g.Set(4, 4, true);
    for (const Row& row : rows)
        EXPECT_EQ(Dilate(g, row.radius).Count(), row.cells) << "radius " << row.radius;
    // Two cells far apart grow independently; the grid's edge clips.
    MaskGrid two(9, 1);
    two.Set(0, 0, true);
    two.Set(8, 0, true);
    MaskGrid grown = Dilate(two, 2);
    // Cells 0 to 2 and 6 to 8 are set, and 3 to 5 stay clear between them.
    for (int x = 0; x < 9; ++x)
        EXPECT_EQ(grown.At(x, 0), x <= 2 || x >= 6) << x;
}

TEST(MaskGridTest, CoarsenSetsABlockWhenAnyOfItsCellsIsSet) {
    MaskGrid fine(4, 4);
    fine.Set(3, 1, true);
    // Halving the indices puts fine cell (3, 1) into block (1, 0), so one set cell out of four is
    // enough.
    MaskGrid coarse = Coarsen(fine, 2);
    ASSERT_EQ(coarse.width, 2);
    ASSERT_EQ(coarse.height, 2);
    EXPECT_TRUE(coarse.At(1, 0));
    EXPECT_EQ(coarse.Count(), 1);
}

TEST(MaskGridTest, RectanglesCoverTheSetCellsOnceAndAreFew) {
    struct Row {
        const char* name;
        std::vector<std::string> rows;
        std::size_t rects;  // the fewest possible, counted by hand
    };
    const Row rows[] = {
        {"full", {"###", "###", "###"}, 1},
        {"L", {"#..", "#..", "###"}, 2},
        {"wall round a hole", {"#####", "#...#", "#...#", "#####"}, 4},
        {"diagonal", {".#", "#."}, 2},
        {"U open at the floor", {"#####", "##.##", "##.##"}, 3},
        {"empty", {"...", "..."}, 0},
    };
    for (const Row& row : rows) {
        MaskGrid g = Grid(row.rows);
        std::vector<CellRect> rects = CoverWithRects(g);
        EXPECT_EQ(rects.size(), row.rects) << row.name;
        MaskGrid count(g.width, g.height);
        // Counts how many rectangles cover each cell. The number of rectangles alone would miss an
        // overlap, a gap or a rectangle reaching over a clear cell; here a set cell must come to
        // exactly 1 and a clear one to 0.
        std::vector<int> hits(g.cells.size(), 0);
        for (const CellRect& r : rects)
            for (int y = r.y; y < r.y + r.height; ++y)
                for (int x = r.x; x < r.x + r.width; ++x)
                    ++hits[static_cast<std::size_t>(y * g.width + x)];
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
                EXPECT_EQ(hits[static_cast<std::size_t>(y * g.width + x)], g.At(x, y) ? 1 : 0)
                    << row.name << " cell " << x << "," << y;
    }
}

TEST(WallBakerTest, HoleOpensTheCellsWithinTheMarginOfTheBody) {
    // One fine cell of the body, (6, 6): inside mask cell (1, 1), whose fine cells are 4..7.
    MaskGrid cover(WallBaker::kFine * 3, WallBaker::kFine * 3);
    cover.Set(6, 6, true);
    MaskGrid tight = WallBaker::HoleFromCover(cover, 0);
    EXPECT_TRUE(tight.At(1, 1));
    EXPECT_EQ(tight.Count(), 1) << "no margin: only the body's own cell";
    // A margin of one mask cell (4 fine cells) reaches fine (2..10) along the axes and (3, 3)
    // on the diagonal (4.24 away): every cell of the 3 x 3 block opens.
    EXPECT_EQ(WallBaker::HoleFromCover(cover, WallBaker::kCellSize).Count(), 9);
}

// A wall of one 2 x 1 block and one with a single hole cell: the number of faces, and every
// triangle wound so that its normal (by the right-hand cross product of its first two edges, the
// engine's clockwise-from-the-front rule) is the stored vertex normal.
TEST(WallBakerTest, MeshHasFrontBackAndSideFacesWoundOutwards) {
    struct Row {
        const char* name;
        std::vector<std::string> rows;
        std::size_t quads;
    };
    // The fronts and backs follow the covering rectangles, the sides follow the outline. The block
    // is one rectangle, so 2 faces plus 4 sides, with the two cells sharing their long sides. The
    // ring needs four rectangles, so 8 faces, plus 4 outer sides and 4 round the hole: 16.
    const Row rows[] = {
        {"block", {"##"}, 2 + 4},
        {"wall round a hole", {"###", "#.#", "###"}, 4 * 2 + 4 + 4},
    };
    for (const Row& row : rows) {
        MaskGrid solid = Grid(row.rows);
        WallMesh mesh = WallBaker::BuildMesh(solid, CoverWithRects(solid));
        // Quads share no vertices, since faces meeting at an edge need different normals. The
        // block's 6 quads give 24 vertices and 36 indices.
        EXPECT_EQ(mesh.vertices.size(), row.quads * 4) << row.name;
        ASSERT_EQ(mesh.triangles.size(), row.quads * 6) << row.name;
        // Fatal checks, because the loop below uses vertex indices to read the normals too.
        ASSERT_EQ(mesh.normals.size(), mesh.vertices.size());
        ASSERT_EQ(mesh.uv.size(), mesh.vertices.size());
        for (std::size_t i = 0; i < mesh.triangles.size(); i += 3) {
            Vector3 a = mesh.vertices[mesh.triangles[i]], b = mesh.vertices[mesh.triangles[i + 1]],
                    c = mesh.vertices[mesh.triangles[i + 2]];
            Vector3 e1 = b - a, e2 = c - a;
            Vector3 n(e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x);
            Vector3 stored = mesh.normals[mesh.triangles[i]];
            // Only the sign matters, so the cross product is not normalised. A triangle without
            // area gives 0 and fails as well.
            EXPECT_GT(n.x * stored.x + n.y * stored.y + n.z * stored.z, 0)
                << row.name << " triangle " << i / 3;
        }
        for (Vector2 t : mesh.uv) {
            EXPECT_GE(t.x, 0);
            EXPECT_LE(t.x, 1);
        }
    }
}

TEST(LevelListTest, ReadsLevelsAndWalls) {
    LevelList list;
    std::string error;
    ASSERT_TRUE(LevelList::Parse(R"({"levels": [{"name": "Level01", "walls": [
        {"time": 0.25, "distance": 10, "margin": 0.1}, {"time": 1, "distance": 4.8, "margin": 0}]}]})",
                                 "list.json", list, error))
        << error;
    ASSERT_EQ(list.levels.size(), 1u);
    EXPECT_EQ(list.levels[0].name, "Level01");
    ASSERT_EQ(list.levels[0].walls.size(), 2u);
    EXPECT_FLOAT_EQ(list.levels[0].walls[1].distance, 4.8f);
    EXPECT_FLOAT_EQ(list.levels[0].walls[0].time, 0.25f);
}

TEST(LevelListTest, RefusesBrokenListsNamingFileAndPlace) {
    // A valid wall, spliced into the rows whose fault lies in a level's name, so that the wall
    // cannot be the cause of the error.
    const char* wall = R"({"time": 0, "distance": 10, "margin": 0.1})";
    struct Row {
        std::string text;
        const char* error;
    };
    // The place is written as a path with indices from 0. The third row has both an empty list and
    // an unknown key, and the key must be the one reported.
    const Row rows[] = {
        {"{", "list.json: top: not valid JSON"},
        {R"({"levels": []})", "list.json: levels: expected a list of at least one level"},
        {R"({"levels": [], "speed": 4})", "list.json: speed: unknown key"},
        {std::string(R"({"levels": [{"name": "A b", "walls": [)") + wall + "]}]}",
         "levels[0].name: expected a name"},
        {std::string(R"({"levels": [{"name": "A", "walls": [)") + wall +
             "]}, {\"name\": \"A\", \"walls\": [" + wall + "]}]}",
         "levels[1].name: 'A' is already a level"},
        {R"({"levels": [{"name": "A", "walls": []}]})", "levels[0].walls: expected a list of 1 to 16 walls"},
        {R"({"levels": [{"name": "A", "walls": [{"time": 1.5, "distance": 10, "margin": 0.1}]}]})",
         "levels[0].walls[0].time: expected a number from 0 to 1, got 1.5"},
        {R"({"levels": [{"name": "A", "walls": [{"time": 0, "distance": 0.5, "margin": 0.1}]}]})",
         "levels[0].walls[0].distance: expected a number from 1 to 100, got 0.5"},
        {R"({"levels": [{"name": "A", "walls": [{"time": 0, "distance": 5}]}]})",
         "levels[0].walls[0].margin: missing"},
        {R"({"levels": [{"name": "A", "walls": [{"time": 0, "distance": 5, "margin": 0, "tilt": 1}]}]})",
         "levels[0].walls[0].tilt: unknown key"},
    };
    for (const Row& row : rows) {
        // A new list and error for each row keep one refusal from showing up in the next.
        LevelList list;
        std::string error;
        EXPECT_FALSE(LevelList::Parse(row.text, "list.json", list, error)) << row.error;
        // A substring is enough, so most rows leave out the file name and check only the place and
        // the reason.
        EXPECT_NE(error.find(row.error), std::string::npos)
            << "expected '" << row.error << "', got '" << error << "'";
    }
}

TEST(BakeOptionsTest, ReadsFlagsAndRefusesUnknownOnes) {
    BakeOptions o;
    std::string error;
    ASSERT_TRUE(BakeOptions::Parse({"--levels", "a.json", "--out", "/tmp/x"}, o, error)) << error;
    EXPECT_EQ(o.levelsFile, "a.json");
    EXPECT_EQ(o.outDir, "/tmp/x");
    EXPECT_FALSE(BakeOptions::Parse({"--fast"}, o, error));
    EXPECT_EQ(error, "unknown flag '--fast'");
    // The flag is known but stands last, so there is nothing after it to take as its value.
    EXPECT_FALSE(BakeOptions::Parse({"--out"}, o, error));
    EXPECT_EQ(error, "--out needs a value");
}

// The shipped character, drawn by the pose raster.
class PoseRasterTest : public EngineTest {
protected:
    PoseRasterTest() { Resources::SetRoot(SG_DEFAULT_RESOURCES); }
    // Runs before the base fixture's members are destroyed, so the resources are unloaded while
    // the engine still exists.
    ~PoseRasterTest() override { Resources::UnloadAll(); }
    // Hides EngineTest::Frame(): in this fixture Frame() returns the raster's placement and does
    // not step the engine.
    static RasterFrame Frame() {
        RasterFrame f = WallBaker::CellFrame();
        return f;
    }
    // Floor, not a bare cast, turns the position into a cell index: a point half a cell left of
    // the frame gives -1, where truncation would give 0 and read a cell inside.
    static bool CoveredAt(const MaskGrid& g, const RasterFrame& f, float x, float y) {
        return g.At(static_cast<int>(std::floor((x - f.left) / f.cellSize)),
                    static_cast<int>(std::floor((y - f.bottom) / f.cellSize)));
    }
};

TEST_F(PoseRasterTest, CoverHoldsEveryLimbAndNothingFarFromTheBody) {
    PoseRaster raster;
    std::string error;
    ASSERT_TRUE(raster.Load("Characters/Player", "Sample_Jump", error)) << error;
    const RasterFrame f = Frame();
    for (float t : {0.0f, 0.25f, 0.5f, 0.75f}) {
        // Cover() draws the pose set last, so Pose() has to come first for each time.
        raster.Pose(t);
        MaskGrid cover = raster.Cover(f);
        int limbs = 0;
        for (const Ref<Collider>& c : raster.character()->GetComponentsInChildren<Collider>()) {
            // The mask is a view along z, so the centre's x and y are enough to find its cell.
            Vector3 centre = c->bounds().center;
            EXPECT_TRUE(CoveredAt(cover, f, centre.x, centre.y))
                << "time " << t << ": " << c->sceneObject().name() << " at " << centre.x << "," << centre.y;
            ++limbs;
        }
        // Also keeps the loop from passing with no colliders to check.
        EXPECT_EQ(limbs, 15) << "one collider a limb";
        // The character is about 1.8 m tall and never 2 m wide: the slab's edges stay clear.
        EXPECT_FALSE(CoveredAt(cover, f, -2.2f, 1.0f)) << t;
        EXPECT_FALSE(CoveredAt(cover, f, 2.2f, 1.0f)) << t;
        EXPECT_FALSE(CoveredAt(cover, f, 0, 4.4f)) << t;
    }
    // Arms spread in the star, at the sides when ready: the star covers more.
    raster.Pose(0);
    int ready = raster.Cover(f).Count();
    raster.Pose(0.5f);
    int star = raster.Cover(f).Count();
    EXPECT_GT(star, ready);
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

// The GL silhouette the player sees (sg_silhouette's renderer) lies inside the hole baked for
// the same time: the CPU raster and the screen agree on where the body is.
TEST_F(PoseRasterTest, DrawnSilhouetteFallsInsideTheBakedHole) {
    std::string error;
    // Without an offscreen GL context there is nothing to compare with, so the test is skipped and
    // not failed.
    if (!OffscreenContext::EnsureAttached(error))
        GTEST_SKIP() << "EGL cannot initialise here: " << error;
    PoseRaster raster;
    ASSERT_TRUE(raster.Load("Characters/Player", "Sample_Jump", error)) << error;
    SilhouetteRenderer renderer;
    ASSERT_TRUE(renderer.Load("Characters/Player", "Sample_Jump", error)) << error;
    constexpr int kSize = 145;  // 2 cm a pixel
    const float pixel = 2 * SilhouetteRenderer::kHalfExtent / kSize;
    // The image is a square centred on x = 0 and y = kCentreY; left and bottom are its edges in
    // world units.
    const float left = -SilhouetteRenderer::kHalfExtent;
    const float bottom = SilhouetteRenderer::kCentreY - SilhouetteRenderer::kHalfExtent;
    for (float t : {0.0f, 0.25f, 0.5f, 0.625f, 1.0f}) {
        // The margin of 0.02 is about one pixel of the image, so the two outlines may differ only
        // slightly before body pixels land on the wall.
        BakedWall wall = WallBaker::Bake(raster, WallDescription{t, 10, 0.02f}, 10);
        std::vector<unsigned char> rgba;
        ASSERT_TRUE(renderer.Draw(t, kSize, false, rgba, error)) << error;
        int body = 0, outside = 0;
        for (int v = 0; v < kSize; ++v) {
            for (int u = 0; u < kSize; ++u) {
                // Four bytes a pixel with alpha last; a pixel less than about half opaque counts
                // as background.
                if (rgba[static_cast<std::size_t>((v * kSize + u) * 4 + 3)] < 128)
                    continue;
                ++body;
                // The half step takes the pixel's centre: the middle column, u = 72 of 145, comes
                // out at x = 0.
                float x = left + (static_cast<float>(u) + 0.5f) * pixel;
                float y = bottom + (static_cast<float>(v) + 0.5f) * pixel;
                // The wall is centred on x = 0, so half its width is added to count cells from its
                // left edge. Its rows start at y = 0 and need no shift.
                int cx = static_cast<int>(std::floor((x + WallBaker::kWidth * 0.5f) / WallBaker::kCellSize));
                int cy = static_cast<int>(std::floor(y / WallBaker::kCellSize));
                // A body pixel over a solid cell is one that the hole fails to clear.
                outside += wall.solid.At(cx, cy) ? 1 : 0;
            }
        }
        // An empty image would have no pixel outside the hole, so the body must be seen to be
        // drawn before the zero below means anything.
        EXPECT_GT(body, 200) << "time " << t << " draws the body";
        EXPECT_EQ(outside, 0) << "time " << t << ": body pixels on the wall";
    }
}

}  // namespace
}  // namespace sgtest
