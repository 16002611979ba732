// The measurement rules on rays drawn by hand: crossings of a row, the screen, the magnet's edge.
#include "Measurements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace sim;

namespace {

// Builds a ray from a braced list, so a table row can hold its whole ray; ray({}) gives one
// without points.
RecordedRay ray(std::initializer_list<RecordedRay::Point> points)
{
    return RecordedRay{std::vector<RecordedRay::Point>(points)};
}

// A row below the magnet and where each of the five rays crosses it.
struct RowOfHits
{
    // Screen row, counted downwards in the picture's pixels.
    int row;
    // One column per ray: index 0 is ray 1, index 2 the middle ray, index 4 ray 5.
    std::array<int, 5> x;
};

// Five rays from the accelerator, then straight from one given row to the next.
std::vector<RecordedRay> raysThrough(std::initializer_list<RowOfHits> rows)
{
    // The points are appended in the order of the list after the common start, so the rows must be
    // given in the order the rays pass them.
    std::vector<RecordedRay> rays(5);
    for (std::size_t r = 0; r < 5; ++r) {
        rays[r].points.push_back({kRayStartX, kRayStartY});
        for (const RowOfHits& hits : rows)
            rays[r].points.push_back({hits.x[r], hits.row});
    }
    return rays;
}

} // namespace

struct CrossingCase
{
    const char* name;
    RecordedRay ray;
    int row;
    // Empty where the ray never reaches the row.
    std::optional<double> x;
};

class RowCrossingTest : public testing::TestWithParam<CrossingCase>
{
};

TEST_P(RowCrossingTest, FirstSegmentThatReachesTheRowInterpolated)
{
    const CrossingCase& c = GetParam();
    const std::optional<double> x = RowCrossing(c.ray, c.row);
    // Must stop the test on a mismatch: the comparison below reads both values once the result has
    // one.
    ASSERT_EQ(x.has_value(), c.x.has_value());
    if (x) {
        EXPECT_DOUBLE_EQ(*x, *c.x);
    }
}

// Worked through: from (0, 0) to (10, 4) row 1 is a quarter of the way, so x = 2.5; upwards from
// (0, 8) to (8, 0) row 2 is six eighths of the way, so x = 6. The zigzag meets row 4 at 2, then
// again at 12 and 22, and only the 2 counts. A segment lying in the row has no height to
// interpolate over, so its start is taken.
INSTANTIATE_TEST_SUITE_P(
    Table, RowCrossingTest,
    testing::Values(CrossingCase{"InterpolatedAlongTheSegment", ray({{0, 0}, {10, 4}}), 1, 2.5},
                    CrossingCase{"EndPointOnTheRow", ray({{0, 0}, {10, 4}, {12, 8}}), 4, 10.0},
                    CrossingCase{"FirstOfTwoCrossingsCounts", ray({{0, 0}, {4, 8}, {20, 0}, {24, 8}}), 4, 2.0},
                    CrossingCase{"UpwardSegment", ray({{0, 8}, {8, 0}}), 2, 6.0},
                    CrossingCase{"SegmentLyingInTheRowCountsFromItsStart", ray({{3, 5}, {9, 5}}), 5, 3.0},
                    CrossingCase{"RayThatNeverGetsThere", ray({{0, 0}, {10, 4}}), 5, std::nullopt},
                    CrossingCase{"NoPoints", ray({}), 0, std::nullopt}),
    [](const testing::TestParamInfo<CrossingCase>& info) { return std::string(info.param.name); });

TEST(MeasurementsTest, ScreenHitsAreRelativeToTheMiddleRayAndTheWidthNeedsAllFive)
{
    constexpr int kRow = 500;
    // Row 500 lies 0.6 of the way from row 380 to 580: crossings 288, 304, 320, 336, 352.
    const std::vector<RecordedRay> rays = raysThrough({{300, {320, 320, 320, 320, 320}}, {380, {300, 310, 320, 330, 340}},
                                                       {580, {280, 300, 320, 340, 360}}});
    const Measurements all = Measure(rays, {}, {}, 241, kRow);
    EXPECT_EQ(all.screenRow, kRow);
    // One pixel counts as one millimetre: ray 1 crosses at 300 − 0.6 · 20 = 288, which is 32 left
    // of the middle ray's 320. The width is the distance between the outermost hits, 352 − 288 =
    // 64.
    const double expected[] = {-32, -16, 0, 16, 32};
    for (std::size_t r = 0; r < 5; ++r) {
        ASSERT_TRUE(all.rays[r].screenMm) << r;
        EXPECT_DOUBLE_EQ(*all.rays[r].screenMm, expected[r]);
    }
    ASSERT_TRUE(all.widthMm);
    EXPECT_DOUBLE_EQ(*all.widthMm, 64);

    // Without its last point ray 1 ends at row 380 and no segment of it reaches row 500. Ray 5
    // keeps its value, which needs only its own hit and the middle ray's.
    std::vector<RecordedRay> oneShort = rays;
    oneShort[0].points.pop_back(); // ends above the screen
    const Measurements missing = Measure(oneShort, {}, {}, 241, kRow);
    EXPECT_FALSE(missing.rays[0].screenMm);
    EXPECT_TRUE(missing.rays[4].screenMm);
    EXPECT_FALSE(missing.widthMm);

    std::vector<RecordedRay> middleShort = rays;
    middleShort[2].points.pop_back();
    const Measurements noMiddle = Measure(middleShort, {}, {}, 241, kRow);
    for (const RayMeasurement& r : noMiddle.rays)
        EXPECT_FALSE(r.screenMm) << "without the middle ray's hit nothing is measured from it";
    EXPECT_FALSE(noMiddle.widthMm);
}

