/*
 * Pins down the built-in picture and the field map made from it: their size, the colours along the
 * beam's row, and where the magnet and the accelerator's label bear field. The tests look colours
 * up with Pixels and let IsFieldFree decide whether a pixel bears field. Coordinates, colours and
 * counts belong to this one picture, so redrawing it means measuring them again.
 */
#include "ImageFieldMap.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace sim;

namespace {

// The map is built on first use and then shared; being const, it is the same for each test in
// whatever order they run.
const PixelFieldMap& builtInMap()
{
    static const PixelFieldMap map = fieldMapFromImage(builtInFieldMapImage());
    return map;
}

bool isGrey(TColor c)
{
    return redOf(c) == greenOf(c) && greenOf(c) == blueOf(c);
}

// The magnet as a ruler would draw it: right of column 474, above row 241, between the two arcs.
bool onRing(int x, int y)
{
    // Along row 92 the outer arc ends between columns 635 and 636, whose distances from the centre
    // are about 219.3 and 220.1. This agrees with the last edge pixel in the beam line test.
    const double r = std::hypot(x - 474.5, y - 241.5);
    return x >= 474 && y <= 241 && r >= 77.0 && r <= 219.5;
}

} // namespace

TEST(BuiltInFieldMapTest, HasTheSizeOfTheSimulationArea)
{
    const QImage picture = builtInFieldMapImage();
    EXPECT_EQ(picture.size(), QSize(kAreaWidth, kAreaHeight));
    EXPECT_FALSE(picture.hasAlphaChannel());
    EXPECT_EQ(builtInMap().width(), kAreaWidth);
}

TEST(BuiltInFieldMapTest, StartOfTheRaysIsWhite)
{
    for (auto [x, y] : {std::pair{92, 96}, {90, 92}, {100, 92}})
        EXPECT_EQ(builtInMap().Pixels(x, y), clWhite) << x << "," << y;
}

TEST(BuiltInFieldMapTest, LookupJustPastTheLastColumnOrRowIsInvalidAndBearsField)
{
    for (auto [x, y] : {std::pair{720, 92}, {623, 570}, {720, 570}, {0, -1}, {-1, 164}}) {
        // A lookup outside the map has its own value and does not count as field free, so it
        // cannot be mistaken for white.
        EXPECT_EQ(builtInMap().Pixels(x, y), CLR_INVALID) << x << "," << y;
        EXPECT_FALSE(IsFieldFree(builtInMap().Pixels(x, y)));
    }
}

struct RowSpan
{
    int first, last;
    const char* what;
};

TEST(BuiltInFieldMapTest, BeamLineCrossesWhiteNearWhiteAndTheMagnet)
{
    // Left of column 87 lies the accelerator's label.
    const RowSpan spans[] = {
        {87, 125, "white"}, {126, 465, "nearWhite"}, {466, 473, "white"}, {474, 475, "outline"},
        {476, 630, "fill"}, {631, 635, "edge"},     {636, 719, "white"},
    };
    // The spans join without gaps from column 87 to 719, so each pixel between is checked. The
    // near-white stretch bears no field, at least from column 200 on: the ring test finds no field
    // left of 474.
    for (const RowSpan& span : spans) {
        for (int x = span.first; x <= span.last; ++x) {
            const TColor c = builtInMap().Pixels(x, 92);
            const std::string what = span.what;
            if (what == "white")
                ASSERT_EQ(c, clWhite) << x;
            else if (what == "nearWhite")
                ASSERT_EQ(c, RGB(254, 254, 254)) << x;
            else if (what == "outline")
                ASSERT_EQ(c, RGB(77, 77, 77)) << x;
            else if (what == "fill")
                ASSERT_EQ(c, RGB(184, 184, 184)) << x;
            else
                ASSERT_TRUE(isGrey(c) && !IsFieldFree(c)) << x;
        }
    }
}

TEST(BuiltInFieldMapTest, AntiAliasedEdgeLooksNearlyWhiteButBearsTheField)
{
    const TColor edge = builtInMap().Pixels(635, 92);
    EXPECT_TRUE(isGrey(edge));
    EXPECT_GE(redOf(edge), 220);
    EXPECT_FALSE(IsFieldFree(edge));
}

TEST(BuiltInFieldMapTest, MagnetFollowsTheRingRule)
{
    int fieldPixels = 0, disagreements = 0;
    // The minima start at the far end and the maxima at 0, so the first field pixel replaces them.
    int minX = kAreaWidth, maxX = 0, minY = kAreaHeight, maxY = 0;
    for (int y = 0; y < kAreaHeight; ++y) {
        for (int x = 200; x < kAreaWidth; ++x) { // right of the accelerator's label
            const bool field = !IsFieldFree(builtInMap().Pixels(x, y));
            if (field) {
                ++fieldPixels;
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
            // Adds 1 where picture and rule differ, in either direction.
            disagreements += field != onRing(x, y);
        }
    }
    // The area of the quarter ring is π/4 · (219.5² − 77²), about 33184, which lies 127 below the
    // expected count and so within the tolerance.
    EXPECT_NEAR(fieldPixels, 33311, 150);
    EXPECT_LE(disagreements, 150) << "only anti-aliased pixels outside the outer arc may differ";
    EXPECT_EQ(minX, 474);
    EXPECT_EQ(maxX, 693);
    EXPECT_EQ(minY, 23);
    EXPECT_EQ(maxY, 241);
}

TEST(BuiltInFieldMapTest, LabelBearsFieldInsideItsBoxOnly)
{
    int labelPixels = 0, darkest = 255;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 126; ++x) {
            const TColor c = builtInMap().Pixels(x, y);
            if (IsFieldFree(c))
                continue;
            ASSERT_TRUE(x >= 22 && x <= 86 && y >= 86 && y <= 102) << "stray field pixel " << x << "," << y;
            ++labelPixels;
            darkest = std::min<int>(darkest, redOf(c));
        }
    }
    // The loop alone would also pass on a picture without a label, since it skips field-free
    // pixels.
    EXPECT_GT(labelPixels, 100);
    EXPECT_EQ(darkest, 1) << "the letters are drawn in RGB(1, 1, 1)";
}
