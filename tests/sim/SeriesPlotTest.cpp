// The plot of a series: its points, the fitted line and the texts beside it.
#include "SeriesPlot.h"

#include <gtest/gtest.h>

#include <string>

using namespace sim;

namespace {

// The expected texts are compared byte for byte, so this must be exactly the separator that the
// formatted values put between a number and its unit. A plain blank would not match.
const std::string kNarrow = "\xE2\x80\xAF";

// Rows over a map without field, which is enough for B, 1/B and r (they follow from the setting).
Series seriesAt(std::initializer_list<int> fieldPositions, int spread = 0)
{
    // Static, so the map and the mask made from it are built once and stay alive for every series
    // made here.
    static const PixelFieldMap map = PixelFieldMap::filled(kAreaWidth, kAreaHeight, clWhite);
    static const FieldMask mask(map);
    // Without a magnet row, anything measured from the magnet's lower edge has no reference. The
    // plots made from these rows do not use it.
    SeriesMeter meter(mask, std::nullopt);
    Series series;
    for (int field : fieldPositions)
        series.add(meter.measure({{field, spread, 0}, kDefaultScreenRow}));
    return series;
}

// A row whose paths have these momenta (in % of p₀) and hit the screen here (none: missed).
SeriesRow rowOfPaths(std::array<double, 5> percent, std::array<std::optional<double>, 5> hits)
{
    // Filled by hand instead of by a meter, so the expected points can be read straight from the
    // arguments.
    SeriesRow row;
    row.setting.positions = {2013, 300, 0};
    row.measurements.p0MeV = MiddleMomentumMeV();
    row.measurements.fieldMilliTesla = FieldMilliTesla(2013);
    for (std::size_t r = 0; r < 5; ++r) {
        // Path r of the row takes entry r of both arrays. An empty optional is passed on as it is
        // and marks the miss.
        row.measurements.rays[r].momentumPercent = percent[r];
        row.measurements.rays[r].screenMm = hits[r];
    }
    return row;
}

// One quotient of units: the unit of y, the unit of x and the text expected for the slope. An
// empty string is a quantity without a unit.
struct UnitCase
{
    const char* y;
    const char* x;
    const char* slope;
};

} // namespace

TEST(SeriesPlotTest, SlopeUnitsOfYOverX)
{
    // Dividing by 1/T turns into multiplying by T, and a compound unit on either side gets
    // brackets, as in mm/(MeV/c) and (1/T)/mT. Without a unit on y the result is 1/mT, without one
    // on x it is y's unit alone.
    const UnitCase cases[] = {
        {"cm", "1/T", "cm\xC2\xB7T"}, {"cm", "mT", "cm/mT"},      {"mm", "%", "mm/%"},
        {"mm", "MeV/c", "mm/(MeV/c)"}, {"", "mT", "1/mT"},        {"cm", "", "cm"},
        {"", "1/T", "T"},              {"1/T", "mT", "(1/T)/mT"},
    };
    for (const UnitCase& c : cases)
        EXPECT_EQ(SlopeUnit(c.y, c.x), c.slope) << c.y << " over " << c.x;
}

