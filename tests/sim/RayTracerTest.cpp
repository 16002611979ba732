#include "FakeTargets.h"
#include "RayTracer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace sim;

namespace {

const PixelFieldMap& whiteMap()
{
    static const PixelFieldMap map = PixelFieldMap::filled(kAreaWidth, kAreaHeight, clWhite);
    return map;
}

CallLog trace(const SliderPositions& positions, const FieldMap& map, long maxSteps = kNoStepLimit,
              TraceQuantities* quantities = nullptr)
{
    CallLog log;
    TraceQuantities local;
    TraceRays(positions, log, map, quantities ? *quantities : local, maxSteps);
    return log;
}

} // namespace

TEST(RayTracerTest, DrawsFiveRaysAfterRefreshWithAOnePixelBluePen)
{
    const CallLog log = trace({0, 0, 0}, whiteMap());
    ASSERT_GE(log.calls.size(), 2u);
    EXPECT_EQ(log.calls[0], "Refresh");
    EXPECT_EQ(log.calls[1], "SetPen");
    EXPECT_EQ(log.penWidth, 1);
    EXPECT_EQ(log.penColour, clBlue);
    ASSERT_EQ(log.rays.size(), 5u);
    for (const auto& ray : log.rays)
        EXPECT_EQ(ray.points.front(), (CallLog::Point{90, 92}));
}

TEST(RayTracerTest, WithoutFieldEveryRayRunsStraightAlongRow92)
{
    const CallLog log = trace({0, 0, 0}, whiteMap());
    for (const auto& ray : log.rays) {
        EXPECT_EQ(ray.steps(), 1035);
        EXPECT_EQ(ray.points.back(), (CallLog::Point{721, 92}));
        for (const auto& point : ray.points)
            ASSERT_EQ(point.y, 92);
    }
}

TEST(RayTracerTest, SpeedSpreadChangesOnlyTheNumberOfSteps)
{
    // Ray i flies at 3 + (i - 3)·s: the slow ray 1 needs the most steps, the fast ray 5 the fewest.
    const CallLog log = trace({0, 300, 0}, whiteMap());
    const int expectedSteps[] = {1293, 1150, 1035, 941, 862};
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(log.rays[r].steps(), expectedSteps[r]) << "ray " << r + 1;
        EXPECT_EQ(log.rays[r].points.back(), (CallLog::Point{721, 92}));
    }
}

TEST(RayTracerTest, DivergenceFansRaysSymmetricallyAboutTheBeamLine)
{
    const CallLog log = trace({0, 0, 100}, whiteMap());
    const auto& ray1 = log.rays[0].points;
    const auto& ray5 = log.rays[4].points;
    ASSERT_EQ(ray1.size(), ray5.size());
    for (std::size_t n = 0; n < ray1.size(); ++n) {
        ASSERT_EQ(ray1[n].x, ray5[n].x) << "step " << n;
        ASSERT_EQ(ray1[n].y + ray5[n].y, 2 * 92) << "step " << n;
    }
    EXPECT_GT(ray1.back().y, 92) << "ray 1 heads down the screen";
    EXPECT_LT(ray5.back().y, 92) << "ray 5 heads up the screen";
    EXPECT_EQ(log.rays[2].points.back(), (CallLog::Point{721, 92})) << "the central ray stays on row 92";
}

TEST(RayTracerTest, EqualSpeedsAndNoDivergenceGiveCoincidingRaysInAnyField)
{
    const PixelFieldMap greyMap = PixelFieldMap::filled(kAreaWidth, kAreaHeight, RGB(184, 184, 184));
    for (int field : {500, 2013, 9000}) {
        const CallLog log = trace({field, 0, 0}, greyMap, 3000);
        for (int r = 1; r < 5; ++r)
            ASSERT_EQ(log.rays[r].points, log.rays[0].points) << "field " << field << ", ray " << r + 1;
    }
}

