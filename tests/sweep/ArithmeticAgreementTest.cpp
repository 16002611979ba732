// The tracer computed with the x87's own extended arithmetic and with the integer implementation
// that every other machine uses: over the whole range of the sliders, the same points in the same
// order, and the same quantities at the end of the run; with the unrounded paths kept or not, and
// at random settings the same unrounded paths to the bit.

#include "SweepSettings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace sweep;

namespace {

// Far beyond any ray of the built-in map; only stops a fault from running for ever.
constexpr long kStepLimit = 24000;

// Every call on the drawing target in order, as numbers: a marker per call, then its arguments.
class CallRecorder final : public sim::DrawingTarget
{
public:
    std::vector<int> calls;

    void Refresh() override { calls.push_back(-1); }
    void SetPen(int width, sim::TColor colour) override { calls.insert(calls.end(), {-2, width, int(colour)}); }
    void MoveTo(int x, int y) override { calls.insert(calls.end(), {-3, x, y}); }
    void LineTo(int x, int y) override { calls.insert(calls.end(), {x, y}); }
};

struct Run
{
    CallRecorder target;
    sim::TraceQuantities quantities;
    sim::TracedPaths paths;
};

void trace(sim::Arithmetic arithmetic, const sim::SliderPositions& positions, Run& run, bool keepPaths)
{
    run.target.calls.clear();
    sim::TraceRaysWith(arithmetic, positions, run.target, builtInMask(), run.quantities, kStepLimit,
                       keepPaths ? &run.paths : nullptr);
}

bool sameBits(const sim::AreaPoint& a, const sim::AreaPoint& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool sameBits(const sim::TracedPaths& a, const sim::TracedPaths& b)
{
    for (std::size_t r = 0; r < a.size(); ++r) {
        const sim::TracedPath& x = a[r];
        const sim::TracedPath& y = b[r];
        if (x.points.size() != y.points.size() || x.leftArea != y.leftArea || x.exit.step != y.exit.step
            || x.fieldEdges != y.fieldEdges
            || x.fieldArc.firstStep != y.fieldArc.firstStep || x.fieldArc.lastStep != y.fieldArc.lastStep
            || !sameBits(x.exit.point, y.exit.point) || !sameBits(x.exit.velocity, y.exit.velocity)
            || !sameBits(x.startVelocity, y.startVelocity))
            return false;
        for (std::size_t n = 0; n < x.points.size(); ++n)
            if (!sameBits(x.points[n], y.points[n]))
                return false;
    }
    return true;
}

bool sameBits(const sim::TraceQuantities& a, const sim::TraceQuantities& b)
{
    const double x[] = {a.dt, a.s, a.d, a.k, a.x, a.y, a.vx, a.vy, a.ax, a.ay};
    const double y[] = {b.dt, b.s, b.d, b.k, b.x, b.y, b.vx, b.vy, b.ax, b.ay};
    return std::memcmp(x, y, sizeof x) == 0 && a.i == b.i && a.px == b.px && a.py == b.py;
}

// Empty when both arithmetics give the same run: the x87 without the unrounded paths, the software
// arithmetic with them; and, when asked, the x87 with them too, whose paths must be the same bits.
std::string differences(const sim::SliderPositions& positions, bool comparePaths = false)
{
    static Run x87, software, x87WithPaths;
    trace(sim::Arithmetic::X87Extended, positions, x87, false);
    trace(sim::Arithmetic::SoftwareExtended, positions, software, true);
    if (x87.target.calls != software.target.calls)
        return "different points, " + describe(positions);
    if (!sameBits(x87.quantities, software.quantities))
        return "different quantities at the end, " + describe(positions);
    if (comparePaths) {
        trace(sim::Arithmetic::X87Extended, positions, x87WithPaths, true);
        if (!sameBits(x87WithPaths.paths, software.paths))
            return "different unrounded paths, " + describe(positions);
    }
    return "";
}

class BothArithmetics : public testing::TestWithParam<Corner>
{
protected:
    void SetUp() override
    {
        if (!sim::HasX87Arithmetic())
            GTEST_SKIP() << "no x87 extended format on this machine to compare with";
    }
};

TEST_P(BothArithmetics, AgreeAtEveryFieldPosition)
{
    for (int field = 0; field <= kMaxField; ++field)
        ASSERT_EQ(differences({field, GetParam().spread, GetParam().divergence}), "");
}

INSTANTIATE_TEST_SUITE_P(SpreadAndDivergenceAtTheirEnds, BothArithmetics, testing::ValuesIn(kCorners),
                         [](const testing::TestParamInfo<Corner>& info) { return info.param.name; });

using BothArithmeticsAtRandom = BothArithmetics;

TEST_F(BothArithmeticsAtRandom, AgreeAtRandomSettings)
{
    for (const sim::SliderPositions& positions : randomSettings())
        ASSERT_EQ(differences(positions, true), "");
}

} // namespace
