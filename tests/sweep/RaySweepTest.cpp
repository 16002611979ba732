// Runs the tracer with the built-in field map over the whole range of the three sliders: every ray
// must leave the area within a bounded number of steps, and a divergent beam without field and
// spread must be symmetric about the beam line.

#include "StepCounter.h"
#include "SweepSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace sweep;

namespace {

// With the built-in map a ray takes about 850 to 2300 steps; the margin allows for rounding.
constexpr long kMinSteps = 800;
constexpr long kMaxSteps = 2400;
// Stops a ray that would circle for ever well before it could slow the sweep down.
constexpr long kStepLimit = 10 * kMaxSteps;

// Empty when every ray of a run with these positions leaves the area in time.
std::string problemsOfRun(const sim::SliderPositions& positions)
{
    StepCounter counter;
    sim::TraceQuantities quantities;
    sim::TraceRays(positions, counter, builtInMask(), quantities, kStepLimit);
    return counter.problems(kMinSteps, kMaxSteps);
}

TEST(BuiltInFieldMap, HasTheSizeOfTheArea)
{
    ASSERT_EQ(builtInMap().width(), sim::kAreaWidth);
    ASSERT_EQ(builtInMap().height(), sim::kAreaHeight);
}

class EveryFieldPosition : public testing::TestWithParam<Corner>
{
};

TEST_P(EveryFieldPosition, EveryRayLeavesTheAreaInTime)
{
    for (int field = 0; field <= kMaxField; ++field) {
        const sim::SliderPositions positions{field, GetParam().spread, GetParam().divergence};
        ASSERT_EQ(problemsOfRun(positions), "") << describe(positions);
    }
}

INSTANTIATE_TEST_SUITE_P(SpreadAndDivergenceAtTheirEnds, EveryFieldPosition,
                         testing::ValuesIn(kCorners),
                         [](const testing::TestParamInfo<Corner>& info) { return info.param.name; });

TEST(RandomSettings, EveryRayLeavesTheAreaInTime)
{
    for (const sim::SliderPositions& positions : randomSettings())
        ASSERT_EQ(problemsOfRun(positions), "") << describe(positions);
}

// Keeps the points of ray 1 and compares ray 5 with them as it is drawn.
class MirrorCheck final : public sim::DrawingTarget
{
public:
    void Refresh() override
    {
        ray_ = 0;
        firstRay_.clear();
        mismatches_ = 0;
        lastRayPoints_ = 0;
    }
    void SetPen(int, sim::TColor) override {}
    void MoveTo(int x, int y) override
    {
        ++ray_;
        addPoint(x, y);
    }
    void LineTo(int x, int y) override { addPoint(x, y); }

    /// Points of ray 5 that are not ray 1's mirrored about the beam line, plus any difference in length.
    long mismatches() const
    {
        const long lengthDifference = long(firstRay_.size()) - long(lastRayPoints_);
        return mismatches_ + (lengthDifference > 0 ? lengthDifference : 0);
    }
    std::size_t firstRayPoints() const { return firstRay_.size(); }

private:
    struct Point
    {
        int x;
        int y;
    };

    void addPoint(int x, int y)
    {
        if (ray_ == 1) {
            firstRay_.push_back({x, y});
        } else if (ray_ == sim::kRayCount) {
            const std::size_t n = lastRayPoints_++;
            if (n >= firstRay_.size() || firstRay_[n].x != x || firstRay_[n].y + y != 2 * sim::kRayStartY)
                ++mismatches_;
        }
    }

    int ray_ = 0;
    std::vector<Point> firstRay_;
    std::size_t lastRayPoints_ = 0;
    long mismatches_ = 0;
};

TEST(DivergentBeamWithoutField, OuterRaysAreMirrorImagesAboutTheBeamLine)
{
    for (int divergence = 0; divergence <= kMaxDivergence; ++divergence) {
        MirrorCheck mirror;
        sim::TraceQuantities quantities;
        sim::TraceRays({0, 0, divergence}, mirror, builtInMask(), quantities, kStepLimit);
        ASSERT_GE(mirror.firstRayPoints(), std::size_t(kMinSteps)) << "divergence " << divergence;
        ASSERT_EQ(mirror.mismatches(), 0) << "divergence " << divergence;
    }
}

} // namespace
