// The beam over the built-in field map against the physics of a 90° sector magnet with square edges:
// an electron of momentum p₀(1 + δ) leaves the field rδ further out, turned by δ less, so at the
// distance L below the magnet's lower edge it lands (r + L)·δ away from p₀'s place.
#include "Beam.h"
#include "ImageFieldMap.h"
#include "Measurements.h"
#include "RayRecorder.h"
#include "RayTracer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace sim;

namespace {

const PixelFieldMap& builtInMap()
{
    static const PixelFieldMap map = fieldMapFromImage(builtInFieldMapImage());
    return map;
}

const FieldMask& builtInMask()
{
    static const FieldMask mask(builtInMap());
    return mask;
}

constexpr int kField = 2013;
constexpr int kRow = 540;

// r + L in mm from the geometry alone: the middle ray's radius, and the screen's distance from the
// magnet's lower edge (the edge of its lowest field-bearing row).
double radiusPlusDrift()
{
    return *MiddleRadiusMm(kField) + (kRow - (*LowestFieldRow(builtInMap()) + 0.5));
}

BeamTrace tracedBeam(const BeamSetting& setting)
{
    BeamTrace beam(setting, builtInMask());
    beam.advance(setting.electrons);
    return beam;
}

BeamSetting narrowBeam(int electrons = kBeamElectronsMax)
{
    BeamSetting s;
    s.positions = {kField, 30, 0}; // σ_p = 1 %, no divergence
    s.electrons = electrons;
    s.screenRow = kRow;
    return s;
}

} // namespace

TEST(BeamPhysics, SpectrumIsAsWideAsTheDispersionTimesTheMomentumSpread)
{
    const BeamTrace beam = tracedBeam(narrowBeam());
    ASSERT_TRUE(beam.done());
    const BeamSummary summary = beam.summary();
    const BeamSpectrum& spectrum = summary.spectrum;
    EXPECT_EQ(spectrum.reached, kBeamElectronsMax);
    ASSERT_TRUE(spectrum.sigmaMm && spectrum.dispersionMmPerPercent && spectrum.meanX && spectrum.referenceX);

    const double expected = radiusPlusDrift() * 0.01;
    EXPECT_NEAR(*spectrum.sigmaMm, expected, 0.05 * expected);
    EXPECT_NEAR(*spectrum.dispersionMmPerPercent, expected, 0.05 * expected);
    EXPECT_NEAR(*spectrum.meanX, *spectrum.referenceX, 0.1 * expected);
    // The histogram holds every electron, and its own standard deviation is the crossings'.
    double count = 0, sum = 0, squares = 0;
    for (int c = 0; c < kAreaWidth; ++c) {
        const int n = spectrum.histogram[std::size_t(c)];
        count += n;
        sum += double(n) * c;
        squares += double(n) * c * c;
    }
    EXPECT_EQ(count, kBeamElectronsMax);
    EXPECT_NEAR(std::sqrt(squares / count - (sum / count) * (sum / count)), *spectrum.sigmaMm, 0.05);

    // Each tick of the momentum scale stands where the dispersion puts it, near the middle.
    ASSERT_GE(spectrum.ticks.size(), 5u);
    for (const MomentumTick& tick : spectrum.ticks) {
        if (std::abs(tick.percent) <= 2) {
            EXPECT_NEAR(tick.x, *spectrum.referenceX + tick.percent * *spectrum.dispersionMmPerPercent, 0.3)
                << tick.percent;
        }
    }
}

// Resolution: a slit of width w passes a band of momenta w / D wide. The crossings climb over the
// momentum in stairs of about 1,2 mm (a step more or less in the field), which widen the band of a
// slit much narrower than that by up to a stair; from 4 mm on they add less than a tenth.
TEST(BeamPhysics, ASlitPassesTheMomentumBandOfItsWidthOverTheDispersion)
{
    const BeamSummary open = tracedBeam(narrowBeam()).summary();
    const double dispersion = *open.spectrum.dispersionMmPerPercent;
    for (const double width : {4.0, 8.0, 16.0}) {
        BeamSetting setting = narrowBeam();
        setting.slit = Slit{*open.spectrum.meanX, width};
        const SlitReading slit = *tracedBeam(setting).summary().slit;
        ASSERT_TRUE(slit.bandFullPercent && slit.bandSigmaPercent) << width;
        const double band = width / dispersion;
        EXPECT_NEAR(*slit.bandFullPercent, band, 0.1 * band) << width;
        EXPECT_LT(*slit.bandSigmaPercent, *slit.bandFullPercent / 2) << width;
        // The share passed is the normal distribution's over ±w/2 around the middle.
        const double share = 100 * std::erf(width / 2 / (*open.spectrum.sigmaMm * std::sqrt(2.0)));
        EXPECT_NEAR(slit.passedPercent, share, 0.1 * share) << width;
    }
}

// The beam is traced with the five rays' equation and step: an electron with a ray's start lands
// where the ray does, though in plain double arithmetic.
TEST(BeamPhysics, AnElectronWithARaysStartLandsWhereTheRayDoes)
{
    for (const int spread : {0, 150, 300}) {
        const SliderPositions positions{kField, spread, 0};
        RayRecorder recorder;
        TraceQuantities quantities;
        TracedPaths paths;
        TraceRays(positions, recorder, builtInMask(), quantities, kNoStepLimit, &paths);
        for (int ray = 0; ray < kRayCount; ++ray) {
            // The ray's crossing of the row, between its unrounded positions.
            const std::vector<AreaPoint>& points = paths[std::size_t(ray)].points;
            std::optional<double> rayX;
            for (std::size_t n = 1; n < points.size() && !rayX; ++n)
                if (points[n - 1].y < kRow && points[n].y >= kRow)
                    rayX = points[n - 1].x
                        + (kRow - points[n - 1].y) / (points[n].y - points[n - 1].y) * (points[n].x - points[n - 1].x);
            const double ratio = 1 + (ray - 2) * spread / 3000.0;
            const std::optional<double> electronX = BeamAxisCrossing(builtInMask(), positions, kRow, ratio);
            ASSERT_TRUE(rayX && electronX) << spread << " ray " << ray + 1;
            EXPECT_NEAR(*electronX, *rayX, 1e-6) << spread << " ray " << ray + 1;
        }
    }
}
