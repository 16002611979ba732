// The beam of many electrons: its draws, its tracing in chunks, the slit, and its texts. Over a small
// magnet built in memory; the physics over the built-in map is in tests/measure.
#include "Beam.h"
#include "BeamScene.h"
#include "Extended.h"
#include "FieldMap.h"
#include "FieldMask.h"
#include "RayStyle.h"
#include "SharedData.h"
#include "StartVelocity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <numeric>

using namespace sim;

namespace {

// A square-edged magnet right of x = 400 and above y = 250: a beam along row 92 is bent down
// through about 90° at field 2000 (r = 150) and leaves through the bottom.
const FieldMask& magnet()
{
    static const FieldMask mask = [] {
        PixelFieldMap map = PixelFieldMap::filled(kAreaWidth, kAreaHeight, clWhite);
        for (int y = 0; y < 250; ++y)
            for (int x = 400; x < kAreaWidth; ++x)
                map.setPixel(x, y, RGB(184, 184, 184));
        return FieldMask(map);
    }();
    return mask;
}

BeamSetting setting(int electrons, std::uint32_t seed = kBeamSeedDefault)
{
    BeamSetting s;
    s.positions = {2000, 30, 30};
    s.electrons = electrons;
    s.seed = seed;
    s.screenRow = 500;
    return s;
}

bool sameRaster(const BeamRaster& a, const BeamRaster& b)
{
    for (int band = 0; band < kBeamBands; ++band)
        if (!std::equal(a.band(band), a.band(band) + BeamRaster::kPixels, b.band(band)))
            return false;
    return true;
}

// Crossings compared bit for bit, the NaN of a miss equal to itself.
bool sameCrossings(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](double x, double y) { return x == y || (x != x && y != y); });
}

} // namespace

TEST(BeamDraws, AreStandardNormalAndFixedBySeedAlone)
{
    constexpr int kCount = 20000;
    const std::vector<BeamDraw> draws = BeamDraws(7, kCount);
    for (const auto member : {&BeamDraw::momentum, &BeamDraw::slope}) {
        double sum = 0, squares = 0;
        int beyondTwo = 0;
        for (const BeamDraw& d : draws) {
            sum += d.*member;
            squares += d.*member * d.*member;
            beyondTwo += std::abs(d.*member) > 2;
        }
        const double mean = sum / kCount;
        EXPECT_NEAR(mean, 0, 0.03);
        EXPECT_NEAR(std::sqrt(squares / kCount - mean * mean), 1, 0.02);
        EXPECT_NEAR(double(beyondTwo) / kCount, 0.0455, 0.006); // two-sided tail beyond 2σ
    }
    // The two draws of an electron are independent.
    const double correlation = std::inner_product(draws.begin(), draws.end(), draws.begin(), 0.0, std::plus<>(),
                                                  [](const BeamDraw& a, const BeamDraw&) { return a.momentum * a.slope; });
    EXPECT_NEAR(correlation / kCount, 0, 0.03);

    // A larger beam keeps the smaller one's electrons; another seed gives others.
    const std::vector<BeamDraw> fewer = BeamDraws(7, 100);
    EXPECT_TRUE(std::equal(fewer.begin(), fewer.end(), draws.begin(), [](const BeamDraw& a, const BeamDraw& b) {
        return a.momentum == b.momentum && a.slope == b.slope;
    }));
    const std::vector<BeamDraw> other = BeamDraws(NextBeamSeed(7), 100);
    int same = 0;
    for (std::size_t n = 0; n < other.size(); ++n)
        same += other[n].momentum == fewer[n].momentum;
    EXPECT_EQ(same, 0);
    EXPECT_NE(NextBeamSeed(7), 7u);
}