// "Auftreffort über p/p₀": every path of every row is a point, except where a path misses the screen.
TEST(SeriesPlotTest, PathQuantitiesGiveFivePointsPerRow)
{
    Series series;
    series.add(rowOfPaths({80, 90, 100, 110, 120}, {-60, -30, 0, 25, 50}));
    series.add(rowOfPaths({90, 95, 100, 105, 110}, {-30, -15, 0, 13, std::nullopt}));
    // Taken by its place in the list of ready choices, so the test depends on that order: the
    // third one must plot the hit over p/p₀.
    const PlotChoice& spectrometer = PlotChoices()[2];
    series.setLeftOut(1, true);
    const std::vector<PlotPoint> points = PlotPoints(series, spectrometer.x, spectrometer.y);
    // Five points from the first row and four from the second, whose last path misses: nine, in
    // the order of rows and then of paths.
    const std::vector<std::pair<double, double>> expected = {{80, -60}, {90, -30}, {100, 0}, {110, 25}, {120, 50},
                                                             {90, -30}, {95, -15}, {100, 0}, {105, 13}};
    // The loop indexes both vectors, so a wrong count has to end the test here.
    ASSERT_EQ(points.size(), expected.size());
    for (std::size_t n = 0; n < points.size(); ++n) {
        EXPECT_DOUBLE_EQ(points[n].x, expected[n].first) << n;
        EXPECT_DOUBLE_EQ(points[n].y, expected[n].second) << n;
        // Points 0 to 4 belong to row 0 and points 5 to 8 to row 1, the one left out. Its points
        // are still returned, only marked.
        EXPECT_EQ(points[n].leftOut, n >= 5) << n << ": the points of the row left out of the fit";
    }

    // A column against a path quantity: the row's value with each path's.
    const std::vector<PlotPoint> mixed = PlotPoints(series, SeriesColumn::Field, PathQuantity::Hit);
    // The missed path drops its point here too, although the row does have a field value.
    ASSERT_EQ(mixed.size(), 9u);
    // Point 4 is the fifth path of the first row: x is the field shared by the whole row, y that
    // path's own hit of 50 mm.
    EXPECT_DOUBLE_EQ(mixed[4].x, FieldMilliTesla(2013));
    EXPECT_DOUBLE_EQ(mixed[4].y, 50);
}

// r = p/(eB) holds exactly in the model, so the slope of the model's r over 1/B gives back p₀,
// without scatter, free or through the origin.
TEST(SeriesPlotTest, ModelRadiusOverInverseFieldGivesTheMomentum)
{
    // Six rows, but the first has field 0 and so no point. The other fields are unevenly spaced,
    // which must not matter for points on an exact line.
    const Series series = seriesAt({0, 1000, 2000, 3000, 4000, 6000});
    const PlotAxis x = SeriesColumn::InverseField, y = SeriesColumn::Radius;
    const std::string momentum =
        "p = e \xC2\xB7 Steigung = 6,491" + kNarrow + "MeV/c (p\xE2\x82\x80 = 6,491" + kNarrow + "MeV/c)";
    // Both shapes must find the same slope, as the model's line passes through the origin anyway.
    // Only the third text differs between them.
    for (const FitShape shape : {FitShape::Free, FitShape::ThroughOrigin}) {
        const SeriesFit fit = FitSeries(series, x, y, shape);
        ASSERT_TRUE(fit.fit.line);
        EXPECT_EQ(fit.fit.line->points, 5u) << "field 0 has no 1/B and no r";
        // Both optionals are dereferenced below, so an empty one has to stop the test first.
        ASSERT_TRUE(fit.momentumMeV && fit.momentumUncertaintyMeV);
        EXPECT_NEAR(*fit.momentumMeV, MiddleMomentumMeV(), 1e-9);
        EXPECT_NEAR(*fit.momentumUncertaintyMeV, 0, 1e-9);

        // The slope can be checked by hand: at position 2013, r = 14,90 cm and B = 145,3 mT, and
        // 14,90 cm times 0,1453 T gives 2,165 cm times T.
        const std::vector<std::string> expected = {
            "Steigung: 2,165" + kNarrow + "cm\xC2\xB7T",
            "Standardunsicherheit der Steigung: 0,00000" + kNarrow + "cm\xC2\xB7T",
            shape == FitShape::Free ? "Achsenabschnitt: 0,00" + kNarrow + "cm" : "Gerade durch den Ursprung",
            "R\xC2\xB2 = 1,0000",
            "aus 5 Messpunkten",
            momentum,
            "Standardunsicherheit von p: 0,00000" + kNarrow + "MeV/c",
        };
        EXPECT_EQ(FitTexts(fit, x, y), expected);
    }

    // The same rows with B itself on the x axis: the slope is then no momentum over e, so the
    // optional must stay empty.
    const SeriesFit other = FitSeries(series, SeriesColumn::Field, SeriesColumn::Radius);
    EXPECT_FALSE(other.momentumMeV) << "only r over 1/B gives a momentum";
    EXPECT_EQ(PlotChoices()[0].y, PlotAxis(SeriesColumn::MeasuredRadius)) << "the ready choice fits the measured r";
}

