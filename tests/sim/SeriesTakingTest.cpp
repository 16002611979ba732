// "Reihe aufnehmen": the settings of a series over one slider, and the requests it refuses.
#include "SeriesTaking.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace sim;

namespace {

const std::string kNarrow = "\xE2\x80\xAF";
// Every ordered comparison with NaN is false, so a check that only asks whether a value lies below
// or above the range would let it through.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One request and what the plan must make of it. The request lists slider, start, end and number
// of rows. An accepted case has an empty hint, a refused one has a hint and no positions.
struct PlanCase
{
    const char* name;
    SeriesRequest request;
    SliderPositions others;
    std::size_t room;
    std::vector<int> positions; // of the slider moved; empty when refused
    std::string hint;
};

// Has to stand in the same namespace as PlanCase, or GoogleTest does not find it and prints raw
// bytes.
void PrintTo(const PlanCase& c, std::ostream* os)
{
    *os << c.name;
}

const std::string kFieldRangeHint = "Start und Ende: B zwischen 0,0" + kNarrow + "mT und 649,5" + kNarrow + "mT.";
// Cases with 1 and 201 rows test both limits from just outside.
const std::string kRowCountHint = "Die Anzahl der Messwerte muss zwischen 2 und 200 liegen.";

class PlanSeriesTest : public testing::TestWithParam<PlanCase>
{
};

TEST_P(PlanSeriesTest, EvenlySpreadValuesAtTheNearestPositions)
{
    const PlanCase& c = GetParam();
    // The screen row is the same in every case, so the loop below can check that it is carried
    // into each planned setting.
    const SeriesSetting current{c.others, 400};
    const SeriesPlan plan = PlanSeries(c.request, current, c.room);
    EXPECT_EQ(plan.hint, c.hint);
    std::vector<int> moved;
    for (const SeriesSetting& s : plan.settings) {
        // Only the requested slider is collected. Its starting position in c.others plays no part
        // in the result.
        moved.push_back(PositionOf(c.request.slider, s.positions));
        // The other sliders and the screen stay as they were.
        EXPECT_EQ(s.screenRow, 400);
        for (Slider other : {Slider::Field, Slider::Spread, Slider::Divergence})
            if (other != c.request.slider) {
                // For an accepted plan this shows that moving one slider leaves the other two
                // alone. A refused plan has no settings, so the loop does not run.
                EXPECT_EQ(PositionOf(other, s.positions), PositionOf(other, c.others));
            }
    }
    // Also the check that a refused request plans nothing, as its expected list is empty.
    EXPECT_EQ(moved, c.positions);
}

// The step is (end - start) / (rows - 1), so 300 down to 100 mT in 3 rows gives 300, 200 and 100
// mT, at 4157, 2771 and 1386. Spread has 30 positions per percent. Some texts are split after a
// hex escape because the next letter, f or c, is itself a hex digit and would be read as part of
// the escape.
INSTANTIATE_TEST_SUITE_P(
    Table, PlanSeriesTest,
    testing::Values(
        // 216,5 and 433 mT lie nearest to 3000 and 6000; 649,5 mT as shown is the end, 9000.
        PlanCase{"FieldOverTheWholeRange", {Slider::Field, 0, 649.5, 4}, {0, 150, 50}, 1000, {0, 3000, 6000, 9000}, ""},
        PlanCase{"Downwards", {Slider::Field, 300, 100, 3}, {2013, 0, 100}, 1000, {4157, 2771, 1386}, ""},
        PlanCase{"SpreadInPercent", {Slider::Spread, 0, 10, 11}, {2013, 0, 0}, 1000,
                 {0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300}, ""},
        PlanCase{"TheSameSettingAgainAndAgain", {Slider::Field, 145.3, 145.3, 3}, {}, 1000, {2013, 2013, 2013}, ""},
        // A position is 0,038°: 0,02° and 0,04° both lie nearest to position 1.
        PlanCase{"MoreRowsThanPositions", {Slider::Divergence, 0, 0.1, 6}, {2013, 0, 0}, 1000, {0, 1, 1, 2, 2, 3}, ""},
        // With the widest spread the divergence reaches 3,97°, shown as 4,0.
        PlanCase{"DivergenceRangeWithASpread", {Slider::Divergence, 0, 4.0, 2}, {2013, 300, 0}, 1000, {0, 100}, ""},
        PlanCase{"DivergenceBeyondItsRangeWithoutSpread", {Slider::Divergence, 0, 3.9, 2}, {2013, 0, 0}, 1000, {},
                 "Start und Ende: halber \xC3\x96" "ffnungswinkel zwischen 0,0\xC2\xB0 und 3,8\xC2\xB0."},
        PlanCase{"OneRow", {Slider::Field, 0, 100, 1}, {}, 1000, {}, kRowCountHint},
        PlanCase{"TooManyRows", {Slider::Field, 0, 100, 201}, {}, 1000, {}, kRowCountHint},
        PlanCase{"EndAboveTheStrongestField", {Slider::Field, 0, 650, 5}, {}, 1000, {}, kFieldRangeHint},
        PlanCase{"StartBelowZero", {Slider::Field, -0.1, 100, 5}, {}, 1000, {}, kFieldRangeHint},
        PlanCase{"NotANumber", {Slider::Field, kNaN, 100, 5}, {}, 1000, {}, kFieldRangeHint},
        PlanCase{"MoreRowsThanRoom", {Slider::Field, 0, 100, 6}, {}, 5, {},
                 "In der Messreihe ist nur noch Platz f\xC3\xBCr 5 Zeilen."},
        PlanCase{"NoRoomAtAll", {Slider::Field, 0, 100, 2}, {}, 0, {},
                 "Die Messreihe ist voll: Sie hat h\xC3\xB6" "chstens 1000 Zeilen."}),
    [](const testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.name); });