TEST(BeamDraws, OwnLogarithmAgreesWithTheLibrarys)
{
    for (const double x : {1.0, 0.5, 0.70710678118654752, 0.7071067811865476, 1e-300, 3e-8, 0.123456789, 0.999999999,
                           0.25 + 1e-12, 2.0, 1234.5})
        EXPECT_NEAR(PortableLog(x), std::log(x), 4e-16 * std::max(1.0, std::abs(std::log(x)))) << x;
}

// The five rays stand at −2σ … +2σ of the beam: a draw of i − 3 standard deviations starts an
// electron with ray i's momentum (spread alone) or ray i's start direction (divergence alone).
TEST(BeamDraws, OneStandardDeviationIsOneStepOfTheFiveRays)
{
    const SliderPositions cases[] = {{2013, 30, 0}, {2013, 300, 0}, {2013, 0, 100}, {2013, 0, 17}};
    for (const SliderPositions& p : cases)
        for (int i = 1; i <= kRayCount; ++i) {
            const Velocity ray = StartVelocity<Extended>(p.spread / 1000.0, p.divergence / 1000.0, i);
            const BeamStart electron = BeamStartOf(p, {double(i - 3), double(i - 3)});
            const double raySpeed = std::hypot(ray.vx, ray.vy);
            if (p.divergence == 0)
                EXPECT_NEAR(electron.momentumRatio, raySpeed / kMiddleSpeed, 1e-15) << p.spread << " ray " << i;
            else
                EXPECT_NEAR(electron.velocity.vy / electron.velocity.vx, ray.vy / ray.vx, 1e-15)
                    << p.divergence << " ray " << i;
        }
    EXPECT_NEAR(BeamAngleSigmaDeg(100), std::atan(0.1 / 3) * 180 / 3.14159265358979, 1e-12);
    EXPECT_NEAR(BeamMomentumSigma(30), 0.01, 1e-15);
}

TEST(BeamTrace, InChunksIsTheSameBeamAsInOneGoAndTheSameEveryTime)
{
    const BeamSetting s = setting(700);
    BeamTrace whole(s, magnet());
    whole.advance(s.electrons);
    ASSERT_TRUE(whole.done());
    EXPECT_GT(whole.steps(), 700 * 500);

    BeamTrace chunked(s, magnet());
    for (const int chunk : {1, 37, 300, 1000})
        chunked.advance(chunk);
    ASSERT_TRUE(chunked.done());
    EXPECT_TRUE(sameRaster(whole.raster(), chunked.raster()));
    EXPECT_TRUE(sameCrossings(whole.crossings(), chunked.crossings()));
    EXPECT_EQ(whole.flight().points.size(), chunked.flight().points.size());
    EXPECT_EQ(whole.flight().first, chunked.flight().first);

    // Every electron reaches the screen; another seed gives another beam.
    EXPECT_EQ(whole.summary().spectrum.reached, 700);
    BeamTrace other(setting(700, NextBeamSeed(s.seed)), magnet());
    other.advance(700);
    EXPECT_FALSE(sameCrossings(whole.crossings(), other.crossings()));
    EXPECT_FALSE(sameRaster(whole.raster(), other.raster()));
}

TEST(BeamTrace, StopsEarlyWhenCancelled)
{
    const BeamSetting s = setting(kBeamElectronsMax);
    std::atomic<bool> cancel{true};
    BeamTrace before(s, magnet());
    EXPECT_EQ(before.advance(s.electrons, &cancel), 0);
    EXPECT_TRUE(before.cancelled());

    // Cancelled from the first chunk's report: not one more chunk is traced.
    cancel = false;
    BeamTrace during(s, magnet());
    int chunks = 0;
    EXPECT_FALSE(during.run([&](const BeamTrace&) { ++chunks; cancel = true; }, &cancel));
    EXPECT_EQ(chunks, 1);
    EXPECT_EQ(during.traced(), BeamTrace::kFirstChunk);
    EXPECT_FALSE(during.done());
    EXPECT_EQ(during.advance(100), 0) << "a cancelled trace stays cancelled";
}

