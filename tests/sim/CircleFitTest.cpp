// The circle fitted to points: exact on points of a circle, the geometric least-squares circle on
// scattered ones, none on a line; and on a traced path, the circle of its arc in the field alone.
#include "CircleFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace sim;

namespace {

constexpr double kPi = 3.14159265358979323846;

// `count` points of the circle from angle `from` over `extent` (radians), each moved out along its
// radius by `wobble` times +1, −1, +1, … (0: on the circle).
std::vector<AreaPoint> arc(AreaPoint centre, double radius, double from, double extent, int count, double wobble = 0)
{
    std::vector<AreaPoint> points;
    for (int n = 0; n < count; ++n) {
        const double angle = from + extent * n / (count - 1);
        const double r = radius + (n % 2 == 0 ? wobble : -wobble);
        points.push_back({centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)});
    }
    return points;
}

struct ArcCase
{
    const char* name;
    AreaPoint centre;
    double radius;
    double from;
    double extent;
    int count;
};

class CircleFitTest : public testing::TestWithParam<ArcCase>
{
};

} // namespace

TEST_P(CircleFitTest, FindsTheCircleOfPointsOnIt)
{
    const ArcCase& c = GetParam();
    const std::optional<Circle> circle = FitCircle(arc(c.centre, c.radius, c.from, c.extent, c.count));
    ASSERT_TRUE(circle);
    const double tolerance = 1e-9 * c.radius;
    EXPECT_NEAR(circle->radius, c.radius, tolerance);
    EXPECT_NEAR(circle->centre.x, c.centre.x, tolerance);
    EXPECT_NEAR(circle->centre.y, c.centre.y, tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CircleFitTest,
    testing::Values(ArcCase{"QuarterCircleOfTheMagnet", {475, 241}, 149, -kPi / 2, kPi / 2, 400},
                    ArcCase{"ThreePoints", {10, -20}, 5, 0.3, 2, 3},
                    ArcCase{"WholeCircle", {360, 285}, 33, 0, 2 * kPi * 0.999, 1000},
                    // A field of 0.07 mT: 300 m, of which 0.3 m is drawn.
                    ArcCase{"ShortArcOfAHugeCircle", {473.5, 300092}, 300000, -kPi / 2, 0.001, 300},
                    ArcCase{"FarFromTheOrigin", {1e6, -2e6}, 40, 1, 1, 50}),
    [](const testing::TestParamInfo<ArcCase>& info) { return std::string(info.param.name); });

// Scattered about a short arc, where Kåsa's algebraic circle is off: the fit is the geometric one,
// where Σd², d = |p − centre| − radius, is least, so its three derivatives vanish.
TEST(CircleFitTest, IsTheGeometricLeastSquaresCircle)
{
    const std::vector<AreaPoint> points = arc({0, 0}, 100, 0.2, 0.5, 40, 0.8);
    const std::optional<Circle> circle = FitCircle(points);
    ASSERT_TRUE(circle);
    double sum = 0, sumX = 0, sumY = 0;
    for (const AreaPoint& p : points) {
        const double dx = p.x - circle->centre.x, dy = p.y - circle->centre.y;
        const double rho = std::sqrt(dx * dx + dy * dy);
        const double d = rho - circle->radius;
        sum += d;
        sumX += d * dx / rho;
        sumY += d * dy / rho;
    }
    // Of distances of 0.8 px: a circle 0.01 px off leaves sums near 0.4.
    EXPECT_NEAR(sum, 0, 1e-6);
    EXPECT_NEAR(sumX, 0, 1e-6);
    EXPECT_NEAR(sumY, 0, 1e-6);
    EXPECT_NEAR(circle->radius, 100, 2) << "the points still lie about the circle";
}

TEST(CircleFitTest, NoCircleThroughPointsOnALineOrTooFew)
{
    EXPECT_FALSE(FitCircle({{0, 0}, {1, 1}, {2, 2}, {5, 5}}));
    EXPECT_FALSE(FitCircle({{0, 0}, {1, 1}}));
    EXPECT_FALSE(FitCircle({}));
}

// A path straight to the field, round a circle in it and straight on: only the arc's points, from
// the one where the field began to act to the last it turned, make the circle.
TEST(CircleFitTest, FitsAPathsArcInTheFieldAlone)
{
    const AreaPoint centre{400, 250};
    TracedPath path;
    path.points = {{100, 92}, {200, 92}, {300, 97}};
    const std::vector<AreaPoint> onCircle = arc(centre, 150, -kPi / 2, kPi / 2, 200);
    path.points.insert(path.points.end(), onCircle.begin(), onCircle.end());
    path.points.insert(path.points.end(), {{552, 420}, {556, 560}});
    // points[3] is where the field began to act, points[202] after the last step it turned.
    path.fieldArc = {4, 202};
    const std::optional<Circle> circle = FitArc(path);
    ASSERT_TRUE(circle);
    EXPECT_NEAR(circle->radius, 150, 1e-9);
    EXPECT_NEAR(circle->centre.x, centre.x, 1e-9);
    EXPECT_NEAR(circle->centre.y, centre.y, 1e-9);

    path.fieldArc = {};
    EXPECT_FALSE(FitArc(path)) << "never in the field";
}

// A long arc whose curve widens after 100° (as the stepwise integration makes it wider and wider):
// the circle is the one of its first quarter turn.
TEST(CircleFitTest, FitsTheFirstQuarterTurnOfALongerArc)
{
    const AreaPoint centre{400, 250};
    TracedPath path;
    path.points = {{100, 92}};
    const std::vector<AreaPoint> first = arc(centre, 150, -kPi / 2, kPi * 100 / 180, 201);
    path.points.insert(path.points.end(), first.begin(), first.end());
    // On along a circle 20 px wider, which touches the first where it ends.
    const double end = -kPi / 2 + kPi * 100 / 180;
    const AreaPoint wider{centre.x - 20 * std::cos(end), centre.y - 20 * std::sin(end)};
    const std::vector<AreaPoint> second = arc(wider, 170, end, kPi * 80 / 180, 161);
    path.points.insert(path.points.end(), second.begin() + 1, second.end());
    path.fieldArc = {2, long(path.points.size()) - 1};
    const std::optional<Circle> circle = FitArc(path);
    ASSERT_TRUE(circle);
    EXPECT_NEAR(circle->radius, 150, 1e-9);
    EXPECT_NEAR(circle->centre.x, centre.x, 1e-9);
    EXPECT_NEAR(circle->centre.y, centre.y, 1e-9);
}
