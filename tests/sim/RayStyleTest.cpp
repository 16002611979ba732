// How the rays are told apart: each ray's pen for both options, and where the time marks go.
#include "FakeTargets.h"
#include "InfoFigures.h"
#include "RayStyle.h"

#include <gtest/gtest.h>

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

TEST(TimeMarksTest, AMarkAfterEveryFiftyStepsInsideTheArea)
{
    RecordedRay ray;
    for (int step = 0; step <= 260; ++step)
        ray.points.push_back({90 + step, 92 - (step >= 150 ? 200 : 0)}); // leaves the top after 150 steps
    const std::vector<AreaPoint> marks = TimeMarkPoints(ray);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_DOUBLE_EQ(marks[0].x, 140.0);
    EXPECT_DOUBLE_EQ(marks[0].y, 92.0);
    EXPECT_DOUBLE_EQ(marks[1].x, 190.0);
    EXPECT_TRUE(TimeMarkPoints(RecordedRay{{{90, 92}}}).empty());
}

TEST(RayLineTest, ThroughPixelCentresWithoutRepeats)
{
    const std::vector<AreaPoint> line = RayLine(RecordedRay{{{90, 92}, {90, 92}, {91, 92}, {91, 92}, {92, 93}}});
    ASSERT_EQ(line.size(), 3u);
    EXPECT_DOUBLE_EQ(line[0].x, 90.0);
    EXPECT_DOUBLE_EQ(line[1].x, 91.0);
    EXPECT_DOUBLE_EQ(line[2].x, 92.0);
    EXPECT_DOUBLE_EQ(line[2].y, 93.0);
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
