// The measurements of traced runs over the built-in field map, checked against the physics of an
// electron in a homogeneous field and of a 90° sector magnet with square edges.
#include "ImageFieldMap.h"
#include "Measurements.h"
#include "PathGeometry.h"
#include "RayRecorder.h"
#include "RayTracer.h"
#include "SeriesPlot.h"
#include "SeriesTaking.h"
#include "TimeMarks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace sim;

namespace {

constexpr double kPi = 3.14159265358979323846;
/// The model origin, where the rays' start directions diverge from.
constexpr int kOriginX = 100;

const PixelFieldMap& builtInMap()
{
    static const PixelFieldMap map = fieldMapFromImage(builtInFieldMapImage());
    return map;
}

struct TracedRun
{
    std::vector<RecordedRay> rays;
    TracedPaths paths;
};

TracedRun traceWithPaths(const SliderPositions& positions)
{
    RayRecorder recorder;
    TraceQuantities quantities;
    TracedRun run;
    TraceRays(positions, recorder, builtInMap(), quantities, kNoStepLimit, &run.paths);
    run.rays = recorder.rays();
    return run;
}

std::vector<RecordedRay> trace(const SliderPositions& positions)
{
    return traceWithPaths(positions).rays;
}

Measurements measure(const SliderPositions& positions, int screenRow = kDefaultScreenRow)
{
    const TracedRun run = traceWithPaths(positions);
    return Measure(run.rays, run.paths, positions, LowestFieldRow(builtInMap()), screenRow);
}

bool inField(const RecordedRay::Point& p)
{
    return !IsFieldFree(builtInMap().Pixels(p.x, p.y));
}

/// The column where the beam's row enters the magnet.
int entranceColumn()
{
    for (int x = kOriginX; x < kAreaWidth; ++x)
        if (inField({x, kRayStartY}))
            return x;
    return -1;
}

/// r = p / (eB) in mm, from the momentum in MeV/c and the field in mT.
double larmorRadiusMm(const Measurements& m)
{
    return m.p0MeV * 1e6 / kSpeedOfLight / (m.fieldMilliTesla * 1e-3) * 1e3;
}

double circumradius(const RecordedRay::Point& a, const RecordedRay::Point& b, const RecordedRay::Point& c)
{
    const double ab = std::hypot(b.x - a.x, b.y - a.y);
    const double bc = std::hypot(c.x - b.x, c.y - b.y);
    const double ca = std::hypot(a.x - c.x, a.y - c.y);
    const double twiceArea = std::abs(double(b.x - a.x) * (c.y - a.y) - double(c.x - a.x) * (b.y - a.y));
    return ab * bc * ca / (2 * twiceArea);
}

} // namespace

TEST(MeasurementPhysicsTest, TheMagnetEndsInRow241)
{
    EXPECT_EQ(LowestFieldRow(builtInMap()), 241);
}

class RadiusTest : public testing::TestWithParam<int>
{
};

