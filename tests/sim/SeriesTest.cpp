// A series' rows: the table's columns, the cells of a row, taking and deleting rows, measuring unseen.
#include "Series.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace sim;

namespace {

// Negative cells start with this multi-byte sign, not with the ASCII hyphen, and the texts are
// compared byte for byte.
const std::string kMinus = "\xE2\x88\x92";

// A magnet like the built-in one: the beam's row enters it at x = 150 and its lower edge is row 241.
const PixelFieldMap& magnetMap()
{
    // Built by a lambda on the first call and then kept for the whole run, so the reference
    // returned stays valid.
    static const PixelFieldMap map = [] {
        PixelFieldMap m = PixelFieldMap::filled(kAreaWidth, kAreaHeight, clWhite);
        // The row limit is inclusive and makes 241 the lowest field row, while the column limit is
        // exclusive: the magnet covers x = 150 to 449.
        for (int y = 0; y <= 241; ++y)
            for (int x = 150; x < 450; ++x)
                m.setPixel(x, y, RGB(184, 184, 184));
        return m;
    }();
    return map;
}

// What the instruments measured at (2013, 150, 100) with the screen in row 540, written by hand.
SeriesRow handMadeRow()
{
    SeriesRow row;
    // The positions are field, spread and divergence. Spread 150 shows as 5,0 % and divergence 100
    // as 3,8°.
    row.setting = {{2013, 150, 100}, 540};
    // The screen's distance counts from here: 540 - 241 = 299 mm, shown as 29,9 cm.
    row.magnetBottomRow = 241;
    Measurements& m = row.measurements;
    m.fieldMilliTesla = FieldMilliTesla(2013);
    // Radius and field position are inversely proportional: 300000 / 2013 = 149,03 mm, shown as
    // 14,90 cm. The measured radius differs slightly, so that swapped columns would show.
    m.radiusMm = 300000.0 / 2013;
    m.measuredRadiusMm = 149.27;
    m.p0MeV = MiddleMomentumMeV();
    m.halfOpeningDeg = 3.8;
    const double percent[] = {90, 95, 100, 105, 110};
    const double hits[] = {-40.25, -20, 0, 19.96, 41}; // -40,25 lies halfway: rounded away from zero
    const double kinetic[] = {5.3531, 5.6764, 6, 6.3236, 6.6473};
    const double beta[] = {0.996196, 0.996578, 0.996916, 0.997216, 0.997449};
    // The arrays count paths from 0, the column names from 1: rays[4] is what Hit5 shows.
    for (std::size_t r = 0; r < 5; ++r) {
        m.rays[r].momentumPercent = percent[r];
        m.rays[r].screenMm = hits[r];
        m.rays[r].kineticEnergyMeV = kinetic[r];
        m.rays[r].beta = beta[r];
    }
    m.screenRow = 540;
    // The distance between the outermost hits, 41 - (-40,25) = 81,25. It also lies halfway and
    // shows as 81,3.
    m.widthMm = 81.25;
    Focus focus;
    // Fits the distance below it: row 298 is 57 mm under row 241, shown as 5,7 cm. The width of
    // the focus stays in mm.
    focus.row = 298;
    focus.belowMagnetMm = 57;
    focus.widthMm = 2;
    m.focus = focus;
    return row;
}

// Gives the cells in the order of SeriesColumns(). The tests index the result with the column's
// enumerator, so the two orders have to agree.
std::vector<std::string> cells(const SeriesRow& row)
{
    std::vector<std::string> texts;
    for (SeriesColumn column : SeriesColumns())
        texts.push_back(CellText(row, column));
    return texts;
}

} // namespace