TEST(MeasurementsTest, LowestFieldRowIsTheBottomEdgeOfTheField)
{
    // The pixels are set one after another, so each expectation covers all those set before it. At
    // row 241 a single channel at 253 is enough to count as field, and that pixel wins over the
    // much darker one at row 100 because it lies lower.
    PixelFieldMap map = PixelFieldMap::filled(kAreaWidth, kAreaHeight, clWhite);
    EXPECT_FALSE(LowestFieldRow(map)) << "outside the picture does not count";
    map.setPixel(719, 3, RGB(254, 254, 254));
    EXPECT_FALSE(LowestFieldRow(map)) << "near-white bears no field";
    map.setPixel(400, 100, RGB(128, 128, 128));
    map.setPixel(5, 241, RGB(253, 254, 254));
    EXPECT_EQ(LowestFieldRow(map), 241);
}

double degrees(double radians)
{
    return radians * 180 / 3.14159265358979323846;
}
// At divergence 100 ray 5 starts with 0.2 upwards to 3 forwards.
const double kDivergentRay5Deg = degrees(std::atan2(0.2, 3));

struct BeamCase
{
    const char* name;
    SliderPositions positions;
    // In percent of the middle ray's momentum p₀, ray 1 first.
    std::array<double, 5> momentumPercent;
    // Signed, upwards positive: in a divergent beam ray 1 points down and ray 5 up.
    double ray1AngleDeg, ray5AngleDeg;
    // Half the angle between rays 1 and 5, so half of ray 5's angle less ray 1's.
    double halfOpeningDeg;
};

class BeamTest : public testing::TestWithParam<BeamCase>
{
};

// Momentum in proportion to the start speed, direction from the start velocity (upward positive).
TEST_P(BeamTest, MomentaAndAnglesOfTheFiveRays)
{
    const BeamCase& c = GetParam();
    // No rays, no paths and no screen row are given: what is checked here has to follow from the
    // slider positions alone.
    const Measurements m = Measure({}, {}, c.positions, std::nullopt);
    for (std::size_t r = 0; r < 5; ++r)
        EXPECT_NEAR(m.rays[r].momentumPercent, c.momentumPercent[r], 1e-9) << "ray " << r + 1;
    EXPECT_NEAR(m.rays[4].angleDeg, c.ray5AngleDeg, 1e-9);
    EXPECT_NEAR(m.rays[0].angleDeg, c.ray1AngleDeg, 1e-9);
    // Exact, since the middle ray starts level at every spread and divergence.
    EXPECT_EQ(m.rays[2].angleDeg, 0.0);
    EXPECT_NEAR(m.halfOpeningDeg, c.halfOpeningDeg, 1e-9);
    for (const RayMeasurement& r : m.rays) {
        EXPECT_FALSE(r.screenMm) << "no rays, no hits";
        EXPECT_FALSE(r.circle) << "no paths, no circles";
        // Relativistically from the momentum: E = E_kin + mc², (pc)² = E² − (mc²)², β = pc/E.
        const double p = m.p0MeV * r.momentumPercent / 100, e = r.kineticEnergyMeV + kElectronRestEnergyMeV;
        EXPECT_NEAR(e * e - kElectronRestEnergyMeV * kElectronRestEnergyMeV, p * p, 1e-9);
        EXPECT_NEAR(r.beta, p / e, 1e-12);
    }
    // The middle ray keeps the nominal energy in each case; spread and divergence change only the
    // other four.
    EXPECT_DOUBLE_EQ(m.rays[2].kineticEnergyMeV, kKineticEnergyMeV);
    // Stays empty although the field is on: unlike radiusMm, this radius does not follow from the
    // positions.
    EXPECT_FALSE(m.measuredRadiusMm);
}