// Three points of the middle ray well inside the magnet lie on a circle of radius p/(eB).
TEST_P(RadiusTest, MiddleRayCirclesWithTheLarmorRadius)
{
    const int field = GetParam();
    const RecordedRay middle = trace({field, 0, 0})[2];
    std::size_t first = 0;
    while (first < middle.points.size() && !inField(middle.points[first]))
        ++first;
    std::size_t last = first;
    while (last + 1 < middle.points.size() && inField(middle.points[last + 1]))
        ++last;
    // The field acts from the step after the one that entered to the one that leaves.
    ASSERT_GT(last, first + 20);
    first += 3;
    last -= 3;

    const Measurements m = measure({field, 0, 0});
    const double fitted = circumradius(middle.points[first], middle.points[(first + last) / 2], middle.points[last]);
    EXPECT_NEAR(fitted, larmorRadiusMm(m), 1.0);
    ASSERT_TRUE(m.radiusMm);
    EXPECT_NEAR(*m.radiusMm, larmorRadiusMm(m), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Fields, RadiusTest, testing::Values(1800, 2013, 4000, 7000));

// At 2013 the middle ray turns through 90° and leaves the magnet straight down the screen.
TEST(MeasurementPhysicsTest, MiddleRayLeavesTheMagnetStraightDownAt2013)
{
    const RecordedRay middle = trace({2013, 0, 0})[2];
    const std::optional<double> upper = RowCrossing(middle, 260);
    const std::optional<double> lower = RowCrossing(middle, 560);
    ASSERT_TRUE(upper && lower);
    const double fromVerticalDeg = std::atan2(*lower - *upper, 560.0 - 260.0) * 180 / kPi;
    EXPECT_NEAR(fromVerticalDeg, 0, 1.0);
}

// A 90° sector with square edges images a point l₁ before its entrance l₂ = r²/l₁ behind its exit.
TEST(MeasurementPhysicsTest, DivergentBeamIsFocusedWhereTheSectorFormulaPutsIt)
{
    const Measurements m = measure({2013, 0, 100});
    ASSERT_TRUE(m.focus);
    const double l1 = entranceColumn() - kOriginX;
    const double l2 = *m.radiusMm * *m.radiusMm / l1;
    EXPECT_NEAR(m.focus->belowMagnetMm, l2, 1);
    EXPECT_DOUBLE_EQ(m.focus->row, 241 + m.focus->belowMagnetMm);
    EXPECT_NEAR(m.focus->x, entranceColumn() + *m.radiusMm, 2) << "straight below the circle's end";
    EXPECT_LE(m.focus->widthMm, 3);
}

// A thin beam with a spread of momenta: ray i circles with radius rᵢ = (pᵢ/p₀)·r from its entrance
// at the beam's row until it leaves the field's bottom edge, then flies straight to the screen.
TEST(MeasurementPhysicsTest, FanHitsTheScreenWhereTheSectorGeometryPutsIt)
{
    constexpr int kScreen = 540;
    const Measurements m = measure({2013, 300, 0}, kScreen);
    ASSERT_TRUE(m.radiusMm);
    const double entrance = entranceColumn();
    const double exitY = 241.5; // the field acts while the pixel row is at most 241
    double expectedX[5];
    for (int r = 0; r < 5; ++r) {
        const double radius = m.rays[std::size_t(r)].momentumPercent / 100 * *m.radiusMm;
        const double turn = std::acos(1 - (exitY - kRayStartY) / radius);
        expectedX[r] = entrance + radius * std::sin(turn) + (kScreen - exitY) / std::tan(turn);
    }
    for (int r = 0; r < 5; ++r) {
        ASSERT_TRUE(m.rays[std::size_t(r)].screenMm) << "ray " << r + 1;
        EXPECT_NEAR(*m.rays[std::size_t(r)].screenMm, expectedX[r] - expectedX[2], 3) << "ray " << r + 1;
    }
    EXPECT_LT(*m.rays[0].screenMm, -40) << "the slowest ray is bent most, to the left";
    ASSERT_TRUE(m.widthMm);
    EXPECT_NEAR(*m.widthMm, expectedX[4] - expectedX[0], 4);
}

// Where the five rays come closest, over the built-in map: below the magnet, beyond the picture's
// edge, inside the magnet, or none and why.
struct FocusCase
{
    const char* name;
    SliderPositions positions;
    std::optional<NoFocusReason> noFocus;
    double belowMagnetCm = 0; // when there is a focus, ± 0.5 cm
    bool inPicture = true;
    bool insideMagnet = false;
};

class FocusTest : public testing::TestWithParam<FocusCase>
{
};

TEST_P(FocusTest, FocusOfTheTracedBeam)
{
    const FocusCase& c = GetParam();
    const Measurements m = measure(c.positions);
    ASSERT_NE(m.focus.has_value(), m.noFocus.has_value());
    if (c.noFocus) {
        EXPECT_EQ(m.noFocus, c.noFocus);
        return;
    }
    ASSERT_TRUE(m.focus) << "no focus, reason " << int(*m.noFocus);
    EXPECT_NEAR(m.focus->belowMagnetMm / 10, c.belowMagnetCm, 0.5);
    EXPECT_EQ(m.focus->inPicture, c.inPicture);
    EXPECT_EQ(m.focus->insideMagnet, c.insideMagnet);
    EXPECT_LE(m.focus->widthMm, 15) << "a focus, not just a narrower beam";
}

INSTANTIATE_TEST_SUITE_P(
    Beams, FocusTest,
    testing::Values(
        FocusCase{"WeakFieldFarBelow", {1500, 0, 100}, std::nullopt, 14.0},
        FocusCase{"Field1700", {1700, 0, 100}, std::nullopt, 10.7},
        FocusCase{"NinetyDegrees", {2013, 0, 100}, std::nullopt, 5.7},
        FocusCase{"Field2300", {2300, 0, 100}, std::nullopt, 2.3},
        FocusCase{"AtTheLowerEdge", {2600, 0, 100}, std::nullopt, 0},
        FocusCase{"InsideTheMagnet", {3000, 0, 100}, std::nullopt, -2.0, true, true},
        // Still converging where the rays leave the picture on the right.
        FocusCase{"BeyondTheRightEdge", {1420, 0, 100}, std::nullopt, 16.0, false},
        FocusCase{"NarrowBeamBeyondTheRightEdge", {1375, 0, 50}, std::nullopt, 17.1, false},
        // Rays 4 and 5 leave through the outer arc and run away from the others: their straight
        // lines meet only behind, in the magnet, where the rays never crossed.
        FocusCase{"OuterRaysLeaveEarlyAndRunApart", {1200, 0, 100}, NoFocusReason::RaysDiverge},
        // A fan of momenta from one thin beam: its exit lines, extended backwards, meet inside the
        // magnet, but the rays never crossed there.
        FocusCase{"PureFan", {2013, 300, 0}, NoFocusReason::RaysDiverge},
        FocusCase{"FanAndDivergence", {2013, 300, 100}, NoFocusReason::RaysDiverge},
        FocusCase{"NoFieldStraightApart", {0, 0, 100}, NoFocusReason::RaysDiverge},
        FocusCase{"ThinBeamOfEqualMomenta", {2013, 0, 0}, NoFocusReason::RaysCoincide},
        FocusCase{"NoFieldFanOnOneLine", {0, 300, 0}, NoFocusReason::RaysCoincide},
        FocusCase{"TurnedBackInTheMagnet", {9000, 0, 100}, NoFocusReason::RaysTurnBack},
        FocusCase{"OneRayLeavesThroughTheArc", {1400, 0, 100}, NoFocusReason::RaysHardlyConverge}),
    [](const testing::TestParamInfo<FocusCase>& info) { return std::string(info.param.name); });

// The screen row moves the hits, not the focus.
TEST(MeasurementPhysicsTest, ScreenRowChangesOnlyTheHits)
{
    const Measurements at540 = measure({2013, 0, 100}, 540);
    const Measurements at300 = measure({2013, 0, 100}, 300);
    ASSERT_TRUE(at540.widthMm && at300.widthMm && at540.focus && at300.focus);
    EXPECT_GT(*at540.widthMm, *at300.widthMm);
    EXPECT_EQ(at540.focus->row, at300.focus->row);
    EXPECT_EQ(at300.screenRow, 300);
    // Below the focus the rays have crossed: ray 1, which started downward, is now on the right.
    EXPECT_GT(*at540.rays[0].screenMm, 0);
}

// At 6 MeV the electrons of all five rays are nearly as fast as light: marks at equal times lie
// equally far apart on every ray, even where the momenta differ by ±20 %, and the n-th marks of
// the rays stay level. (Marks every 50 integration steps put them 24 mm apart on ray 1 and 36 mm on
// ray 5.)
TEST(TimeMarkPhysicsTest, MarksOfAFanOfMomentaStayLevel)
{
    const TracedRun run = traceWithPaths({2013, 300, 0});
    const auto marks = TimeMarkPoints(run.paths);
    for (std::size_t r = 0; r < marks.size(); ++r) {
        ASSERT_GT(marks[r].size(), 20u) << "ray " << r + 1;
        // No mark is lost before the ray leaves the area: the last one lies within one spacing of
        // the path's last point inside it.
        const std::vector<AreaPoint>& points = run.paths[r].points;
        const AreaPoint& lastInside = points[points.size() - 2];
        EXPECT_LT(std::hypot(marks[r].back().x - lastInside.x, marks[r].back().y - lastInside.y), 30.0)
            << "ray " << r + 1;
    }
    // Spacing along each ray, mark by mark, against the middle ray's: within 1 mm everywhere.
    for (std::size_t n = 1; n < marks[0].size() && n < marks[4].size(); ++n)
        for (std::size_t r = 0; r < marks.size(); ++r) {
            const auto spacing = [&](std::size_t ray) {
                return std::hypot(marks[ray][n].x - marks[ray][n - 1].x, marks[ray][n].y - marks[ray][n - 1].y);
            };
            ASSERT_NEAR(spacing(r), spacing(2), 1.0) << "ray " << r + 1 << ", mark " << n + 1;
        }
    // Before the magnet the five rays share one line: their n-th marks lie within 1 mm of one
    // another there.
    for (std::size_t n = 0; marks[0][n].x < entranceColumn(); ++n)
        for (std::size_t r = 1; r < marks.size(); ++r)
            ASSERT_LT(std::abs(marks[r][n].x - marks[0][n].x), 1.0) << "ray " << r + 1 << ", mark " << n + 1;
}

// "r über 1/B" from 100 to 600 mT, as worksheet A takes it, with the radius measured from the
// paths: a real experiment. The slope gives p₀/e within 0.1 %, but the points do not lie on
// r = p/(eB) exactly: each step of the integration adds a little to the speed, so the measured
// circles are a little wider than the model's, and the line misses the origin.
TEST(MeasurementPhysicsTest, MeasuredRadiusOverInverseFieldGivesTheMomentum)
{
    const FieldMask mask(builtInMap());
    SeriesMeter meter(mask, LowestFieldRow(builtInMap()));
    Series series;
    const SeriesTaken taken = TakeSeries({Slider::Field, 100, 600, 11}, {{2013, 0, 0}, kDefaultScreenRow}, meter, series);
    ASSERT_EQ(taken.rowsAdded, 11u) << taken.hint;

    const PlotChoice& choice = PlotChoices()[0];
    const SeriesFit fit = FitSeries(series, choice.x, choice.y);
    ASSERT_TRUE(fit.fit.line);
    const double p0OverE = MiddleMomentumMeV() * 1e6 / kSpeedOfLight * 100; // in cm·T
    EXPECT_NEAR(fit.fit.line->slope / p0OverE, 1, 0.001);
    EXPECT_GT(fit.fit.line->intercept, 0.01) << "in cm: wider circles than r = p/(eB)";
    ASSERT_TRUE(fit.momentumMeV && fit.momentumUncertaintyMeV);
    EXPECT_NEAR(*fit.momentumMeV, MiddleMomentumMeV(), 0.001 * MiddleMomentumMeV());
    EXPECT_GT(*fit.momentumUncertaintyMeV, 0);

    // The model's radius lies on r = p/(eB) exactly.
    const SeriesFit model = FitSeries(series, SeriesColumn::InverseField, SeriesColumn::Radius);
    ASSERT_TRUE(model.fit.line);
    EXPECT_NEAR(model.fit.line->slope, p0OverE, 1e-9);
    EXPECT_NEAR(model.fit.line->intercept, 0, 1e-9);
}

// Barber's rule at the 90° bend, where the magnet's edges pass through the centre of curvature: the
// source, the middle ray's centre (straight below where it enters, in the magnet's lower edge) and
// the focus the finder reports lie on one line, and the exit rays meet there.
TEST(MeasurementPhysicsTest, BarbersRuleAtTheNinetyDegreeBend)
{
    const SliderPositions positions{2013, 0, 100};
    const TracedRun run = traceWithPaths(positions);
    const Measurements m = Measure(run.rays, run.paths, positions, LowestFieldRow(builtInMap()));
    const std::optional<BarberConstruction> c = Construction(m, run.paths, positions);
    ASSERT_TRUE(c && m.focus);
    EXPECT_EQ(c->source.x, kOriginX);
    EXPECT_EQ(c->source.y, kRayStartY);
    EXPECT_NEAR(c->centre.x, entranceColumn(), 2);
    EXPECT_NEAR(c->centre.y, 241, 1);
    EXPECT_EQ(c->image.y, m.focus->row);
    EXPECT_LT(c->imageOffLineMm, 0.5);
    EXPECT_NEAR(c->line.to.y, m.focus->row, 1) << "the line meets the middle exit ray at the focus";
    for (std::size_t r = 0; r < 5; ++r)
        EXPECT_LT(std::hypot(c->exitRays[r].to.x - c->image.x, c->exitRays[r].to.y - c->image.y), m.focus->widthMm)
            << "ray " << r + 1;

    // "Kreisbahn": the middle ray's circle is the one measured, and its radius ends on the path.
    const std::vector<CircleDrawing> circles = CircleDrawings(m, run.paths, false);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0].circle.radius, *m.measuredRadiusMm);
    EXPECT_EQ(circles[0].circle.centre.x, c->centre.x);
    double nearest = 1e9;
    for (const AreaPoint& p : run.paths[2].points)
        nearest = std::min(nearest, std::hypot(p.x - circles[0].radius.to.x, p.y - circles[0].radius.to.y));
    EXPECT_LT(nearest, 1);
}
