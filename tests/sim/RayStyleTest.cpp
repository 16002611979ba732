// How the rays are told apart: each ray's pen for both options, and where the time marks go.
#include "FakeTargets.h"
#include "InfoFigures.h"
#include "RayStyle.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// Without a spread of speeds the five momenta differ by the divergence alone, by at most 0.22 %: told
// apart by momentum the rays share the middle ray's colour. The least spread gives each its own.
TEST(RayPensTest, EqualMomentaShareOneColour)
{
    const PixelFieldMap white = PixelFieldMap::filled(kAreaWidth, kAreaHeight, clWhite);
    for (const auto& [positions, differ] : {std::pair{SliderPositions{2013, 0, 100}, false},
                                            std::pair{SliderPositions{0, 0, 0}, false},
                                            std::pair{SliderPositions{2013, 1, 0}, true},
                                            std::pair{SliderPositions{2013, 300, 100}, true}}) {
        EXPECT_EQ(MomentaDiffer(positions), differ);
        PenLog log;
        RayPens pens(log);
        pens.setByMomentum(true);
        pens.setMomentaDiffer(MomentaDiffer(positions));
        TraceQuantities quantities;
        TraceRays(positions, pens, white, quantities);
        ASSERT_EQ(log.rayPens.size(), std::size_t(kRayCount));
        for (int ray = 0; ray < kRayCount; ++ray) {
            const TColor expected = kMomentumColours[std::size_t(differ ? ray : kRayCount / 2)];
            EXPECT_EQ(log.rayPens[std::size_t(ray)], expected) << positions.field << ", " << positions.spread << ": ray " << ray;
            EXPECT_EQ(RayColour(ray, true, clBlue, differ), expected);
        }
    }
}

namespace {

// How far p lies from the segment from a to b.
double DistanceToSegment(AreaPoint p, AreaPoint a, AreaPoint b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    const double t = lengthSquared > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

} // namespace

// The line of an enlarged picture runs through the unrounded positions: from the pixel where the
// drawn ray begins, through traced positions at least kRayLineSpacing apart up to the last bend,
// which it keeps, and then straight to the end. Every traced position lies on it, to a twentieth of
// a pixel (a tenth of a screen pixel in projector mode).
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
            ASSERT_LT(line.size(), bend / 2) << "ray " << r + 1 << ": the positions are thinned out";
            EXPECT_EQ(line.front().x, recorder.rays()[r].points.front().x);
            EXPECT_EQ(line.front().y, recorder.rays()[r].points.front().y);
            // line[1 …] are traced positions in their order, the first and the last bend among them,
            // and every traced position lies on the segment between the two kept around it.
            std::size_t kept = 1;
            for (std::size_t n = 0; n < path.points.size(); ++n) {
                const AreaPoint p = path.points[n];
                if (kept < line.size() && p.x == line[kept].x && p.y == line[kept].y) {
                    if (kept > 1 && n < bend) {
                        EXPECT_GE(std::hypot(p.x - line[kept - 1].x, p.y - line[kept - 1].y), kRayLineSpacing);
                    }
                    ++kept;
                    continue;
                }
                ASSERT_NE(n, 0u) << "ray " << r + 1 << ": the first position is kept";
                ASSERT_NE(n, bend) << "ray " << r + 1 << ": the last bend is kept";
                ASSERT_LT(kept, line.size()) << "ray " << r + 1 << ", step " << n << " lies past the line's end";
                ASSERT_LT(DistanceToSegment(p, line[kept - 1], line[kept]), 0.05) << "ray " << r + 1 << ", step " << n;
            }
            EXPECT_EQ(kept, line.size()) << "ray " << r + 1 << ": every point of the line is a traced position";
            EXPECT_EQ(line.back().x, path.points.back().x);
            EXPECT_EQ(line.back().y, path.points.back().y);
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
