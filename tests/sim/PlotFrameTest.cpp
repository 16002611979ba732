/*
 * Checks a plot in three stages: rounding a span of values to a tick range, framing a series'
 * points with axes and an optional line, and composing that frame into a scene of dots and texts.
 * The rows come from the model without any measuring error, so the expected line is known in
 * advance. The scene test measures texts with FakeMeasure and rebuilds each one's rectangle from
 * its box and alignment. It needs the same frame, size, style and measure for the scene and for
 * the plot box, or the two could not be compared.
 */
#include "FakeMeasure.h"
#include "PlotFrame.h"
#include "PlotScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace sim;

namespace {

// low and high go into NiceRange; the other fields are the range expected back. The span 1.3 to
// 8.7, for example, must widen to 1 to 9 in steps of 1, printed without decimals.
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
    // With the measured radius equal to the model's, both radius columns hold the same values, so
    // one set of expectations serves for either.
    row.measurements.measuredRadiusMm = row.measurements.radiusMm;
    return row;
}

} // namespace

// The tolerance is there because steps such as 0.1 have no exact binary value; the number of
// decimals must match exactly.
TEST_P(NiceRangeTest, EndsOnTicksOfOneTwoOrFiveTimesAPowerOfTen)
{
    const RangeCase c = GetParam();
    const AxisRange r = NiceRange(c.low, c.high);
    EXPECT_NEAR(r.min, c.min, 1e-12);
    EXPECT_NEAR(r.max, c.max, 1e-12);
    EXPECT_NEAR(r.step, c.step, 1e-12);
    EXPECT_EQ(r.decimals, c.decimals);
}

// Ends already on a tick stay put (0 to 10), others move outwards to the next one: -3 to 41
// becomes -10 to 50. The last two cases have no width at all and must still yield a usable range
// around the value: 145 gives 130 to 160, and 0 gives -1 to 1.
INSTANTIATE_TEST_SUITE_P(Ranges, NiceRangeTest,
                         testing::Values(RangeCase{0, 10, 0, 10, 2, 0}, RangeCase{1.3, 8.7, 1, 9, 1, 0},
                                         RangeCase{0, 0.37, 0, 0.4, 0.1, 1}, RangeCase{-3, 41, -10, 50, 10, 0},
                                         RangeCase{145, 145, 130, 160, 5, 0}, RangeCase{0, 0, -1, 1, 0.5, 1}));

TEST(PlotFrame, RadiusOverInverseFieldShowsTheOriginAndItsLineReachesIt)
{
    Series series;
    for (int field : {1400, 2000, 3000, 5000})
        series.add(rowAt(field));
    // The model's radius, and the measured one that the ready plot shows.
    for (const SeriesColumn radius : {SeriesColumn::Radius, SeriesColumn::MeasuredRadius}) {
        SCOPED_TRACE(int(radius));
        const PlotFrame frame = FramePlot(series, SeriesColumn::InverseField, radius);
        EXPECT_TRUE(frame.showsOrigin);
        EXPECT_EQ(frame.x.min, 0);
        EXPECT_EQ(frame.y.min, 0);
        // Both ends are optional, so the test must stop here if one is absent, before they are
        // dereferenced below.
        ASSERT_TRUE(frame.lineFrom && frame.lineTo);
        EXPECT_EQ(frame.lineFrom->x, 0);
        EXPECT_NEAR(frame.lineFrom->y, 0, 1e-9); // the model's r is in proportion to 1/B
        EXPECT_EQ(frame.lineTo->x, frame.x.max);
        for (const PlotPoint& p : frame.points) {
            EXPECT_LE(p.x, frame.x.max);
            EXPECT_LE(p.y, frame.y.max);
        }
    }
}

TEST(PlotFrame, OtherPlotsFrameTheirPointsWithRoomAround)
{
    Series series;
    for (int field : {1400, 2000, 3000})
        series.add(rowAt(field));
    const PlotFrame frame = FramePlot(series, SeriesColumn::Field, SeriesColumn::Radius);
    EXPECT_FALSE(frame.showsOrigin);
    // The axis starts between zero and the leftmost point: room is left beside the points, but the
    // axis is not stretched to the origin.
    EXPECT_GT(frame.x.min, 0);
    EXPECT_LT(frame.x.min, FieldMilliTesla(1400));
    EXPECT_GT(frame.x.max, FieldMilliTesla(3000));
    // A series without rows still gets an x range of positive width, but no line.
    const PlotFrame empty = FramePlot(Series{}, SeriesColumn::Field, SeriesColumn::Radius);
    EXPECT_LT(empty.x.min, empty.x.max);
    EXPECT_FALSE(empty.lineFrom);
}

