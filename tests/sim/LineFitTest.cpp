// The least-squares line, free or through the origin, against values worked out by hand.
#include "LineFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace sim;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kFarOff = 1e9;

struct FitCase
{
    const char* name;
    std::vector<PlotPoint> points;
    FitProblem problem;
    std::size_t used;
    double slope;
    double intercept;
    std::optional<double> rSquared;
    std::optional<double> slopeUncertainty = std::nullopt;
    FitShape shape = FitShape::Free;
    std::size_t leftOut = 0;
};

void PrintTo(const FitCase& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<PlotPoint> shifted(std::vector<PlotPoint> points, double dx)
{
    for (PlotPoint& p : points)
        p.x += dx;
    return points;
}

// x̄ = 3, ȳ = 6,02, Sxx = 10, Sxy = 19,9, Syy = 39,708: slope 1,99, intercept 6,02 − 1,99 · 3 = 0,05,
// R² = 19,9² / (10 · 39,708) = 39601/39708.
const std::vector<PlotPoint> kNoisy = {{1, 2.1}, {2, 3.9}, {3, 6.2}, {4, 7.8}, {5, 10.1}};
const double kNoisyRSquared = 39601.0 / 39708.0;
// Σ(y − ŷ)² = Syy − Sxy²/Sxx = 0,107 over 5 − 2 degrees of freedom.
const double kNoisySlopeUncertainty = std::sqrt(0.107 / (3 * 10));
// Through the origin: Σx² = 55, Σxy = 110,2, Σy² = 220,91, Σ(y − ŷ)² = Σy² − Σxy²/Σx².
const double kNoisyOriginResiduals = 220.91 - 110.2 * 110.2 / 55;

std::vector<PlotPoint> withLeftOut(std::vector<PlotPoint> points, std::initializer_list<PlotPoint> leftOut)
{
    for (PlotPoint p : leftOut) {
        p.leftOut = true;
        points.push_back(p);
    }
    return points;
}

class LineFitTest : public testing::TestWithParam<FitCase>
{
};

TEST_P(LineFitTest, MatchesTheHandComputedLine)
{
    const FitCase& c = GetParam();
    const FitResult result = FitLine(c.points, c.shape);
    ASSERT_EQ(result.problem, c.problem);
    ASSERT_EQ(result.line.has_value(), c.problem == FitProblem::None);
    if (!result.line)
        return;
    const LineFit& line = *result.line;
    EXPECT_EQ(line.points, c.used);
    EXPECT_EQ(line.leftOut, c.leftOut);
    EXPECT_EQ(line.throughOrigin, c.shape == FitShape::ThroughOrigin);
    EXPECT_NEAR(line.slope, c.slope, 1e-12 * std::max(1.0, std::fabs(c.slope)));
    EXPECT_NEAR(line.intercept, c.intercept, 1e-12 * std::max(1.0, std::fabs(c.intercept)));
    ASSERT_EQ(line.rSquared.has_value(), c.rSquared.has_value());
    if (c.rSquared) {
        EXPECT_NEAR(*line.rSquared, *c.rSquared, 1e-12);
    }
    ASSERT_EQ(line.slopeUncertainty.has_value(), c.slopeUncertainty.has_value());
    if (c.slopeUncertainty) {
        EXPECT_NEAR(*line.slopeUncertainty, *c.slopeUncertainty, 1e-10);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, LineFitTest,
    testing::Values(
        FitCase{"PerfectLine", {{0, 3}, {2, 2}, {4, 1}, {6, 0}, {8, -1}}, FitProblem::None, 5, -0.5, 3, 1.0, 0.0},
        FitCase{"NoisyTable", kNoisy, FitProblem::None, 5, 1.99, 0.05, kNoisyRSquared, kNoisySlopeUncertainty},
        // Σx² − (Σx)²/n would lose every digit here: the x differ in the tenth of 10 digits.
        FitCase{"NoisyTableFarFromZero", shifted(kNoisy, kFarOff), FitProblem::None, 5, 1.99,
                0.05 - 1.99 * kFarOff, kNoisyRSquared, kNoisySlopeUncertainty},
        // No degree of freedom left to tell the scatter.
        FitCase{"TwoPoints", {{1, 1}, {3, 5}}, FitProblem::None, 2, 2, -1, 1.0},
        FitCase{"PointsLeftOutAreNotFitted", withLeftOut(kNoisy, {{6, 100}, {0, -50}}), FitProblem::None, 5, 1.99, 0.05,
                kNoisyRSquared, kNoisySlopeUncertainty, FitShape::Free, 2},
        FitCase{"AllButOneLeftOut", withLeftOut({{1, 1}}, {{2, 2}, {3, 3}}), FitProblem::TooFewPoints, 0, 0, 0,
                std::nullopt, std::nullopt, FitShape::Free, 2},
        // A free fit gives the intercept 0,05; forced through the origin the slope takes it up.
        FitCase{"ThroughTheOrigin", kNoisy, FitProblem::None, 5, 110.2 / 55, 0, 1 - kNoisyOriginResiduals / 220.91,
                std::sqrt(kNoisyOriginResiduals / (4 * 55)), FitShape::ThroughOrigin},
        FitCase{"ThroughTheOriginOfALineThroughIt", {{1, 2}, {2, 4}, {3, 6}}, FitProblem::None, 3, 2, 0, 1.0, 0.0,
                FitShape::ThroughOrigin},
        FitCase{"ThroughTheOriginWithOnlyXZero", {{0, 1}, {0, 2}}, FitProblem::AllXEqual, 0, 0, 0, std::nullopt,
                std::nullopt, FitShape::ThroughOrigin},
        FitCase{"OnePoint", {{1, 1}}, FitProblem::TooFewPoints, 0, 0, 0, std::nullopt},
        FitCase{"NoPoints", {}, FitProblem::TooFewPoints, 0, 0, 0, std::nullopt},
        FitCase{"VerticalData", {{2, 1}, {2, 5}, {2, 3}}, FitProblem::AllXEqual, 0, 0, 0, std::nullopt},
        // Their plain mean is not 0,1, so their deviations from it are not zero.
        FitCase{"VerticalDataOfAnInexactMean", {{0.1, 1}, {0.1, 2}, {0.1, 4}}, FitProblem::AllXEqual, 0, 0, 0,
                std::nullopt},
        FitCase{"TwiceTheSamePoint", {{4, 4}, {4, 4}}, FitProblem::AllXEqual, 0, 0, 0, std::nullopt},
        // Every residual is zero and so is Syy: R² is 0/0 and left out; the line itself is exact.
        FitCase{"ConstantY", {{1, 4}, {2, 4}, {5, 4}}, FitProblem::None, 3, 0, 4, std::nullopt, 0.0},
        FitCase{"PointsThatAreNotFiniteAreLeftOut", {{1, 1}, {2, kNaN}, {3, 3}, {kInfinity, 0}}, FitProblem::None, 2,
                1, 0, 1.0},
        FitCase{"OnlyOneFinitePoint", {{1, 1}, {kNaN, 2}}, FitProblem::TooFewPoints, 0, 0, 0, std::nullopt}),
    [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

} // namespace