// The shape stands last and has a default, so only a case through the origin needs to name it.
struct FitTextCase
{
    const char* name;
    Series series;
    PlotAxis x;
    PlotAxis y;
    std::vector<std::string> texts;
    FitShape shape = FitShape::Free;
};

// Works on its own copy and returns it. Leaving a row out does not shift the others, so {0, 2}
// means the first and third row as taken.
Series withRowsLeftOut(Series series, std::initializer_list<std::size_t> rows)
{
    for (std::size_t row : rows)
        series.setLeftOut(row, true);
    return series;
}

// GoogleTest finds this by the type of the parameter and prints the name in messages instead of
// the object's raw bytes.
void PrintTo(const FitTextCase& c, std::ostream* os)
{
    *os << c.name;
}

class FitTextsTest : public testing::TestWithParam<FitTextCase>
{
};

// The whole list is compared, so a missing, extra or reordered line fails as well as a wrong one.
TEST_P(FitTextsTest, SaysWhyThereIsNoLineOrNoRSquared)
{
    const FitTextCase& c = GetParam();
    EXPECT_EQ(FitTexts(FitSeries(c.series, c.x, c.y, c.shape), c.x, c.y), c.texts);
}

// Spread position 150 is 5,0 %, so a constant spread gives slope 0 and intercept 5,0. With all y
// equal there is no variation to explain and R² has no value. Three rows at field 0 count as no
// points, as 1/B does not exist there. The names become part of the test names, so they must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, FitTextsTest,
    testing::Values(
        FitTextCase{"OneRow", seriesAt({2013}), SeriesColumn::InverseField, SeriesColumn::Radius,
                    {"Keine Ausgleichsgerade: daf\xC3\xBCr sind mindestens zwei Messpunkte n\xC3\xB6tig."}},
        FitTextCase{"NoFieldNoRadius", seriesAt({0, 0, 0}), SeriesColumn::InverseField, SeriesColumn::Radius,
                    {"Keine Ausgleichsgerade: daf\xC3\xBCr sind mindestens zwei Messpunkte n\xC3\xB6tig."}},
        FitTextCase{"SameFieldTwice", seriesAt({2013, 2013}), SeriesColumn::Field, SeriesColumn::Radius,
                    {"Keine Ausgleichsgerade: alle Messpunkte haben denselben x-Wert."}},
        FitTextCase{"SpreadKeptWhileTheFieldChanges", seriesAt({1000, 2000, 3000}, 150), SeriesColumn::Field,
                    SeriesColumn::Spread,
                    {"Steigung: 0,000" + kNarrow + "%/mT", "Standardunsicherheit der Steigung: 0,00000" + kNarrow + "%/mT",
                     "Achsenabschnitt: 5,0" + kNarrow + "%", "R\xC2\xB2 nicht bestimmt: alle y-Werte sind gleich",
                     "aus 3 Messpunkten"}},
        // Two points fitted, one left out: no scatter to tell an uncertainty from.
        FitTextCase{"TwoFittedOneLeftOut", withRowsLeftOut(seriesAt({1000, 2000, 4000}), {1}), SeriesColumn::Field,
                    SeriesColumn::Spread,
                    {"Steigung: 0,000" + kNarrow + "%/mT", "Achsenabschnitt: 0,0" + kNarrow + "%",
                     "R\xC2\xB2 nicht bestimmt: alle y-Werte sind gleich", "aus 2 Messpunkten",
                     "1 Messpunkt ausgelassen"}},
        FitTextCase{"AllButOneLeftOut", withRowsLeftOut(seriesAt({1000, 2000, 4000}), {0, 2}), SeriesColumn::Field,
                    SeriesColumn::Spread,
                    {"Keine Ausgleichsgerade: daf\xC3\xBCr sind mindestens zwei Messpunkte n\xC3\xB6tig."}},
        FitTextCase{"ThroughTheOriginAtXZero", seriesAt({0, 0}), SeriesColumn::Field, SeriesColumn::Spread,
                    {"Keine Ausgleichsgerade: alle Messpunkte haben denselben x-Wert."}, FitShape::ThroughOrigin}),
    [](const testing::TestParamInfo<FitTextCase>& info) { return std::string(info.param.name); });