// In the field the velocity turns clockwise on the screen; each step scales the speed by
// sqrt(1 + (k·dt)²), since the velocity update uses the old velocity for both components.
TEST(RayTracerTest, FieldTurnsClockwiseAndGrowsTheSpeedAsTheSchemeDemands)
{
    const PixelFieldMap greyMap = PixelFieldMap::filled(kAreaWidth, kAreaHeight, RGB(184, 184, 184));
    constexpr long kSteps = 400;
    TraceQuantities q;
    const CallLog log = trace({9000, 0, 0}, greyMap, kSteps, &q);
    ASSERT_EQ(log.rays[4].steps(), kSteps) << "the step limit ends a ray that circles";

    const double factor = std::sqrt(1.0 + (q.k * q.dt) * (q.k * q.dt));
    const double expectedSpeed = 3.0 * std::pow(factor, double(kSteps));
    EXPECT_NEAR(std::hypot(q.vx, q.vy), expectedSpeed, 1e-9 * expectedSpeed);
    EXPECT_GT(expectedSpeed, 3.0 * 1.05) << "the test must see the growth";

    // Radius about 100·|v|/|k| pixels = 33 px: the ray first bends down the screen, then back left.
    const auto& points = log.rays[2].points;
    EXPECT_GT(points[30].y, 92);
    int lowest = 0, leftmost = 1000;
    for (const auto& p : points) {
        lowest = std::max(lowest, p.y);
        leftmost = std::min(leftmost, p.x);
    }
    EXPECT_NEAR(lowest - 92, 2 * 33, 4) << "circle diameter";
    EXPECT_LE(leftmost, 92);
}

// The field of a step depends on the pixel reached by the previous step; the first test of a ray
// looks at (92, 96), never at the origin's pixel (100, 92).
struct FieldPixelCase
{
    const char* name;
    int x, y;
    bool bends;
};

class FirstFieldTestTest : public testing::TestWithParam<FieldPixelCase>
{
};

TEST_P(FirstFieldTestTest, OnlyTheLookedAtPixelsBendTheRay)
{
    PixelFieldMap map = PixelFieldMap::filled(kAreaWidth, kAreaHeight, clWhite);
    map.setPixel(GetParam().x, GetParam().y, RGB(184, 184, 184));
    const CallLog log = trace({9000, 0, 0}, map);
    const CallLog::Point end = log.rays[2].points.back();
    EXPECT_EQ(end.y != 92, GetParam().bends) << "ray ends at " << end.x << "," << end.y;
}

INSTANTIATE_TEST_SUITE_P(Pixels, FirstFieldTestTest,
                         testing::Values(FieldPixelCase{"firstTest_92_96", 92, 96, true},
                                         FieldPixelCase{"origin_100_92", 100, 92, false},
                                         FieldPixelCase{"start_90_92", 90, 92, false},
                                         FieldPixelCase{"onTheBeamLine_300_92", 300, 92, true}),
                         [](const testing::TestParamInfo<FieldPixelCase>& info) { return std::string(info.param.name); });

TEST(RayTracerTest, ARayEndsOnlyWhenItsPixelLeavesOneToTheAreaSize)
{
    // Column 720 is still inside, so the ray goes one step further to 721; its lookup there would
    // read outside the picture.
    const CallLog straight = trace({0, 0, 0}, whiteMap());
    const auto& points = straight.rays[0].points;
    EXPECT_EQ(points[points.size() - 2].x, 720);
    EXPECT_EQ(points.back().x, 721);
}

TEST(RayTracerTest, QuantitiesOfTheRunStayReadable)
{
    TraceQuantities q;
    trace({2013, 150, 40}, whiteMap(), kNoStepLimit, &q);
    EXPECT_EQ(q.dt, 0.002);
    EXPECT_EQ(q.s, 0.15);
    EXPECT_EQ(q.d, 0.04);
    EXPECT_EQ(q.k, -2.013);

    // A later run overwrites them all.
    trace({0, 0, 0}, whiteMap(), kNoStepLimit, &q);
    EXPECT_EQ(q.s, 0.0);
    EXPECT_EQ(q.k, 0.0);
}

TEST(RayTracerTest, StartVelocitiesFollowTheRayIndex)
{
    // With a step limit of one, the last ray's quantities are its start values after one free step.
    TraceQuantities q;
    trace({0, 300, 100}, whiteMap(), 1, &q);
    EXPECT_DOUBLE_EQ(q.vx, 3.0 + 2 * 0.3);
    EXPECT_DOUBLE_EQ(q.vy, 2 * 0.1);
    EXPECT_DOUBLE_EQ(q.x, q.vx * 0.002);
}