// The plot as a scene, small and large: every number and title inside the plot and clear of the
// others, the frame's ticks numbered from its corner, and the points and the line inside the frame.
TEST(PlotScene, LeavesRoomForEveryNumberAndTitleAndKeepsThePointsInTheFrame)
{
    Series series;
    for (int field : {1400, 2000, 3000, 5000})
        series.add(rowAt(field));
    const FakeMeasure measure;
    const NumberStyle style{","};
    for (const auto& [x, y] : {std::pair{SeriesColumn::InverseField, SeriesColumn::Radius},
                              std::pair{SeriesColumn::Field, SeriesColumn::InverseField}}) {
        const PlotFrame frame = FramePlot(series, x, y);
        for (const auto& [w, h] : {std::pair{260.0, 160.0}, std::pair{800.0, 500.0}}) {
            const Scene scene = ComposePlot(frame, "1/B in 1/T", "r gemessen in cm", w, h, style, measure);
            const Box box = PlotBox(frame, w, h, style, measure);
            // Starts afresh for each size, since only texts of the same scene can collide.
            std::vector<Box> inks;
            for (const Primitive& p : scene.primitives) {
                if (p.kind == PrimitiveKind::Dot) {
                    // The edge itself counts as inside, and only the dot's centre is held to it.
                    EXPECT_GE(p.centre.x, box.x);
                    EXPECT_LE(p.centre.x, box.right());
                    EXPECT_GE(p.centre.y, box.y);
                    EXPECT_LE(p.centre.y, box.bottom());
                }
                if (p.kind != PrimitiveKind::Text)
                    continue;
                const double tw = measure.width(p.text, p.font);
                const double th = measure.lineHeight(p.font);
                // A text's box may be larger than the text, so the room it really takes follows
                // from its alignment. A text 20 wide in a box at x 10 and 50 wide starts at 10
                // when left-aligned, at 40 when right-aligned and at 25 when centred.
                const double tx = p.hAlign == HAlign::Left ? p.box.x
                    : p.hAlign == HAlign::Right           ? p.box.right() - tw
                                                          : p.box.x + (p.box.w - tw) / 2;
                const double ty = p.vAlign == VAlign::Top ? p.box.y
                    : p.vAlign == VAlign::Bottom          ? p.box.bottom() - th
                                                          : p.box.y + (p.box.h - th) / 2;
                const Box ink{tx, ty, tw, th};
                EXPECT_GE(ink.x, 0) << p.text << " in " << w;
                EXPECT_GE(ink.y, 0) << p.text << " in " << w;
                EXPECT_LE(ink.right(), w) << p.text << " in " << w;
                EXPECT_LE(ink.bottom(), h) << p.text << " in " << w;
                EXPECT_FALSE(ink.overlaps(box)) << p.text << " lies on the frame";
                for (const Box& other : inks)
                    EXPECT_FALSE(ink.overlaps(other)) << p.text << " in " << w << " x " << h;
                // Added only after the comparison, or the text would collide with itself; this way
                // each pair is compared once.
                inks.push_back(ink);
            }
        }
        // The first tick's number stands at the frame's corner: "0" where the origin is shown.
        const Scene scene = ComposePlot(frame, "x", "y", 400, 300, style, measure);
        const std::string first = FormatNumber(frame.x.min, frame.x.decimals, style);
        const auto it = std::find_if(scene.primitives.begin(), scene.primitives.end(),
                                     [&](const Primitive& p) { return p.kind == PrimitiveKind::Text && p.text == first; });
        ASSERT_NE(it, scene.primitives.end());
        // Holds in both directions: a frame showing the origin must print a bare "0" with no
        // decimals, and another frame must not begin with "0".
        EXPECT_EQ(frame.showsOrigin, first == "0");
    }
}
