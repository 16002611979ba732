/*
 * Draws lines into a small pixel buffer with padded rows and compares the pixels lit with those
 * worked out by hand. Each drawing test calls Refresh first, which turns the marker values in the
 * visible area to zero, then moves the pen and draws from point to point. The padding keeps its
 * marker, which shows whether drawing or clearing ran past a row's end.
 */
#include "RasterTarget.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <utility>
#include <vector>

using namespace sim;

namespace {

constexpr std::uint32_t kBlue = 0xFF0000FFu;

// The order of the members matters: target is built from pixels.data(), so pixels must be declared
// first, and must not be resized afterwards.
struct Canvas
{
    static constexpr int kWidth = 10;
    static constexpr int kHeight = 8;
    static constexpr int kStride = 12; // rows padded, as image rows can be
    // The marker is neither the cleared value 0 nor kBlue, so an untouched pixel can be told from
    // a cleared or a drawn one.
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kStride * kHeight, 0xDEADBEEFu);
    RasterTarget target{pixels.data(), kWidth, kHeight, kStride, 0u};

    std::set<std::pair<int, int>> lit() const
    {
        std::set<std::pair<int, int>> result;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (pixels[y * kStride + x] == kBlue)
                    result.insert({x, y});
        return result;
    }
};

} // namespace

TEST(RasterTargetTest, RefreshClearsOnlyTheVisibleRows)
{
    Canvas canvas;
    canvas.target.Refresh();
    for (int y = 0; y < Canvas::kHeight; ++y) {
        for (int x = 0; x < Canvas::kWidth; ++x)
            ASSERT_EQ(canvas.pixels[y * Canvas::kStride + x], 0u);
        EXPECT_EQ(canvas.pixels[y * Canvas::kStride + Canvas::kWidth], 0xDEADBEEFu) << "padding touched";
    }
}

// Each segment lights its start and leaves out its end, which the next one then lights. The first
// gives x 1 to 3 on row 1, the diagonal (4, 1) and (5, 2), the vertical (6, 3) and (6, 4).
TEST(RasterTargetTest, ChainedSegmentsLightEachPixelOnceAndLeaveTheLastPointOpen)
{
    Canvas canvas;
    canvas.target.Refresh();
    canvas.target.SetPen(1, clBlue);
    canvas.target.MoveTo(1, 1);
    canvas.target.LineTo(4, 1); // horizontal
    canvas.target.LineTo(4, 1); // zero length: draws nothing
    canvas.target.LineTo(6, 3); // diagonal
    canvas.target.LineTo(6, 5); // vertical, end point (6, 5) stays open
    const std::set<std::pair<int, int>> expected{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 3}, {6, 4}};
    EXPECT_EQ(canvas.lit(), expected);
}

// No pen is set here, so this also relies on a new target drawing in blue, the one colour lit()
// counts. Repeating the run shows that a refresh leaves nothing behind for the next.
TEST(RasterTargetTest, LaterRefreshErasesEverythingDrawnSinceTheLastOne)
{
    Canvas canvas;
    canvas.target.Refresh();
    for (int run = 0; run < 3; ++run) {
        canvas.target.MoveTo(0, run);
        canvas.target.LineTo(9, 7 - run);
        canvas.target.LineTo(0, 7);
        ASSERT_FALSE(canvas.lit().empty());
        canvas.target.Refresh();
        EXPECT_TRUE(canvas.lit().empty()) << "run " << run;
        for (int y = 0; y < Canvas::kHeight; ++y)
            for (int x = 0; x < Canvas::kWidth; ++x)
                ASSERT_EQ(canvas.pixels[y * Canvas::kStride + x], 0u) << x << "," << y;
    }
}

// The ideal line is y = x / 4, so |4y - x| <= 2 allows half a row of error. At x = 3 row 1 passes
// with 1, while row 0 fails with 3.
TEST(RasterTargetTest, ShallowLineStepsOneRowPerHalf)
{
    Canvas canvas;
    canvas.target.Refresh();
    canvas.target.MoveTo(0, 0);
    canvas.target.LineTo(8, 2);
    const auto lit = canvas.lit();
    EXPECT_EQ(lit.size(), 8u) << "one pixel per column, end excluded";
    for (auto [x, y] : lit)
        EXPECT_LE(std::abs(4 * y - x), 2) << x << "," << y << " strays from the ideal line";
}

TEST(RasterTargetTest, ClipsEverythingOutsideTheBuffer)
{
    Canvas canvas;
    canvas.target.Refresh();
    canvas.target.MoveTo(-5, 2);
    canvas.target.LineTo(20, 2); // crosses the whole width
    canvas.target.MoveTo(3, -10);
    canvas.target.LineTo(3, 30);
    const auto lit = canvas.lit();
    // Row 2 gives 10 pixels and column 3 gives 8; they share (3, 2), so 17 remain.
    EXPECT_EQ(lit.size(), std::size_t(Canvas::kWidth + Canvas::kHeight - 1));
    for (int y = 0; y < Canvas::kHeight; ++y)
        EXPECT_EQ(canvas.pixels[y * Canvas::kStride + Canvas::kWidth], 0xDEADBEEFu) << "drew into padding";
}

TEST(RasterTargetTest, PenColourBecomesAnOpaqueArgbPixel)
{
    EXPECT_EQ(RasterTarget::toArgb(clBlue), kBlue);
    // Three different channel values would expose a swapped order: red ends up in bits 16 to 23,
    // blue in the lowest byte, and the top byte is full opacity.
    EXPECT_EQ(RasterTarget::toArgb(RGB(0x12, 0x34, 0x56)), 0xFF123456u);
}

// A caller that shows the buffer elsewhere updates exactly these pixels; a whole ray handed over at
// once must draw and list the same as its segments one by one.
TEST(RasterTargetTest, ListsTheDrawnPixelsAndTakesWholeRaysAlike)
{
    // The ray starts at the pen position, so (1, 1) is not in the list. The point (12, 3) lies
    // outside; unclipped, its index 3 * 12 + 12 = 48 would be pixel (0, 4).
    const PixelPoint ray[] = {{4, 1}, {6, 3}, {12, 3}, {6, 5}};
    Canvas oneByOne, atOnce;
    for (Canvas* canvas : {&oneByOne, &atOnce}) {
        canvas->target.Refresh();
        canvas->target.MoveTo(1, 1);
    }
    for (const PixelPoint& point : ray)
        oneByOne.target.LineTo(point.x, point.y);
    atOnce.target.LinesTo(ray, std::size(ray));

    EXPECT_EQ(atOnce.pixels, oneByOne.pixels);
    EXPECT_EQ(atOnce.target.drawnPixels(), oneByOne.target.drawnPixels());
    std::set<std::pair<int, int>> listed;
    // An index counts whole rows including padding, so it is split by the stride, not the width:
    // 30 is column 6 of row 2.
    for (const int index : atOnce.target.drawnPixels())
        listed.insert({index % Canvas::kStride, index / Canvas::kStride});
    EXPECT_EQ(listed, atOnce.lit()) << "only the pixels inside the buffer, all of them";

    atOnce.target.Refresh();
    EXPECT_TRUE(atOnce.target.drawnPixels().empty());
}
