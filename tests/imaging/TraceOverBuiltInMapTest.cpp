/*
 * Traces rays over the built-in map and checks where they leave it, in which order, and what is
 * drawn. TraceRays takes slider positions and reports to a drawing target: RayEnds keeps just the
 * last point and step count of each ray, while RayImage gives pixels to compare. The expected
 * columns and step counts depend on both the picture and the tracer, so a change to either can
 * move them.
 */
#include "ImageFieldMap.h"
#include "RayImage.h"
#include "RayTracer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace sim;

namespace {

// The end of each ray and its number of steps.
class RayEnds final : public DrawingTarget
{
public:
    struct End
    {
        int x = 0, y = 0;
        int steps = 0;
    };
    std::vector<End> ends;

    // A new run starts from nothing, so ends holds the rays of the latest run only.
    void Refresh() override { ends.clear(); }
    void SetPen(int, TColor) override {}
    void MoveTo(int x, int y) override { ends.push_back({x, y, 0}); }
    // Relies on a MoveTo before it, since back() needs an entry. The old count is read before the
    // entry is overwritten: one MoveTo and two LineTo calls leave the second line's end and steps
    // 2.
    void LineTo(int x, int y) override { ends.back() = {x, y, ends.back().steps + 1}; }
};

// The map is built once and reused by later calls; the measured quantities are dropped, as the
// tests here need only the ends.
RayEnds traceBuiltIn(const SliderPositions& positions)
{
    static const PixelFieldMap map = fieldMapFromImage(builtInFieldMapImage());
    RayEnds ends;
    TraceQuantities q;
    TraceRays(positions, ends, map, q);
    return ends;
}

} // namespace

TEST(TraceOverBuiltInMapTest, FieldOfAbout2000BendsTheBeamThrough90Degrees)
{
    const RayEnds rays = traceBuiltIn({2013, 0, 0});
    for (const auto& end : rays.ends) {
        // The map's last row is 569, so a ray ending at 571 has passed the bottom edge.
        EXPECT_EQ(end.y, 571) << "leaves through the bottom edge";
        EXPECT_NEAR(end.x, 623, 2);
        EXPECT_NEAR(end.steps, 1560, 15);
    }
}

TEST(TraceOverBuiltInMapTest, StrongestFieldTurnsTheBeamBackInsideTheMagnet)
{
    const RayEnds rays = traceBuiltIn({9000, 0, 0});
    for (const auto& end : rays.ends) {
        EXPECT_EQ(end.x, 0) << "leaves through the left edge";
        EXPECT_NEAR(end.y, 164, 2);
    }
}

// Equal speeds in a divergent beam are focused: the rays cross below the magnet, so the one that
// started heading down the screen ends farthest right. A spread of speeds fans out instead.
struct OrderCase
{
    // Also becomes the test's name, so it may hold no spaces or punctuation.
    const char* name;
    SliderPositions positions;
    bool ray1EndsRightmost;
    int ray1X, ray5X; // expected exit columns, or -1 when only the order matters
};

class ExitOrderTest : public testing::TestWithParam<OrderCase>
{
};

TEST_P(ExitOrderTest, RaysLeaveTheBottomInTheExpectedOrder)
{
    const OrderCase& c = GetParam();
    const RayEnds rays = traceBuiltIn(c.positions);
    // Stops the test before the fixed indexes below could reach past the end.
    ASSERT_EQ(rays.ends.size(), 5u);
    for (int r = 0; r < 5; ++r)
        ASSERT_EQ(rays.ends[r].y, 571) << "ray " << r + 1;
    // Four strict comparisons of neighbours settle the order of all five rays; two rays leaving at
    // the same column would fail.
    for (int r = 0; r < 4; ++r) {
        if (c.ray1EndsRightmost)
            EXPECT_GT(rays.ends[r].x, rays.ends[r + 1].x) << "ray " << r + 1;
        else
            EXPECT_LT(rays.ends[r].x, rays.ends[r + 1].x) << "ray " << r + 1;
    }
    // ray1X alone decides whether both columns are checked. In the fanned case they are 504 and
    // 705, on either side of column 623, where the beam without spread leaves.
    if (c.ray1X >= 0) {
        EXPECT_NEAR(rays.ends[0].x, c.ray1X, 3);
        EXPECT_NEAR(rays.ends[4].x, c.ray5X, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Beams, ExitOrderTest,
    testing::Values(OrderCase{"divergentEqualSpeedsCross", {2013, 0, 100}, true, -1, -1},
                    OrderCase{"spreadOfSpeedsFansOut", {2013, 300, 0}, false, 504, 705}),
    [](const testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

TEST(TraceOverBuiltInMapTest, RaysAreDrawnBlueOverTheMapAndOnlyTheLatestRunShows)
{
    static const PixelFieldMap map = fieldMapFromImage(builtInFieldMapImage());
    const QImage picture = builtInFieldMapImage();
    // Both runs draw into this one object; with a fresh one for the second run, the check that the
    // earlier ray is erased would prove nothing.
    RayImage rays;
    TraceQuantities q;

    TraceRays({2013, 0, 0}, rays.target(), map, q);
    const QImage bent = rays.composedOver(picture);
    EXPECT_EQ(bent.pixel(90, 92), qRgb(0, 0, 255)) << "start of the lead-in";
    EXPECT_EQ(bent.pixel(623, 569), qRgb(0, 0, 255)) << "near the exit at the bottom";
    EXPECT_EQ(bent.pixel(700, 92), qRgb(255, 255, 255)) << "no straight ray right of the magnet";

    TraceRays({0, 0, 0}, rays.target(), map, q);
    const QImage straight = rays.composedOver(picture);
    EXPECT_EQ(straight.pixel(623, 569), qRgb(255, 255, 255)) << "the earlier run is erased";
    EXPECT_EQ(straight.pixel(700, 92), qRgb(0, 0, 255));
    EXPECT_EQ(straight.pixel(550, 92), qRgb(0, 0, 255)) << "rays are drawn over the magnet";
    // Compared with the picture itself, so the test holds whatever colour lies beside the ray.
    EXPECT_EQ(straight.pixel(90, 93), picture.pixel(90, 93)) << "one pixel wide";
}
