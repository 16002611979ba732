#include "PlotFrame.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace sim;

namespace {

struct RangeCase
{
    double low, high;
    double min, max, step;
    int decimals;
};

class NiceRangeTest : public testing::TestWithParam<RangeCase>
{
};

// A row measured at this field, its radius as the model gives it.
SeriesRow rowAt(int fieldPosition)
{
    SeriesRow row;
    row.setting.positions = {fieldPosition, 0, 0};
    row.measurements.fieldMilliTesla = FieldMilliTesla(fieldPosition);
    row.measurements.radiusMm = MiddleRadiusMm(fieldPosition);
    return row;
}

} // namespace

TEST_P(NiceRangeTest, EndsOnTicksOfOneTwoOrFiveTimesAPowerOfTen)
{
    const RangeCase c = GetParam();
    const AxisRange r = NiceRange(c.low, c.high);
    EXPECT_NEAR(r.min, c.min, 1e-12);
    EXPECT_NEAR(r.max, c.max, 1e-12);
    EXPECT_NEAR(r.step, c.step, 1e-12);
    EXPECT_EQ(r.decimals, c.decimals);
}

INSTANTIATE_TEST_SUITE_P(Ranges, NiceRangeTest,
                         testing::Values(RangeCase{0, 10, 0, 10, 2, 0}, RangeCase{1.3, 8.7, 1, 9, 1, 0},
                                         RangeCase{0, 0.37, 0, 0.4, 0.1, 1}, RangeCase{-3, 41, -10, 50, 10, 0},
                                         RangeCase{145, 145, 130, 160, 5, 0}, RangeCase{0, 0, -1, 1, 0.5, 1}));

TEST(PlotFrame, RadiusOverInverseFieldShowsTheOriginAndItsLineReachesIt)
{
    Series series;
    for (int field : {1400, 2000, 3000, 5000})
        series.add(rowAt(field));
    const PlotFrame frame = FramePlot(series, SeriesColumn::InverseField, SeriesColumn::Radius);
    EXPECT_TRUE(frame.showsOrigin);
    EXPECT_EQ(frame.x.min, 0);
    EXPECT_EQ(frame.y.min, 0);
    ASSERT_TRUE(frame.lineFrom && frame.lineTo);
    EXPECT_EQ(frame.lineFrom->x, 0);
    EXPECT_NEAR(frame.lineFrom->y, 0, 1e-9); // the model's r is in proportion to 1/B
    EXPECT_EQ(frame.lineTo->x, frame.x.max);
    for (const PlotPoint& p : frame.points) {
        EXPECT_LE(p.x, frame.x.max);
        EXPECT_LE(p.y, frame.y.max);
    }
}

TEST(PlotFrame, OtherPlotsFrameTheirPointsWithRoomAround)
{
    Series series;
    for (int field : {1400, 2000, 3000})
        series.add(rowAt(field));
    const PlotFrame frame = FramePlot(series, SeriesColumn::Field, SeriesColumn::Radius);
    EXPECT_FALSE(frame.showsOrigin);
    EXPECT_GT(frame.x.min, 0);
    EXPECT_LT(frame.x.min, FieldMilliTesla(1400));
    EXPECT_GT(frame.x.max, FieldMilliTesla(3000));
    const PlotFrame empty = FramePlot(Series{}, SeriesColumn::Field, SeriesColumn::Radius);
    EXPECT_LT(empty.x.min, empty.x.max);
    EXPECT_FALSE(empty.lineFrom);
}