// The unrounded paths a run keeps on request: the same drawing as without them, every point the
// drawn pixel before rounding, and each ray's straight line after the field.
namespace {

// A square of field in the beam's way, 200 px wide: strong fields turn the rays inside it, weak
// ones only bend them on the way through.
const PixelFieldMap& blockMap()
{
    static const PixelFieldMap map = [] {
        PixelFieldMap block = PixelFieldMap::filled(kAreaWidth, kAreaHeight, clWhite);
        for (int y = 40; y < 240; ++y)
            for (int x = 300; x < 500; ++x)
                block.setPixel(x, y, RGB(184, 184, 184));
        return block;
    }();
    return map;
}

const PixelFieldMap& greyMap()
{
    static const PixelFieldMap map = PixelFieldMap::filled(kAreaWidth, kAreaHeight, RGB(184, 184, 184));
    return map;
}

struct PathCase
{
    const char* name;
    const PixelFieldMap* map;
    SliderPositions positions;
    long maxSteps;
};

class TracedPathTest : public testing::TestWithParam<PathCase>
{
};

} // namespace

TEST_P(TracedPathTest, PathsRoundToTheDrawnPixelsAndChangeNothingDrawn)
{
    const PathCase& c = GetParam();
    const CallLog plain = trace(c.positions, *c.map, c.maxSteps);
    CallLog log;
    TraceQuantities q;
    TracedPaths paths;
    paths[0].points.assign(3, {1, 1}); // left from an earlier run
    TraceRays(c.positions, log, *c.map, q, c.maxSteps, &paths);

    EXPECT_EQ(log.calls, plain.calls);
    ASSERT_EQ(log.rays.size(), 5u);
    for (std::size_t r = 0; r < 5; ++r) {
        ASSERT_EQ(log.rays[r].points, plain.rays[r].points) << "ray " << r + 1;
        const std::vector<AreaPoint>& points = paths[r].points;
        ASSERT_EQ(points.size(), log.rays[r].points.size()) << "the origin, then one point per step";
        EXPECT_EQ(points[0].x, 100.0);
        EXPECT_EQ(points[0].y, 92.0);
        for (std::size_t n = 1; n < points.size(); ++n) {
            ASSERT_LE(std::abs(points[n].x - log.rays[r].points[n].x), 0.5 + 1e-9) << "ray " << r + 1 << ", step " << n;
            ASSERT_LE(std::abs(points[n].y - log.rays[r].points[n].y), 0.5 + 1e-9) << "ray " << r + 1 << ", step " << n;
        }
        const CallLog::Point end = log.rays[r].points.back();
        EXPECT_EQ(paths[r].leftArea, !RayGoesOn(end.x, end.y)) << "ray " << r + 1;
        // The field's record: its edges in order, within the steps, and the last step it bent is
        // the exit line's.
        const std::vector<long>& edges = paths[r].fieldEdges;
        EXPECT_TRUE(std::is_sorted(edges.begin(), edges.end())) << "ray " << r + 1;
        EXPECT_TRUE(edges.empty() || (edges.front() >= 1 && edges.back() < long(points.size()))) << "ray " << r + 1;
        long lastBent = 0;
        for (long n = 1; n < long(points.size()); ++n)
            if (paths[r].fieldActed(n))
                lastBent = n;
        EXPECT_EQ(lastBent, paths[r].exit.step) << "ray " << r + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, TracedPathTest,
    testing::Values(PathCase{"StraightThroughNoField", &whiteMap(), {0, 300, 100}, kNoStepLimit},
                    PathCase{"BentInABlock", &blockMap(), {1500, 150, 60}, kNoStepLimit},
                    PathCase{"TurnedBackInABlock", &blockMap(), {9000, 300, 100}, kNoStepLimit},
                    PathCase{"CutOffCirclingInAFieldEverywhere", &greyMap(), {9000, 0, 0}, 500}),
    [](const testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

TEST(TracedPathTest, ExitLineIsWhereTheRayRunsStraightOn)
{
    CallLog log;
    TraceQuantities q;
    TracedPaths paths;
    TraceRays({1500, 150, 60}, log, blockMap(), q, kNoStepLimit, &paths);
    for (std::size_t r = 0; r < 5; ++r) {
        const TracedPath& path = paths[r];
        ASSERT_GT(path.exit.step, 100) << "ray " << r + 1 << " was bent in the block";
        const AreaPoint& from = path.points[std::size_t(path.exit.step)];
        EXPECT_EQ(from.x, path.exit.point.x);
        EXPECT_EQ(from.y, path.exit.point.y);
        // The field stops with that step: it left the block and flies on with the same velocity,
        // up to the edge, where the field tests read beyond the picture and bend it once more.
        EXPECT_NE(path.exit.velocity.x, path.startVelocity.x);
        for (std::size_t n = std::size_t(path.exit.step) + 1; n < path.points.size(); ++n) {
            const CallLog::Point tested = log.rays[r].points[n - 1];
            if (tested.x >= kAreaWidth || tested.y >= kAreaHeight)
                break;
            const double steps = double(n - std::size_t(path.exit.step)) * q.dt;
            ASSERT_NEAR(path.points[n].x, from.x + steps * path.exit.velocity.x, 1e-9) << "ray " << r + 1;
            ASSERT_NEAR(path.points[n].y, from.y + steps * path.exit.velocity.y, 1e-9) << "ray " << r + 1;
        }
    }

    // Without field on the way, the line is the start: the field read beyond the edge on the last
    // step does not count.
    TraceRays({0, 300, 100}, log, whiteMap(), q, kNoStepLimit, &paths);
    for (std::size_t r = 0; r < 5; ++r) {
        EXPECT_EQ(paths[r].exit.step, 0) << "ray " << r + 1;
        EXPECT_EQ(paths[r].exit.point.x, 100.0);
        EXPECT_EQ(paths[r].exit.velocity.x, paths[r].startVelocity.x);
        EXPECT_EQ(paths[r].exit.velocity.y, paths[r].startVelocity.y);
    }
    // Start velocities in area pixels: (100 · vx, −100 · vy), ray 1 the slowest and heading down.
    EXPECT_DOUBLE_EQ(paths[0].startVelocity.x, 100 * (3 - 2 * 0.3));
    EXPECT_DOUBLE_EQ(paths[0].startVelocity.y, 100 * 2 * 0.1);
}

namespace {

// A thin strip of field at columns 200 to 219, then the 200-px block: a weak field bends each ray
// a little in the strip and more in the block.
const PixelFieldMap& stripAndBlockMap()
{
    static const PixelFieldMap map = [] {
        PixelFieldMap both = blockMap();
        for (int y = 40; y < 240; ++y)
            for (int x = 200; x < 220; ++x)
                both.setPixel(x, y, RGB(184, 184, 184));
        return both;
    }();
    return map;
}

// Whether the step that ended at points[n] turned the ray: its direction differs from the step before.
bool turnedAt(const std::vector<AreaPoint>& points, std::size_t n)
{
    const double ax = points[n - 1].x - points[n - 2].x, ay = points[n - 1].y - points[n - 2].y;
    const double bx = points[n].x - points[n - 1].x, by = points[n].y - points[n - 1].y;
    return std::abs(ax * by - ay * bx) > 1e-9 * (ax * ax + ay * ay);
}

} // namespace

// The arc is the longest unbroken run of steps the field turned: through the block, not the strip,
// and every step of it, and no step beside it, turned the ray.
TEST(TracedPathTest, FieldArcIsTheLongestRunInTheField)
{
    CallLog log;
    TraceQuantities q;
    TracedPaths paths;
    TraceRays({300, 0, 60}, log, stripAndBlockMap(), q, kNoStepLimit, &paths);
    for (std::size_t r = 0; r < 5; ++r) {
        const std::vector<AreaPoint>& points = paths[r].points;
        const FieldArc& arc = paths[r].fieldArc;
        ASSERT_FALSE(arc.empty()) << "ray " << r + 1;
        EXPECT_GE(points[std::size_t(arc.firstStep - 1)].x, 299) << "ray " << r + 1 << " starts its arc in the block";
        EXPECT_EQ(arc.lastStep, paths[r].exit.step) << "ray " << r + 1;
        for (long n = arc.firstStep; n <= arc.lastStep; ++n)
            ASSERT_TRUE(turnedAt(points, std::size_t(n))) << "ray " << r + 1 << ", step " << n;
        EXPECT_FALSE(turnedAt(points, std::size_t(arc.firstStep - 1))) << "ray " << r + 1;
        EXPECT_FALSE(turnedAt(points, std::size_t(arc.lastStep + 1))) << "ray " << r + 1;
        // The strip turned it too, before.
        bool turnedInStrip = false;
        for (std::size_t n = 2; n < points.size() && points[n].x < 230; ++n)
            turnedInStrip = turnedInStrip || turnedAt(points, n);
        EXPECT_TRUE(turnedInStrip) << "ray " << r + 1;
    }

    // Without field the arc is empty.
    TraceRays({0, 300, 100}, log, whiteMap(), q, kNoStepLimit, &paths);
    for (const TracedPath& path : paths)
        EXPECT_TRUE(path.fieldArc.empty());
}
