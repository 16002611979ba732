// Rows of a series over the built-in field map hold what `bahnwender-trace --measure` reports for
// the same setting, whether taken one by one or as a series.
#include "ImageFieldMap.h"
#include "SeriesTaking.h"
#include "TraceCommand.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace sim;

namespace {

// The command writes three decimals.
constexpr double kJsonRounding = 0.0005;

// Built on the first call and kept until the program ends, so all rows and settings are measured
// over one and the same map.
const PixelFieldMap& builtInMap()
{
    static const PixelFieldMap map = fieldMapFromImage(builtInFieldMapImage());
    return map;
}

// One meter serves every test here, so a row must not depend on the settings measured before it.
// The mask is declared before the meter and so outlives it at program end.
SeriesMeter& meter()
{
    static const FieldMask mask(builtInMap());
    static SeriesMeter meter(mask, LowestFieldRow(builtInMap()));
    return meter;
}

// Runs the command in this process with the setting as its arguments: screen row first, then
// field, spread and divergence. Output that is not JSON, or has no "measurements" key, comes back
// as an empty object, which the caller asserts against.
QJsonObject traceMeasure(const SeriesSetting& s)
{
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    const int status = runTraceCommand({"--measure", "--screen-row", QString::number(s.screenRow),
                                        QString::number(s.positions.field), QString::number(s.positions.spread),
                                        QString::number(s.positions.divergence)},
                                       outStream, errStream);
    // QTextStream buffers what is written to it; without the flush the strings read below could
    // still lack text.
    outStream.flush();
    errStream.flush();
    // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
    EXPECT_EQ(status, TraceOk) << err.toStdString();
    return QJsonDocument::fromJson(out.toUtf8()).object().value("measurements").toObject();
}

// A JSON number, or none for null; `scale` turns the command's unit into the column's.
std::optional<double> number(const QJsonValue& value, double scale = 1)
{
    // Only a JSON null counts as no value. A missing key yields an undefined value, which is not
    // null and so fails the check below instead of passing as an empty column.
    if (value.isNull())
        return std::nullopt;
    EXPECT_TRUE(value.isDouble());
    return value.toDouble() * scale;
}

void expectSame(const std::optional<double>& row, const std::optional<double>& command, double tolerance,
                const char* what)
{
    // Both must be present or both absent. The fatal check leaves this helper before an empty
    // optional could be dereferenced, while the caller goes on to the next column.
    ASSERT_EQ(row.has_value(), command.has_value()) << what;
    if (row) {
        EXPECT_NEAR(*row, *command, tolerance) << what;
    }
}

// Every column that the command reports, the row against the command.
void expectRowAsTheCommandMeasures(const SeriesRow& row)
{
    const QJsonObject m = traceMeasure(row.setting);
    ASSERT_FALSE(m.isEmpty());
    const auto value = [&](SeriesColumn column) { return ColumnValue(row, column); };
    const double p0 = m.value("p0_MeV").toDouble();

    expectSame(value(SeriesColumn::Field), number(m.value("field_mT")), kJsonRounding, "B");
    // The command reports millimetres and the column holds centimetres: 150 mm becomes 15 cm, and
    // the rounding error of 0.0005 mm shrinks by the same factor to 0.00005 cm.
    expectSame(value(SeriesColumn::Radius), number(m.value("radius_mm"), 0.1), kJsonRounding / 10, "r");
    expectSame(value(SeriesColumn::MeasuredRadius), number(m.value("measured_radius_mm"), 0.1), kJsonRounding / 10,
               "r measured");
    expectSame(value(SeriesColumn::MiddleMomentum), p0, kJsonRounding, "p0");
    const QJsonArray rays = m.value("rays").toArray();
    ASSERT_EQ(rays.size(), 5);
    for (int path = 1; path <= 5; ++path) {
        const QJsonObject ray = rays[path - 1].toObject();
        // The command gives momentum only relative to p0, so it is rebuilt from two rounded
        // numbers. At 120 % the error of p0 alone contributes 0.0006, more than one rounding step,
        // hence the doubled tolerance.
        expectSame(value(*PathColumn(PathQuantity::Momentum, path)),
                   ray.value("momentum_percent").toDouble() * p0 / 100, 2 * kJsonRounding, "momentum");
        expectSame(value(*PathColumn(PathQuantity::Hit, path)), number(ray.value("screen_mm")), kJsonRounding, "hit");
        expectSame(value(*PathColumn(PathQuantity::MomentumRatio, path)), number(ray.value("momentum_percent")),
                   kJsonRounding, "p/p0");
        expectSame(value(*PathColumn(PathQuantity::KineticEnergy, path)), number(ray.value("kinetic_energy_MeV")),
                   kJsonRounding, "kinetic energy");
        // Compared far more tightly than three decimals would allow, so the command has to write
        // beta with more digits.
        expectSame(value(*PathColumn(PathQuantity::Beta, path)), number(ray.value("beta")), 1e-6, "beta");
        expectSame(PathValue(row, PathQuantity::MeasuredRadius, path), number(ray.value("measured_radius_mm"), 0.1),
                   kJsonRounding / 10, "r measured of the path");
    }
    expectSame(value(SeriesColumn::Width), number(m.value("width_mm")), kJsonRounding, "width");
    const QJsonValue focus = m.value("focus");
    // Without a focus the whole object is null, and both focus columns must be empty. Looking up a
    // key in it regardless would give an undefined value, which number() reports as a failure.
    expectSame(value(SeriesColumn::FocusDistance),
               focus.isNull() ? std::nullopt : number(focus.toObject().value("below_magnet_mm"), 0.1),
               kJsonRounding / 10, "focus distance");
    expectSame(value(SeriesColumn::FocusWidth),
               focus.isNull() ? std::nullopt : number(focus.toObject().value("width_mm")), kJsonRounding,
               "focus width");
    // Computed here from the setting, as centimetres below the magnet's last row 241: row 540
    // gives 29.9, and row 100, above that edge, gives -14.1.
    expectSame(value(SeriesColumn::Screen), (row.setting.screenRow - 241) / 10.0, 1e-12, "screen");
}

} // namespace