// Checks a sample of headings across the kinds of column, then that no key occurs twice, then that
// the per-path columns agree with the path quantities. A quantity without a column for a path is
// skipped there.
TEST(SeriesColumnsTest, HeadingsNameTheQuantityAndItsUnit)
{
    const struct
    {
        SeriesColumn column;
        const char* heading;
    } cases[] = {
        {SeriesColumn::FieldPosition, "Feldposition"},
        {SeriesColumn::Field, "B in mT"},
        {SeriesColumn::InverseField, "1/B in 1/T"},
        {SeriesColumn::Radius, "r in cm"},
        {SeriesColumn::MeasuredRadius, "r gemessen in cm"},
        {SeriesColumn::Momentum2, "p\xE2\x82\x82 in MeV/c"},
        {SeriesColumn::MomentumRatio3, "p\xE2\x82\x83/p\xE2\x82\x80 in %"},
        {SeriesColumn::KineticEnergy5, "Ekin\xE2\x82\x85 in MeV"},
        {SeriesColumn::Beta1, "\xCE\xB2\xE2\x82\x81"},
        {SeriesColumn::Hit5, "x\xE2\x82\x85 in mm"},
        {SeriesColumn::FocusDistance, "Fokusabstand in cm"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColumnInfo(c.column).heading, c.heading);
    EXPECT_EQ(PathQuantityInfo(PathQuantity::MomentumRatio).heading, "p/p\xE2\x82\x80 in %");

    // One set for columns and path quantities together, so a key shared between the two groups
    // fails as well. insert() reports a duplicate in its second value.
    std::set<std::string> keys;
    for (SeriesColumn column : SeriesColumns())
        EXPECT_TRUE(keys.insert(ColumnInfo(column).key).second) << ColumnInfo(column).key;
    for (int q = 0; q < kPathQuantityCount; ++q)
        EXPECT_TRUE(keys.insert(PathQuantityInfo(PathQuantity(q)).key).second) << PathQuantityInfo(PathQuantity(q)).key;
    // Also shows that SeriesColumns() lists as many columns as the constant says.
    EXPECT_EQ(keys.size(), std::size_t(kSeriesColumnCount + kPathQuantityCount));

    // Each per-path column is its path's value of the path quantity.
    for (int q = 0; q < kPathQuantityCount; ++q)
        for (int path = 1; path <= 5; ++path)
            if (const std::optional<SeriesColumn> column = PathColumn(PathQuantity(q), path))
                EXPECT_EQ(ColumnValue(handMadeRow(), *column), PathValue(handMadeRow(), PathQuantity(q), path))
                    << ColumnInfo(*column).key;
}

TEST(SeriesRowTest, CellsInTheTablesUnitsAndDecimals)
{
    // The texts round and change units: 57 mm becomes 5,7 cm, a hit of 19,96 becomes 20,0 and a
    // beta of 0,996196 becomes 0,99620. The momenta follow from p₀ and the percentages, such as 90
    // % of 6,491 = 5,842.
    const std::vector<std::string> expected = {
        "2013", "145,3", "6,883", "14,90", "14,93", "5,0", "3,8", // setting, B, 1/B, r, r measured, spread, divergence
        "6,491", "5,842", "6,166", "6,491", "6,815", "7,140",            // p₀ and the five momenta
        "90,0", "95,0", "100,0", "105,0", "110,0",                       // p/p₀
        "5,353", "5,676", "6,000", "6,324", "6,647",                     // E_kin in MeV
        "0,99620", "0,99658", "0,99692", "0,99722", "0,99745",           // β
        "29,9",                                                          // row 540, 299 mm below row 241
        kMinus + "40,3", kMinus + "20,0", "0,0", "20,0", "41,0", "81,3", // hits and width
        "5,7", "2,0",                                                    // focus
    };
    EXPECT_EQ(cells(handMadeRow()), expected);
}

TEST(SeriesRowTest, CellsAreEmptyWhereThereIsNothingToMeasure)
{
    SeriesRow row = handMadeRow();
    // Starts from the full row and takes away what a setting without field cannot have, so each
    // empty cell below comes from one of these steps.
    row.setting.positions = {0, 0, 0};
    // Without a lower edge the screen's distance has no starting point, although the screen row
    // itself is still set.
    row.magnetBottomRow.reset();
    Measurements& m = row.measurements;
    m.fieldMilliTesla = 0;
    m.radiusMm.reset();
    m.measuredRadiusMm.reset();
    // Only the fifth path misses. The fourth keeps its hit, which the last check relies on.
    m.rays[4].screenMm.reset();
    m.widthMm.reset();
    // Empties two columns at once, distance and width of the focus.
    m.focus.reset();

    const std::vector<std::string> texts = cells(row);
    for (SeriesColumn column : {SeriesColumn::InverseField, SeriesColumn::Radius, SeriesColumn::MeasuredRadius,
                                SeriesColumn::Screen,
                                SeriesColumn::Hit5, SeriesColumn::Width, SeriesColumn::FocusDistance,
                                SeriesColumn::FocusWidth})
        EXPECT_EQ(texts[std::size_t(column)], "") << ColumnInfo(column).key;
    // A field of zero is a measured value and is shown. Only its inverse has no cell.
    EXPECT_EQ(texts[std::size_t(SeriesColumn::Field)], "0,0");
    EXPECT_EQ(texts[std::size_t(SeriesColumn::Hit4)], "20,0");
}

TEST(SeriesTest, RowsInTheOrderTakenDeletedByIndexAndCleared)
{
    Series series;
    SeriesRow row = handMadeRow();
    // The same row object is changed and added again each time, so the series must keep a copy of
    // its own for the fields to stay different.
    for (int field : {100, 200, 200, 300}) {
        row.setting.positions.field = field;
        ASSERT_TRUE(series.add(row));
    }
    ASSERT_EQ(series.size(), 4u) << "the same setting twice gives two rows";

    // With four rows the last index is 3. An index one past the end is refused and removes
    // nothing.
    EXPECT_FALSE(series.remove(4));
    // Removes only the first of the two equal rows, as deletion goes by index and not by setting.
    EXPECT_TRUE(series.remove(1));
    std::vector<int> fields;
    for (const SeriesRow& r : series.rows())
        fields.push_back(r.setting.positions.field);
    EXPECT_EQ(fields, (std::vector<int>{100, 200, 300}));

    // A row left out of the fit stays where it is, marked.
    EXPECT_TRUE(series.setLeftOut(1, true));
    // Index 3 was valid before the deletion, but three rows are left now.
    EXPECT_FALSE(series.setLeftOut(3, true));
    EXPECT_EQ(std::vector<bool>({series.rows()[0].leftOut, series.rows()[1].leftOut, series.rows()[2].leftOut}),
              std::vector<bool>({false, true, false}));
    EXPECT_TRUE(series.setLeftOut(1, false));
    EXPECT_FALSE(series.rows()[1].leftOut);

    series.clear();
    EXPECT_TRUE(series.empty());
    // Clearing gives back the whole room, not just the rows deleted last.
    EXPECT_EQ(series.room(), Series::kMostRows);
}

TEST(SeriesTest, AFullSeriesTakesNoMoreRows)
{
    Series series;
    // Every row up to the limit must be accepted. The assertion stops at the first refusal instead
    // of reporting each one after it.
    for (std::size_t n = 0; n < Series::kMostRows; ++n)
        ASSERT_TRUE(series.add(handMadeRow()));
    EXPECT_EQ(series.room(), 0u);
    // A full series reports the refusal by its return value, and the size below shows that no
    // older row was pushed out.
    EXPECT_FALSE(series.add(handMadeRow()));
    EXPECT_EQ(series.size(), Series::kMostRows);
}

// The meter keeps its buffers from row to row: a row must not carry anything of the one before.
TEST(SeriesMeterTest, EachRowIsMeasuredAfresh)
{
    const FieldMask mask(magnetMap());
    SeriesMeter meter(mask, LowestFieldRow(magnetMap()));
    // The two settings share the field but differ in spread, divergence and screen row, so
    // leftovers of one would show in the other.
    const SeriesSetting focusing{{2013, 0, 100}, 540};
    const SeriesSetting fan{{2013, 300, 0}, 400};

    const SeriesRow first = meter.measure(focusing);
    const SeriesRow other = meter.measure(fan);
    // The first setting once more after a different one: anything kept from the fan would make
    // this row differ from the first.
    const SeriesRow again = meter.measure(focusing);

    EXPECT_EQ(first.magnetBottomRow, 241);
    EXPECT_EQ(first.measurements.screenRow, 540);
    EXPECT_EQ(other.measurements.screenRow, 400);
    // Both rows need a real width, otherwise the comparison could rest on empty cells.
    ASSERT_TRUE(first.measurements.widthMm && other.measurements.widthMm);
    // Shows that the two settings can be told apart by their cells. Without that, the equality
    // below would prove nothing.
    EXPECT_NE(cells(first), cells(other));
    EXPECT_EQ(cells(again), cells(first));
}