// An electron that misses the slit ends on the screen row: under the row the cloud holds only the
// electrons that passed, above it all of them.
TEST(BeamTrace, TheSlitStopsTheElectronsThatMissIt)
{
    BeamSetting open = setting(400);
    BeamTrace free(open, magnet());
    free.advance(open.electrons);
    const BeamSummary figures = free.summary();
    ASSERT_TRUE(figures.spectrum.meanX && figures.spectrum.sigmaMm);

    struct Case
    {
        double width;
        bool all, none;
    } cases[] = {{0.5 * *figures.spectrum.sigmaMm, false, false}, {720, true, false}, {0, false, true}};
    for (const Case& c : cases) {
        BeamSetting withSlit = open;
        withSlit.slit = Slit{*figures.spectrum.meanX, c.width};
        BeamTrace slit(withSlit, magnet());
        slit.advance(withSlit.electrons);
        const SlitReading reading = *slit.summary().slit;
        const int passed = int(std::count(slit.passed().begin(), slit.passed().end(), 1));
        EXPECT_EQ(reading.passed, passed);
        EXPECT_DOUBLE_EQ(reading.passedPercent, 100.0 * passed / withSlit.electrons);
        EXPECT_EQ(passed == withSlit.electrons, c.all) << c.width;
        EXPECT_EQ(passed == 0, c.none) << c.width;
        EXPECT_EQ(reading.bandFullPercent.has_value(), !c.none);
        // The same crossings: the slit only ends paths.
        EXPECT_TRUE(sameCrossings(free.crossings(), slit.crossings()));

        long aboveFree = 0, aboveSlit = 0, underFree = 0, underSlit = 0;
        for (int band = 0; band < kBeamBands; ++band)
            for (int y = 0; y < kAreaHeight; ++y)
                for (int x = 0; x < kAreaWidth; ++x) {
                    // The rows an electron stopped by the slit may still enter.
                    if (y == withSlit.screenRow || y == withSlit.screenRow + 1)
                        continue;
                    const bool under = y > withSlit.screenRow;
                    (under ? underFree : aboveFree) += free.raster().count(band, x, y);
                    (under ? underSlit : aboveSlit) += slit.raster().count(band, x, y);
                }
        EXPECT_EQ(aboveSlit, aboveFree) << c.width;
        if (c.all)
            EXPECT_EQ(underSlit, underFree);
        else if (c.none)
            EXPECT_EQ(underSlit, 0);
        else
            EXPECT_NEAR(double(underSlit) / underFree, double(passed) / withSlit.electrons, 0.02);
    }
}

TEST(BeamFlight, DotsFollowThePathOnTheRaysClock)
{
    BeamSetting s = setting(200);
    s.positions = {0, 0, 0}; // straight along row 92, at p₀
    BeamTrace beam(s, magnet());
    beam.advance(s.electrons);
    const BeamFlight& flight = beam.flight();
    // At p₀ the model's 3 units per time unit are 300 mm per time unit: 0,6 mm a step, flown at βc.
    const double mmPerNs = Beta(MomentumMeV(100)) * kSpeedOfLightMmPerNs;
    for (const double ns : {0.0, 0.25, 1.0, 1.9}) {
        const std::vector<BeamDot> dots = flight.dotsAt(ns);
        ASSERT_EQ(dots.size(), 200u) << ns;
        for (const BeamDot& dot : dots) {
            EXPECT_NEAR(dot.point.x, 100 + mmPerNs * ns, 1e-3) << ns;
            EXPECT_NEAR(dot.point.y, 92, 1e-9);
        }
    }
    // Past the edge of the area, the electrons are gone.
    EXPECT_TRUE(flight.dotsAt(2.5).empty());
}

