// The least-squares line against values worked out by hand.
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

class LineFitTest : public testing::TestWithParam<FitCase>
{
};

TEST_P(LineFitTest, MatchesTheHandComputedLine)
{
    const FitCase& c = GetParam();
    const FitResult result = FitLine(c.points);
    ASSERT_EQ(result.problem, c.problem);
    ASSERT_EQ(result.line.has_value(), c.problem == FitProblem::None);
    if (!result.line)
        return;
    const LineFit& line = *result.line;
    EXPECT_EQ(line.points, c.used);
    EXPECT_NEAR(line.slope, c.slope, 1e-12 * std::max(1.0, std::fabs(c.slope)));
    EXPECT_NEAR(line.intercept, c.intercept, 1e-12 * std::max(1.0, std::fabs(c.intercept)));
    ASSERT_EQ(line.rSquared.has_value(), c.rSquared.has_value());
    if (c.rSquared) {
        EXPECT_NEAR(*line.rSquared, *c.rSquared, 1e-12);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, LineFitTest,
    testing::Values(
        FitCase{"PerfectLine", {{0, 3}, {2, 2}, {4, 1}, {6, 0}, {8, -1}}, FitProblem::None, 5, -0.5, 3, 1.0},
        FitCase{"NoisyTable", kNoisy, FitProblem::None, 5, 1.99, 0.05, kNoisyRSquared},
        // Σx² − (Σx)²/n would lose every digit here: the x differ in the tenth of 10 digits.
        FitCase{"NoisyTableFarFromZero", shifted(kNoisy, kFarOff), FitProblem::None, 5, 1.99,
                0.05 - 1.99 * kFarOff, kNoisyRSquared},
        FitCase{"TwoPoints", {{1, 1}, {3, 5}}, FitProblem::None, 2, 2, -1, 1.0},
        FitCase{"OnePoint", {{1, 1}}, FitProblem::TooFewPoints, 0, 0, 0, std::nullopt},
        FitCase{"NoPoints", {}, FitProblem::TooFewPoints, 0, 0, 0, std::nullopt},
        FitCase{"VerticalData", {{2, 1}, {2, 5}, {2, 3}}, FitProblem::AllXEqual, 0, 0, 0, std::nullopt},
        // Their plain mean is not 0,1, so their deviations from it are not zero.
        FitCase{"VerticalDataOfAnInexactMean", {{0.1, 1}, {0.1, 2}, {0.1, 4}}, FitProblem::AllXEqual, 0, 0, 0,
                std::nullopt},
        FitCase{"TwiceTheSamePoint", {{4, 4}, {4, 4}}, FitProblem::AllXEqual, 0, 0, 0, std::nullopt},
        // Every residual is zero and so is Syy: R² is 0/0 and left out; the line itself is exact.
        FitCase{"ConstantY", {{1, 4}, {2, 4}, {5, 4}}, FitProblem::None, 3, 0, 4, std::nullopt},
        FitCase{"PointsThatAreNotFiniteAreLeftOut", {{1, 1}, {2, kNaN}, {3, 3}, {kInfinity, 0}}, FitProblem::None, 2,
                1, 0, 1.0},
        FitCase{"OnlyOneFinitePoint", {{1, 1}, {kNaN, 2}}, FitProblem::TooFewPoints, 0, 0, 0, std::nullopt}),
    [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

} // namespace
