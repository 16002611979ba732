// Relativistic speeds of the rays and the time marks along paths drawn by hand.
#include "Kinematics.h"
#include "TimeMarks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

using namespace sim;

namespace {

// c · 0.1 ns in mm.
constexpr double kLightPerMark = 29.9792458;

// A path of the given start speed (area pixels per model time unit; the middle ray's is 300)
// through these corners, in steps of about 0.6 px as the tracer takes them.
TracedPath pathThrough(double startSpeed, std::initializer_list<AreaPoint> corners)
{
    TracedPath path;
    path.startVelocity = {startSpeed, 0};
    path.points.push_back(*corners.begin());
    for (auto corner = corners.begin() + 1; corner != corners.end(); ++corner) {
        const AreaPoint from = path.points.back();
        const double length = std::hypot(corner->x - from.x, corner->y - from.y);
        const int steps = int(std::ceil(length / 0.6));
        for (int n = 1; n <= steps; ++n)
            path.points.push_back({from.x + (corner->x - from.x) * n / steps, from.y + (corner->y - from.y) * n / steps});
    }
    path.leftArea = true;
    return path;
}

double distance(const AreaPoint& a, const AreaPoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

TEST(KinematicsTest, MiddleRayCarriesElectronsOfSixMeVKineticEnergy)
{
    const double beta = Beta(MiddleMomentumMeV());
    const double gamma = 1 / std::sqrt(1 - beta * beta);
    EXPECT_NEAR((gamma - 1) * kElectronRestEnergyMeV, kKineticEnergyMeV, 1e-9);
    EXPECT_NEAR(beta, 0.9969155, 1e-7);
}

// At 6 MeV the spread slider's ±20 % of momentum change the speed by less than 0.2 %.
TEST(KinematicsTest, MomentaTwentyPercentApartDifferInSpeedByLessThanAFifthOfAPercent)
{
    const double middle = Beta(MomentumMeV(100));
    for (const double percent : {80.0, 90.0, 110.0, 120.0}) {
        const double beta = Beta(MomentumMeV(percent));
        EXPECT_LT(std::abs(beta / middle - 1), 0.002) << percent << " %";
        EXPECT_EQ(beta < middle, percent < 100) << "more momentum is faster, if hardly";
    }
    EXPECT_DOUBLE_EQ(MomentumPercent(kMiddleModelSpeed * 1.2), 120);
}

struct MarkCase
{
    const char* name;
    TracedPath path;
    std::vector<AreaPoint> firstMarks; // the path's first marks, for a spacing of kLightPerMark · β
    std::size_t count;
};

void PrintTo(const MarkCase& c, std::ostream* os)
{
    *os << c.name;
}

class TimeMarkTest : public testing::TestWithParam<MarkCase>
{
};

TEST_P(TimeMarkTest, MarksEveryBetaTimesCTimesATenthOfANanosecondOfPath)
{
    const MarkCase& c = GetParam();
    const RayTimeMarks marks = TimeMarkPoints(c.path);
    ASSERT_EQ(marks.size(), c.count);
    for (std::size_t n = 0; n < c.firstMarks.size(); ++n) {
        // β to seven decimals moves a mark by less than 10⁻⁵ mm.
        EXPECT_NEAR(marks[n].x, c.firstMarks[n].x, 1e-5) << "mark " << n + 1;
        EXPECT_NEAR(marks[n].y, c.firstMarks[n].y, 1e-5) << "mark " << n + 1;
    }
    for (const AreaPoint& mark : marks) {
        EXPECT_GE(mark.x, -0.5);
        EXPECT_LT(mark.x, 719.5);
        EXPECT_GE(mark.y, -0.5);
        EXPECT_LT(mark.y, 569.5);
    }
}

const double kMiddleSpacing = kLightPerMark * 0.9969155;

INSTANTIATE_TEST_SUITE_P(
    Paths, TimeMarkTest,
    testing::Values(
        // 619.5 px to the right edge of the area's last column: 20 marks of 29.887 mm.
        MarkCase{"StraightToTheRightEdge", pathThrough(300, {{100, 92}, {721, 92}}),
                 {{100 + kMiddleSpacing, 92}, {100 + 2 * kMiddleSpacing, 92}}, 20},
        // Round the corner: the first mark 10 px right, then 19.9 px down; the path is measured
        // along its length, not from the origin.
        MarkCase{"RoundACorner", pathThrough(300, {{100, 92}, {110, 92}, {110, 400}}),
                 {{110, 92 + kMiddleSpacing - 10}, {110, 92 + 2 * kMiddleSpacing - 10}}, 10},
        // The slow ray of a spread of 300: 80 % of the momentum, β = 0.995193.
        MarkCase{"SlowerRayMarksSooner", pathThrough(240, {{100, 92}, {721, 92}}),
                 {{100 + kLightPerMark * 0.9951930, 92}}, 20},
        // Up and out of the top: no marks beyond row −0.5.
        MarkCase{"LeavingThroughTheTop", pathThrough(300, {{100, 92}, {100, -10}}), {{100, 92 - kMiddleSpacing}}, 3},
        MarkCase{"ShorterThanOneMark", pathThrough(300, {{100, 92}, {120, 92}}), {}, 0}),
    [](const testing::TestParamInfo<MarkCase>& info) { return std::string(info.param.name); });

TEST(TimeMarkTest, EveryRayOfARunGetsItsOwnSpacing)
{
    TracedPaths paths;
    for (std::size_t r = 0; r < paths.size(); ++r)
        paths[r] = pathThrough(240 + 30 * double(r), {{100, 92}, {721, 92}});
    const auto marks = TimeMarkPoints(paths);
    for (std::size_t r = 0; r + 1 < marks.size(); ++r) {
        ASSERT_FALSE(marks[r].empty());
        const double spacing = marks[r][0].x - 100;
        EXPECT_NEAR(spacing, TimeMarkSpacingMm(paths[r]), 1e-9);
        EXPECT_LT(spacing, marks[r + 1][0].x - 100) << "ray " << r + 1 << " is slower than the next";
        EXPECT_NEAR(distance(marks[r][0], marks[r + 1][0]), 0, 0.05) << "but less than 0.05 mm behind";
    }
}
