// The plot of a series: its points, the fitted line and the texts beside it.
#include "SeriesPlot.h"

#include <gtest/gtest.h>

#include <string>

using namespace sim;

namespace {

const std::string kNarrow = "\xE2\x80\xAF";

// Rows over a map without field, which is enough for B, 1/B and r (they follow from the setting).
Series seriesAt(std::initializer_list<int> fieldPositions, int spread = 0)
{
    static const PixelFieldMap map = PixelFieldMap::filled(kAreaWidth, kAreaHeight, clWhite);
    static const FieldMask mask(map);
    SeriesMeter meter(mask, std::nullopt);
    Series series;
    for (int field : fieldPositions)
        series.add(meter.measure({{field, spread, 0}, kDefaultScreenRow}));
    return series;
}

// A row whose paths have these momenta (in % of p₀) and hit the screen here (none: missed).
SeriesRow rowOfPaths(std::array<double, 5> percent, std::array<std::optional<double>, 5> hits)
{
    SeriesRow row;
    row.setting.positions = {2013, 300, 0};
    row.measurements.p0MeV = MiddleMomentumMeV();
    row.measurements.fieldMilliTesla = FieldMilliTesla(2013);
    for (std::size_t r = 0; r < 5; ++r) {
        row.measurements.rays[r].momentumPercent = percent[r];
        row.measurements.rays[r].screenMm = hits[r];
    }
    return row;
}

struct UnitCase
{
    const char* y;
    const char* x;
    const char* slope;
};

} // namespace

TEST(SeriesPlotTest, SlopeUnitsOfYOverX)
{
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
    const PlotChoice& spectrometer = PlotChoices()[2];
    const std::vector<PlotPoint> points = PlotPoints(series, spectrometer.x, spectrometer.y);
    const std::vector<std::pair<double, double>> expected = {{80, -60}, {90, -30}, {100, 0}, {110, 25}, {120, 50},
                                                             {90, -30}, {95, -15}, {100, 0}, {105, 13}};
    ASSERT_EQ(points.size(), expected.size());
    for (std::size_t n = 0; n < points.size(); ++n) {
        EXPECT_DOUBLE_EQ(points[n].x, expected[n].first) << n;
        EXPECT_DOUBLE_EQ(points[n].y, expected[n].second) << n;
    }

    // A column against a path quantity: the row's value with each path's.
    const std::vector<PlotPoint> mixed = PlotPoints(series, SeriesColumn::Field, PathQuantity::Hit);
    ASSERT_EQ(mixed.size(), 9u);
    EXPECT_DOUBLE_EQ(mixed[4].x, FieldMilliTesla(2013));
    EXPECT_DOUBLE_EQ(mixed[4].y, 50);
}

// r = p/(eB) holds exactly in the model, so the slope of r over 1/B gives back p₀.
TEST(SeriesPlotTest, RadiusOverInverseFieldGivesTheMomentum)
{
    const Series series = seriesAt({0, 1000, 2000, 3000, 4000, 6000});
    const PlotChoice& choice = PlotChoices()[0];
    const SeriesFit fit = FitSeries(series, choice.x, choice.y);
    ASSERT_TRUE(fit.fit.line);
    EXPECT_EQ(fit.fit.line->points, 5u) << "field 0 has no 1/B and no r";
    ASSERT_TRUE(fit.momentumMeV);
    EXPECT_NEAR(*fit.momentumMeV, MiddleMomentumMeV(), 1e-9);

    const std::vector<std::string> expected = {
        "Steigung: 2,165" + kNarrow + "cm\xC2\xB7T",
        "Achsenabschnitt: 0,00" + kNarrow + "cm",
        "R\xC2\xB2 = 1,0000",
        "aus 5 Messpunkten",
        "p = e \xC2\xB7 Steigung = 6,491" + kNarrow + "MeV/c (p\xE2\x82\x80 = 6,491" + kNarrow + "MeV/c)",
    };
    EXPECT_EQ(FitTexts(fit, choice.x, choice.y), expected);

    const SeriesFit other = FitSeries(series, SeriesColumn::Field, SeriesColumn::Radius);
    EXPECT_FALSE(other.momentumMeV) << "only r over 1/B gives a momentum";
}

struct FitTextCase
{
    const char* name;
    Series series;
    PlotAxis x;
    PlotAxis y;
    std::vector<std::string> texts;
};

void PrintTo(const FitTextCase& c, std::ostream* os)
{
    *os << c.name;
}

class FitTextsTest : public testing::TestWithParam<FitTextCase>
{
};

TEST_P(FitTextsTest, SaysWhyThereIsNoLineOrNoRSquared)
{
    const FitTextCase& c = GetParam();
    EXPECT_EQ(FitTexts(FitSeries(c.series, c.x, c.y), c.x, c.y), c.texts);
}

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
                    {"Steigung: 0,000" + kNarrow + "%/mT", "Achsenabschnitt: 5,0" + kNarrow + "%",
                     "R\xC2\xB2 nicht bestimmt: alle y-Werte sind gleich", "aus 3 Messpunkten"}}),
    [](const testing::TestParamInfo<FitTextCase>& info) { return std::string(info.param.name); });