// The fan's rays, 80 % to 120 % of p₀: not 4.8 to 7.2 MeV, since E_kin does not grow in
// proportion to p, and all of them nearly as fast as light.
TEST(MeasurementsTest, KineticEnergyAndSpeedOfTheFan)
{
    // Ray 1 as an example: pc = 0.8 · 6.491 = 5.193 MeV, E = √(5.193² + 0.511²) = 5.218 MeV, so
    // E_kin = 4.707 MeV and β = 5.193 / 5.218 = 0.9952.
    const Measurements m = Measure({}, {}, {2013, 300, 0}, std::nullopt);
    const double kinetic[] = {4.7068, 5.3531, 6.0, 6.6473, 7.2948};
    const double beta[] = {0.995193, 0.996196, 0.996915, 0.997449, 0.997855};
    for (std::size_t r = 0; r < 5; ++r) {
        EXPECT_NEAR(m.rays[r].kineticEnergyMeV, kinetic[r], 1e-4) << "ray " << r + 1;
        EXPECT_NEAR(m.rays[r].beta, beta[r], 1e-6) << "ray " << r + 1;
    }
}

// Spread 300 sets the forward speeds 0.3 apart, from 2.4 to 3.6 around the middle ray's 3;
// divergence 100 sets the upward parts 0.1 apart, from −0.2 to 0.2. Divergence lengthens the
// velocity too, so at spread 0 the outer rays still carry √9.04 / 3 = 100.2 % of p₀.
INSTANTIATE_TEST_SUITE_P(
    Table, BeamTest,
    testing::Values(
        BeamCase{"Thin", {2013, 0, 0}, {100, 100, 100, 100, 100}, 0, 0, 0},
        BeamCase{"Fan", {2013, 300, 0}, {80, 90, 100, 110, 120}, 0, 0, 0},
        // v5 = (3, 0.2): |v| = √9.04, angle atan(0.2 / 3) = 3.8141°
        BeamCase{"Divergent", {2013, 0, 100}, {100 * std::sqrt(9.04) / 3, 100 * std::sqrt(9.01) / 3, 100,
                                               100 * std::sqrt(9.01) / 3, 100 * std::sqrt(9.04) / 3},
                 -kDivergentRay5Deg, kDivergentRay5Deg, kDivergentRay5Deg},
        // v1 = (2.4, -0.2), v5 = (3.6, 0.2): the slow ray starts more steeply
        BeamCase{"Both", {2013, 300, 100}, {100 * std::hypot(2.4, 0.2) / 3,
                                            100 * std::hypot(2.7, 0.1) / 3, 100, 100 * std::hypot(3.3, 0.1) / 3,
                                            100 * std::hypot(3.6, 0.2) / 3},
                 -degrees(std::atan2(0.2, 2.4)), degrees(std::atan2(0.2, 3.6)),
                 (degrees(std::atan2(0.2, 3.6)) + degrees(std::atan2(0.2, 2.4))) / 2}),
    [](const testing::TestParamInfo<BeamCase>& info) { return std::string(info.param.name); });

struct FieldCase
{
    int position;
    double milliTesla;
    // Empty at field position 0, where the ray runs straight and the formula would divide by zero.
    std::optional<double> radiusMm;
};

class FieldTest : public testing::TestWithParam<FieldCase>
{
};

// B = 0.0721712 mT per field position; r = 300 000 mm / field position; p₀c = 6.491 MeV.
TEST_P(FieldTest, FieldStrengthAndRadiusOfTheMiddleRay)
{
    const FieldCase& c = GetParam();
    const Measurements m = Measure({}, {}, {c.position, 0, 0}, std::nullopt);
    // The tolerance covers the rounding of the table: 2013 · 0.0721712 = 145.28, entered as 145.3.
    EXPECT_NEAR(m.fieldMilliTesla, c.milliTesla, 0.05);
    EXPECT_NEAR(m.p0MeV, 6.491, 0.0005);
    ASSERT_EQ(m.radiusMm.has_value(), c.radiusMm.has_value());
    if (c.radiusMm) {
        EXPECT_NEAR(*m.radiusMm, *c.radiusMm, 0.05);
        // Bρ = p₀/e = 0.021651 T·m, whatever the field.
        EXPECT_NEAR(m.fieldMilliTesla * *m.radiusMm * 1e-6, 0.021651, 0.000001);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FieldTest,
                         testing::Values(FieldCase{0, 0, std::nullopt}, FieldCase{1, 0.0722, 300000},
                                         FieldCase{2013, 145.3, 149.0}, FieldCase{9000, 649.5, 33.33}));
