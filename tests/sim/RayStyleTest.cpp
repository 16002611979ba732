// How the rays are told apart: each ray's pen for both options, and where the time marks go.
#include "FakeTargets.h"
#include "InfoFigures.h"
#include "RayStyle.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace sim;

namespace {

// The colour of the pen that was set when each ray began.
class PenLog final : public DrawingTarget
{
public:
    std::vector<TColor> rayPens;
    std::vector<int> rayWidths;
    void Refresh() override {}
    void SetPen(int width, TColor colour) override
    {
        width_ = width;
        colour_ = colour;
    }
    void MoveTo(int, int) override
    {
        rayPens.push_back(colour_);
        rayWidths.push_back(width_);
    }
    void LineTo(int, int) override {}

private:
    int width_ = 0;
    TColor colour_ = 0;
};

std::vector<RecordedRay> traced(const SliderPositions& positions, const FieldMap& map)
{
    RayRecorder recorder;
    TraceQuantities quantities;
    TraceRays(positions, recorder, map, quantities);
    return recorder.rays();
}

} // namespace

class RayPensTest : public ::testing::TestWithParam<bool>
{
};

// The tracer sets one pen for the run; told apart, every ray gets its own colour in the tracer's
// width, slowest first, and the same rays replayed get the same pens.
TEST_P(RayPensTest, EachRayBeginsWithItsPen)
{
    const bool byMomentum = GetParam();
    PenLog log;
    RayPens pens(log);
    pens.setByMomentum(byMomentum);
    const PixelFieldMap white = PixelFieldMap::filled(kAreaWidth, kAreaHeight, clWhite);
    TraceQuantities quantities;
    TraceRays({0, 100, 0}, pens, white, quantities);
    const std::vector<RecordedRay> rays = traced({0, 100, 0}, white);
    ReplayRays(rays, pens.penWidth(), pens.penColour(), pens);

    ASSERT_EQ(log.rayPens.size(), std::size_t(2 * kRayCount));
    for (int r = 0; r < 2 * kRayCount; ++r) {
        const int ray = r % kRayCount;
        EXPECT_EQ(log.rayPens[std::size_t(r)], byMomentum ? kMomentumColours[std::size_t(ray)] : clBlue) << r;
        EXPECT_EQ(log.rayPens[std::size_t(r)], RayColour(ray, byMomentum)) << r;
        EXPECT_EQ(log.rayWidths[std::size_t(r)], 1) << r;
    }
}

INSTANTIATE_TEST_SUITE_P(Options, RayPensTest, ::testing::Values(false, true));

// The line of an enlarged picture runs through the unrounded positions: from the pixel where the
// drawn ray begins, through every traced position up to the last bend, and then straight to the
// end, leaving out only positions that lie on that last segment.
TEST(RayLineTest, ThroughTheTracedPositionsStraightOnAfterTheLastBend)
{
    PixelFieldMap block = PixelFieldMap::filled(kAreaWidth, kAreaHeight, clWhite);
    for (int y = 40; y < 240; ++y)
        for (int x = 300; x < 500; ++x)
            block.setPixel(x, y, RGB(184, 184, 184));
    for (const SliderPositions& positions : {SliderPositions{1500, 150, 60}, SliderPositions{9000, 300, 100}}) {
        RayRecorder recorder;
        TraceQuantities quantities;
        TracedPaths paths;
        TraceRays(positions, recorder, block, quantities, kNoStepLimit, &paths);
        for (std::size_t r = 0; r < paths.size(); ++r) {
            const TracedPath& path = paths[r];
            const std::vector<AreaPoint> line = RayLine(path);
            const std::size_t bend = std::size_t(path.exit.step);
            ASSERT_GT(bend, 0u) << "ray " << r + 1 << " crossed the block";
            ASSERT_EQ(line.size(), bend + 3) << "ray " << r + 1;
            EXPECT_EQ(line.front().x, recorder.rays()[r].points.front().x);
            EXPECT_EQ(line.front().y, recorder.rays()[r].points.front().y);
            for (std::size_t n = 0; n <= bend; ++n) {
                ASSERT_EQ(line[n + 1].x, path.points[n].x) << "ray " << r + 1 << ", step " << n;
                ASSERT_EQ(line[n + 1].y, path.points[n].y) << "ray " << r + 1 << ", step " << n;
            }
            const AreaPoint from = path.points[bend];
            const AreaPoint to = path.points.back();
            EXPECT_EQ(line.back().x, to.x);
            EXPECT_EQ(line.back().y, to.y);
            const double length = std::hypot(to.x - from.x, to.y - from.y);
            for (std::size_t n = bend + 1; n < path.points.size(); ++n) {
                const AreaPoint p = path.points[n];
                const double offLine = std::abs((to.x - from.x) * (p.y - from.y) - (to.y - from.y) * (p.x - from.x)) / length;
                ASSERT_LT(offLine, 0.01) << "ray " << r + 1 << ", step " << n << " is off the straight end";
            }
        }
    }
    EXPECT_TRUE(RayLine(TracedPath{}).empty());
}

// The focus from the rays' points: the narrowest row below the magnet, the first on a tie, and
// halfway between the outermost pixels. A ray's last point is never drawn, so it does not count.
TEST(InfoFiguresTest, FocusIsTheNarrowestRowBelowTheMagnet)
{
    const AreaRect area = InfoDrawingArea();
    // A magnet in the drawing's top ten rows.
    PixelFieldMap map = PixelFieldMap::filled(kAreaWidth, kAreaHeight, clWhite);
    for (int y = 0; y < area.y + 10; ++y)
        for (int x = 0; x < kAreaWidth; ++x)
            map.setPixel(x, y, RGB(184, 184, 184));
    const auto column = [&](int x, int fromRow, int toRow) {
        RecordedRay ray;
        for (int y = fromRow; y <= toRow; ++y)
            ray.points.push_back({area.x + x, area.y + y});
        return ray;
    };
    // Two rays 4 apart inside the magnet and below it, 2 apart from row 60 on (a tie down to the
    // bottom): the focus is row 60, at x 101. Each ray ends below the drawing.
    RecordedRay left = column(100, 5, 600);
    RecordedRay right = column(104, 5, 59);
    const RecordedRay rest = column(102, 60, 600);
    right.points.insert(right.points.end(), rest.points.begin(), rest.points.end());
    const std::vector<RecordedRay> rays = {left, right};
    const auto focus = InfoFocusPoint(rays, map);
    ASSERT_TRUE(focus);
    EXPECT_EQ(focus->y, 60);
    EXPECT_EQ(focus->x, 101);

    EXPECT_FALSE(InfoFocusPoint({column(100, 0, 10)}, map)) << "no ray pixel below the magnet";
    EXPECT_FALSE(InfoFanEnds({column(100, 0, 300)})) << "no ray reaches the bottom row";
    const std::vector<RecordedRay> fan = {column(30, 0, area.h), column(200, 0, area.h), column(90, 0, area.h)};
    EXPECT_EQ(InfoFanEnds(fan), (std::pair{30, 200}));
}