// Taking measures every planned setting into the series and ends at the last; a refused request adds nothing.
TEST(TakeSeriesTest, AddsOneMeasuredRowPerSettingAndEndsAtTheLast)
{
    const PixelFieldMap map = PixelFieldMap::filled(kAreaWidth, kAreaHeight, clWhite);
    const FieldMask mask(map);
    SeriesMeter meter(mask, LowestFieldRow(map));
    Series series;
    // Differs from the first and last planned field, so the checks on the last setting can tell it
    // from the current one.
    const SeriesSetting current{{2013, 0, 100}, 500};

    const SeriesTaken taken = TakeSeries({Slider::Field, 100, 300, 3}, current, meter, series);
    EXPECT_EQ(taken.hint, "");
    EXPECT_EQ(taken.rowsAdded, 3u);
    // The rows are read by index below, so the count must hold first.
    ASSERT_EQ(series.size(), 3u);
    // 300 mT lies nearest to position 4157. The setting returned and the last row of the series
    // must agree on it.
    EXPECT_EQ(taken.last.positions.field, 4157);
    EXPECT_EQ(series.rows().back().setting.positions.field, 4157);
    // Positions are about 0,072 mT apart, so the nearest one is at most about 0,036 mT off and the
    // tolerance of 0,05 covers it.
    EXPECT_NEAR(series.rows()[1].measurements.fieldMilliTesla, 200, 0.05);
    EXPECT_EQ(series.rows()[1].measurements.screenRow, 500);

    // One row is below the least number allowed. The series already holds three rows, so an
    // unwanted change would show.
    const SeriesTaken refused = TakeSeries({Slider::Field, 100, 300, 1}, current, meter, series);
    EXPECT_EQ(refused.hint, kRowCountHint);
    EXPECT_EQ(refused.rowsAdded, 0u);
    // After a refusal the last setting is the one passed in, so nothing moves.
    EXPECT_EQ(refused.last.positions.field, current.positions.field);
    EXPECT_EQ(series.size(), 3u);
}

} // namespace