namespace sim {

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// SeriesSetting; otherwise a failing parameter would be printed as raw bytes.
void PrintTo(const SeriesSetting& s, std::ostream* os)
{
    *os << "(" << s.positions.field << ", " << s.positions.spread << ", " << s.positions.divergence << "), screen row "
        << s.screenRow;
}

} // namespace sim

namespace {

class SeriesRowAsTraceTest : public testing::TestWithParam<SeriesSetting>
{
};

TEST_P(SeriesRowAsTraceTest, EveryColumnTheCommandReports)
{
    expectRowAsTheCommandMeasures(meter().measure(GetParam()));
}

// The focus below the magnet, a fan, no field, the strongest field with the screen high up, a
// screen the fan partly misses, field position 1.
INSTANTIATE_TEST_SUITE_P(Settings, SeriesRowAsTraceTest,
                         testing::Values(SeriesSetting{{2013, 0, 100}, 540}, SeriesSetting{{2013, 300, 0}, 540},
                                         SeriesSetting{{0, 0, 0}, 540}, SeriesSetting{{9000, 300, 100}, 100},
                                         SeriesSetting{{2600, 150, 50}, 300}, SeriesSetting{{1500, 300, 100}, 569},
                                         SeriesSetting{{1, 0, 0}, 1}),
                         [](const testing::TestParamInfo<SeriesSetting>& info) {
                             // Yields names such as At2013_0_100Row540. All three slider positions
                             // and the row go in, since GoogleTest rejects duplicate names within
                             // a suite.
                             const SeriesSetting& s = info.param;
                             return "At" + std::to_string(s.positions.field) + "_" + std::to_string(s.positions.spread)
                                 + "_" + std::to_string(s.positions.divergence) + "Row" + std::to_string(s.screenRow);
                         });

TEST(SeriesOverTheBuiltInMapTest, EveryRowOfASeriesAsTheCommandMeasuresIt)
{
    Series series;
    const SeriesTaken taken = TakeSeries({Slider::Field, 100, 300, 7}, {{0, 0, 100}, 540}, meter(), series);
    ASSERT_EQ(taken.hint, "");
    ASSERT_EQ(series.size(), 7u);
    EXPECT_EQ(taken.last.positions.field, series.rows().back().setting.positions.field);
    // Each row is traced again from the setting stored in it, so the comparison uses the slider
    // positions the series really took.
    for (const SeriesRow& row : series.rows())
        expectRowAsTheCommandMeasures(row);
}

} // namespace
