// The geometry of "Kreisbahn" and "Konstruktion" on paths drawn by hand: five rays round circles
// in a field, then straight on to an image point.
#include "InstrumentTexts.h"
#include "PathGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace sim;

namespace {

constexpr double kPi = 3.14159265358979323846;
const AreaPoint kSource{100, 92};
const AreaPoint kImage{560, 300};

double distance(const AreaPoint& a, const AreaPoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Twice the area of the triangle: zero for three points on a line.
double cross(const AreaPoint& a, const AreaPoint& b, const AreaPoint& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Ray i goes straight from the source to row 92 + 4·(i − 3) at x = 400, round a quarter of a circle
// of radius 150 + 2·(i − 3) whose centre lies straight below, and on towards the image.
TracedPaths handMadePaths()
{
    TracedPaths paths;
    for (std::size_t r = 0; r < paths.size(); ++r) {
        const double offset = double(r) - 2;
        const double radius = 150 + 2 * offset;
        const AreaPoint centre{400, 92 + 4 * offset + radius};
        TracedPath& path = paths[r];
        path.startVelocity = {300, 4 * offset};
        path.points = {kSource};
        for (int n = 0; n <= 100; ++n) {
            const double angle = -kPi / 2 + kPi / 2 * n / 100;
            path.points.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
        }
        path.fieldArc = {2, long(path.points.size()) - 1};
        const AreaPoint exit = path.points.back();
        path.exit = {exit, {kImage.x - exit.x, kImage.y - exit.y}, path.fieldArc.lastStep};
        path.points.push_back({(exit.x + kImage.x) / 2, (exit.y + kImage.y) / 2});
        path.leftArea = true;
    }
    return paths;
}

Measurements measured(const TracedPaths& paths)
{
    Measurements m = Measure({}, paths, {2013, 0, 100}, std::nullopt);
    Focus focus;
    focus.x = kImage.x;
    focus.row = kImage.y;
    m.focus = focus;
    return m;
}

} // namespace

TEST(PathGeometryTest, CircleOfTheMiddleRayOrOfEveryRay)
{
    TracedPaths paths = handMadePaths();
    paths[0].fieldArc = {}; // ray 1 never bent: no circle to draw
    const Measurements m = measured(paths);

    const std::vector<CircleDrawing> middle = CircleDrawings(m, paths, false);
    ASSERT_EQ(middle.size(), 1u);
    const CircleDrawing& d = middle.front();
    EXPECT_EQ(d.ray, 3);
    EXPECT_NEAR(d.circle.radius, 150, 1e-9);
    EXPECT_NEAR(d.circle.centre.x, 400, 1e-9);
    EXPECT_NEAR(d.circle.centre.y, 242, 1e-9);
    EXPECT_NEAR(distance(d.arcStart, {400, 92}), 0, 1e-9);
    EXPECT_NEAR(distance(d.arcEnd, {550, 242}), 0, 1e-9);
    // The radius runs from the centre to the path, halfway round the quarter circle, and its
    // length is written at its middle.
    EXPECT_NEAR(distance(d.radius.from, d.circle.centre), 0, 1e-9);
    EXPECT_NEAR(distance(d.radius.to, {400 + 150 / std::sqrt(2), 242 - 150 / std::sqrt(2)}), 0, 1e-9);
    EXPECT_NEAR(distance(d.label, {(d.radius.from.x + d.radius.to.x) / 2, (d.radius.from.y + d.radius.to.y) / 2}), 0,
                1e-9);

    EXPECT_EQ(CircleRadiusText(d.circle.radius, {","}), "r gemessen = 15,00\xE2\x80\xAF" "cm");

    const std::vector<CircleDrawing> every = CircleDrawings(m, paths, true);
    ASSERT_EQ(every.size(), 4u);
    for (std::size_t n = 0; n < every.size(); ++n) {
        EXPECT_EQ(every[n].ray, int(n) + 2);
        EXPECT_NEAR(every[n].circle.radius, 150 + 2 * (double(n) - 1), 1e-9);
    }
}

TEST(PathGeometryTest, BarbersConstructionThroughSourceCentreAndImage)
{
    const TracedPaths paths = handMadePaths();
    const Measurements m = measured(paths);
    const std::optional<BarberConstruction> c = Construction(m, paths, {2013, 0, 100});
    ASSERT_TRUE(c);
    EXPECT_NEAR(distance(c->source, kSource), 0, 1e-12);
    EXPECT_NEAR(distance(c->centre, {400, 242}), 0, 1e-9);
    EXPECT_NEAR(distance(c->image, kImage), 0, 1e-12);
    // The line from the source through the centre ends on the middle ray's exit line.
    EXPECT_NEAR(distance(c->line.from, kSource), 0, 1e-12);
    EXPECT_NEAR(cross(c->line.from, c->centre, c->line.to), 0, 1e-6);
    EXPECT_NEAR(cross(paths[2].exit.point, kImage, c->line.to), 0, 1e-6);
    EXPECT_NEAR(c->imageOffLineMm, std::abs(cross(kSource, c->centre, kImage)) / distance(kSource, c->centre), 1e-9);
    // Each exit ray from where it leaves the field on to the image, which all five lines pass through.
    for (std::size_t r = 0; r < 5; ++r) {
        EXPECT_NEAR(distance(c->exitRays[r].from, paths[r].exit.point), 0, 1e-12) << "ray " << r + 1;
        EXPECT_NEAR(distance(c->exitRays[r].to, kImage), 0, 1e-9) << "ray " << r + 1;
    }

    // Only for a divergent beam of equal momenta with a focus and a circle.
    EXPECT_FALSE(Construction(m, paths, {2013, 1, 100})) << "a spread of momenta";
    EXPECT_FALSE(Construction(m, paths, {2013, 0, 0})) << "no divergence";
    Measurements noFocus = m;
    noFocus.focus.reset();
    EXPECT_FALSE(Construction(noFocus, paths, {2013, 0, 100}));
    Measurements noCircle = m;
    noCircle.rays[2].circle.reset();
    EXPECT_FALSE(Construction(noCircle, paths, {2013, 0, 100}));
}

// An image off the exit lines: each exit ray ends where it comes nearest to it.
TEST(PathGeometryTest, ExitRaysEndNearestTheImage)
{
    const TracedPaths paths = handMadePaths();
    Measurements m = measured(paths);
    m.focus->x += 3;
    const std::optional<BarberConstruction> c = Construction(m, paths, {2013, 0, 100});
    ASSERT_TRUE(c);
    for (std::size_t r = 0; r < 5; ++r) {
        const Segment& s = c->exitRays[r];
        const AreaPoint& v = paths[r].exit.velocity;
        EXPECT_NEAR(cross(s.from, {s.from.x + v.x, s.from.y + v.y}, s.to), 0, 1e-6) << "on its exit line";
        EXPECT_NEAR((c->image.x - s.to.x) * v.x + (c->image.y - s.to.y) * v.y, 0, 1e-6) << "nearest the image";
    }
}
