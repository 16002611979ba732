// Runs the tracer with the built-in field map over the whole range of the three sliders: every ray
// must leave the area within a bounded number of steps, and a divergent beam without field and
// spread must be symmetric about the beam line.

#include "StepCounter.h"

#include "ImageFieldMap.h"
#include "RayTracer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

// With the built-in map a ray takes about 850 to 2300 steps; the margin allows for rounding.
constexpr long kMinSteps = 800;
constexpr long kMaxSteps = 2400;
// Stops a ray that would circle for ever well before it could slow the sweep down.
constexpr long kStepLimit = 10 * kMaxSteps;
constexpr int kMaxField = 9000;
constexpr int kMaxSpread = 300;
constexpr int kMaxDivergence = 100;
constexpr int kRandomSettings = 3000;
constexpr unsigned kRandomSeed = 20130901;

const sim::PixelFieldMap& builtInMap()
{
    static const sim::PixelFieldMap map = fieldMapFromImage(builtInFieldMapImage());
    return map;
}

std::string describe(const sim::SliderPositions& p)
{
    return "field " + std::to_string(p.field) + ", spread " + std::to_string(p.spread) + ", divergence "
        + std::to_string(p.divergence);
}

// Empty when every ray of a run with these positions leaves the area in time.
std::string problemsOfRun(const sim::SliderPositions& positions)
{
    StepCounter counter;
    sim::TraceQuantities quantities;
    sim::TraceRays(positions, counter, builtInMap(), quantities, kStepLimit);
    return counter.problems(kMinSteps, kMaxSteps);
}

TEST(BuiltInFieldMap, HasTheSizeOfTheArea)
{
    ASSERT_EQ(builtInMap().width(), sim::kAreaWidth);
    ASSERT_EQ(builtInMap().height(), sim::kAreaHeight);
}

struct Corner
{
    const char* name;
    int spread;
    int divergence;
};

void PrintTo(const Corner& corner, std::ostream* os)
{
    *os << corner.name;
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
                         testing::Values(Corner{"Narrow", 0, 0}, Corner{"Divergent", 0, kMaxDivergence},
                                         Corner{"Spread", kMaxSpread, 0},
                                         Corner{"SpreadAndDivergent", kMaxSpread, kMaxDivergence}),
                         [](const testing::TestParamInfo<Corner>& info) { return info.param.name; });

TEST(RandomSettings, EveryRayLeavesTheAreaInTime)
{
    std::mt19937 random(kRandomSeed);
    std::uniform_int_distribution<int> field(0, kMaxField);
    std::uniform_int_distribution<int> spread(0, kMaxSpread);
    std::uniform_int_distribution<int> divergence(0, kMaxDivergence);
    for (int n = 0; n < kRandomSettings; ++n) {
        const sim::SliderPositions positions{field(random), spread(random), divergence(random)};
        ASSERT_EQ(problemsOfRun(positions), "") << describe(positions);
    }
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
        sim::TraceRays({0, 0, divergence}, mirror, builtInMap(), quantities, kStepLimit);
        ASSERT_GE(mirror.firstRayPoints(), std::size_t(kMinSteps)) << "divergence " << divergence;
        ASSERT_EQ(mirror.mismatches(), 0) << "divergence " << divergence;
    }
}

} // namespace