TEST(BeamCloud, IsFaintBlueWhereTheElectronsPassAndClearElsewhere)
{
    BeamSetting s = setting(300);
    s.positions.divergence = 0; // every electron along row 92 up to the magnet
    BeamTrace beam(s, magnet());
    beam.advance(s.electrons);
    std::vector<std::uint8_t> rgba(std::size_t(BeamRaster::kPixels) * 4, 7);
    FillBeamCloud(beam.raster(), s.electrons, false, true, rgba.data());
    const auto at = [&](int x, int y) { return rgba.data() + 4 * std::size_t(y * kAreaWidth + x); };
    // Along the beam's first stretch every electron passes: the most opaque blue.
    EXPECT_EQ(at(150, 92)[2], 255);
    EXPECT_EQ(at(150, 92)[0], 0);
    EXPECT_GT(at(150, 92)[3], look::beam::cloudMostOpacity * 0.9);
    EXPECT_LE(at(150, 92)[3], look::beam::cloudMostOpacity);
    EXPECT_EQ(at(150, 300)[3], 0); // no electron there
    // By momentum, the smallest and the largest momenta have their rays' colours on the screen row.
    FillBeamCloud(beam.raster(), s.electrons, true, true, rgba.data());
    int left = 0, right = kAreaWidth - 1;
    while (at(left, s.screenRow)[3] == 0)
        ++left;
    while (at(right, s.screenRow)[3] == 0)
        --right;
    ASSERT_LT(left + 10, right);
    for (const auto& [x, colour] : {std::pair{left, kMomentumColours[0]}, std::pair{right, kMomentumColours[kRayCount - 1]}})
        EXPECT_EQ((std::array<int, 3>{at(x, s.screenRow)[0], at(x, s.screenRow)[1], at(x, s.screenRow)[2]}),
                  (std::array<int, 3>{redOf(colour), greenOf(colour), blueOf(colour)}));
}

TEST(BeamTexts, AreComposedInTheReadersStyle)
{
    BeamSummary summary;
    summary.setting.electrons = 10000;
    summary.momentumSigmaPercent = 1;
    summary.angleSigmaDeg = 0.2864;
    summary.spectrum.meanX = 612.04;
    summary.spectrum.sigmaMm = 4.48;
    summary.spectrum.dispersionMmPerPercent = 4.476;
    summary.slit = SlitReading{{612, 2}, 1720, 17.2, 0.1281, 0.4466};
    const BeamTexts german = BeamTextsOf(summary, {});
    EXPECT_EQ(german.legend, "10\u202F000 Elektronen · σ(p) = 1,0 % · σ(α) = 0,3°");
    EXPECT_EQ(german.spectrum, "Spektrum: σ = 4,5 mm, Mittelwert bei x = 612,0 mm");
    EXPECT_EQ(german.dispersion, "Dispersion am Schirm: 4,5 mm je 1 % Impuls");
    EXPECT_EQ(german.slit, "Spalt 2,0 mm bei x = 612,0 mm: 17,2 % durchgelassen");
    EXPECT_EQ(german.slitBand, "Δp/p₀ im Spalt: volle Breite 0,45 %, σ = 0,13 %");
    EXPECT_EQ(BeamTextsOf(summary, {".", false}).legend, "10000 Elektronen · σ(p) = 1.0 % · σ(α) = 0.3°");

    const struct
    {
        double percent, step;
        const char* text;
    } ticks[] = {{0, 1, "0"}, {2, 1, "+2"}, {-0.5, 0.5, "\u22120,5"}, {0.2, 0.1, "+0,2"}, {-10, 5, "\u221210"}, {1e-17, 0.1, "0,0"}};
    for (const auto& t : ticks)
        EXPECT_EQ(MomentumTickText(t.percent, t.step, {}), t.text);
}

TEST(MomentumTickStep, IsTheSmallestNiceStepWithRoomBetweenTicks)
{
    const struct
    {
        double dispersion, step;
    } cases[] = {{4.5, 1}, {-4.5, 1}, {30, 0.1}, {1.4, 5}, {0.05, 100}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(MomentumTickStep(c.dispersion, 3), c.step) << c.dispersion;
}
