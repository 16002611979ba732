// The tracer computed with the x87's own extended arithmetic and with the integer implementation
// that every other machine uses: over the whole range of the sliders, the same points in the same
// order, and the same quantities at the end of the run.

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
};

void trace(sim::Arithmetic arithmetic, const sim::SliderPositions& positions, Run& run)
{
    run.target.calls.clear();
    sim::TraceRaysWith(arithmetic, positions, run.target, builtInMask(), run.quantities, kStepLimit);
}

bool sameBits(const sim::TraceQuantities& a, const sim::TraceQuantities& b)
{
    const double x[] = {a.dt, a.s, a.d, a.k, a.x, a.y, a.vx, a.vy, a.ax, a.ay};
    const double y[] = {b.dt, b.s, b.d, b.k, b.x, b.y, b.vx, b.vy, b.ax, b.ay};
    return std::memcmp(x, y, sizeof x) == 0 && a.i == b.i && a.px == b.px && a.py == b.py;
}

// Empty when both arithmetics give the same run.
std::string differences(const sim::SliderPositions& positions)
{
    static Run x87, software;
    trace(sim::Arithmetic::X87Extended, positions, x87);
    trace(sim::Arithmetic::SoftwareExtended, positions, software);
    if (x87.target.calls != software.target.calls)
        return "different points, " + describe(positions);
    if (!sameBits(x87.quantities, software.quantities))
        return "different quantities at the end, " + describe(positions);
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
        ASSERT_EQ(differences(positions), "");
}

} // namespace
