/*
 * Turns measured rows into the values and texts of a series' table. Each column has a descriptor,
 * built once from the shared texts, and a value worked out on demand from the row; CellText joins
 * the two by formatting the value with the descriptor's decimals. The columns of one per-path
 * quantity are consecutive enumerators, so column and path number convert into each other by
 * arithmetic, and ColumnValue leaves their formulas to PathValue. Series keeps a bounded list of
 * rows, and SeriesMeter makes a row by tracing a setting and then measuring the trace.
 */
#include "Series.h"

#include "SharedTexts.h"
#include "SliderUnits.h"

#include <array>

namespace sim {

namespace {

namespace columnTexts = texts::series::columns;
namespace pathTexts = texts::series::eachPath;

constexpr double kMillimetresPerCentimetre = 10.0;
constexpr double kMilliTeslaPerTesla = 1000.0;
constexpr std::string_view kEachPathKey = "each.";
// The sign as UTF-8 bytes. QuantityText compares the whole unit with it, so a longer unit that
// merely begins with a degree sign still gets the space.
constexpr std::string_view kDegreeSign = "\xC2\xB0";

// The shared texts of one quantity: its name (a template for the path's number where it has one),
// unit and decimals.
struct QuantityTexts
{
    std::string_view key;
    std::string_view name;
    std::string_view unit;
    int decimals;
};

// The shared texts of a quantity by its key in the data, which is also its fixed identifier.
#define BAHNWENDER_QUANTITY(space, entry)                                                                           \
    QuantityTexts { #entry, space::entry::name, space::entry::unit, space::entry::decimals }

// A path of 0 stands for a quantity without path number: its key stays bare and the name's
// template is filled with an empty text. With path 2 the key "momentum" becomes "momentum2" and
// the name takes pathNumbers[1]. The index is not checked, so callers keep to 1 to kRayCount.
QuantityInfo info(const QuantityTexts& t, int path = 0)
{
    QuantityInfo q;
    q.key = std::string(t.key) + (path > 0 ? std::to_string(path) : std::string());
    q.name = FillTemplate(t.name, {path > 0 ? texts::series::pathNumbers[std::size_t(path - 1)] : std::string_view()});
    q.unit = std::string(t.unit);
    // Built from the finished name, so that a path's number is already in the heading.
    q.heading = q.unit.empty() ? q.name : FillTemplate(texts::series::heading, {q.name, q.unit});
    q.decimals = t.decimals;
    return q;
}

// The order must be that of SeriesColumn, because ColumnInfo uses the enumerator's value as index
// into this list. With five paths it has 8 single columns, 4 blocks of 5, the screen, 5 hits and 3
// last columns, 37 in all. A new enumerator needs its entry at the same place, or the later
// columns get their neighbours' names and decimals.
std::vector<QuantityInfo> makeColumnInfos()
{
    std::vector<QuantityInfo> infos = {
        info(BAHNWENDER_QUANTITY(columnTexts, fieldPosition)),
        info(BAHNWENDER_QUANTITY(columnTexts, field)),
        info(BAHNWENDER_QUANTITY(columnTexts, inverseField)),
        info(BAHNWENDER_QUANTITY(columnTexts, radius)),
        info(BAHNWENDER_QUANTITY(columnTexts, measuredRadius)),
        info(BAHNWENDER_QUANTITY(columnTexts, spread)),
        info(BAHNWENDER_QUANTITY(columnTexts, divergence)),
        info(BAHNWENDER_QUANTITY(columnTexts, middleMomentum)),
    };
    // Kept out of the loop below because the screen's column stands between the speeds and the
    // hits.
    const QuantityTexts hit = BAHNWENDER_QUANTITY(columnTexts, hit);
    // Quantity outside, path inside: all five momenta come before the first ratio, as in the
    // enumeration.
    for (const QuantityTexts& each :
         {BAHNWENDER_QUANTITY(columnTexts, momentum), BAHNWENDER_QUANTITY(columnTexts, momentumRatio),
          BAHNWENDER_QUANTITY(columnTexts, kineticEnergy), BAHNWENDER_QUANTITY(columnTexts, beta)})
        for (int path = 1; path <= kRayCount; ++path)
            infos.push_back(info(each, path));
    infos.push_back(info(BAHNWENDER_QUANTITY(columnTexts, screen)));
    for (int path = 1; path <= kRayCount; ++path)
        infos.push_back(info(hit, path));
    infos.push_back(info(BAHNWENDER_QUANTITY(columnTexts, width)));
    infos.push_back(info(BAHNWENDER_QUANTITY(columnTexts, focusDistance)));
    infos.push_back(info(BAHNWENDER_QUANTITY(columnTexts, focusWidth)));
    return infos;
}

int columnIndex(SeriesColumn column)
{
    return int(column);
}

// The path (1 to 5) of a per-path column, counted from its first column.
int pathOf(SeriesColumn column, SeriesColumn first)
{
    // Hit3 lies 2 after Hit1, and adding 1 gives path 3.
    return columnIndex(column) - columnIndex(first) + 1;
}

// Hands an absent measure on as absent, so that a missing radius leaves its cell empty instead of
// showing 0.
std::optional<double> centimetres(std::optional<double> millimetres)
{
    if (!millimetres)
        return std::nullopt;
    return *millimetres / kMillimetresPerCentimetre;
}

} // namespace

const std::vector<SeriesColumn>& SeriesColumns()
{
    // The enumerators run from 0 without gaps, so every number below kSeriesColumnCount can be
    // cast to a column.
    static const std::vector<SeriesColumn> columns = [] {
        std::vector<SeriesColumn> all;
        for (int c = 0; c < kSeriesColumnCount; ++c)
            all.push_back(SeriesColumn(c));
        return all;
    }();
    return columns;
}

const QuantityInfo& ColumnInfo(SeriesColumn column)
{
    // Built at the first call and not changed afterwards, so the returned references stay valid
    // while the program runs.
    static const std::vector<QuantityInfo> infos = makeColumnInfos();
    return infos[std::size_t(columnIndex(column))];
}

const QuantityInfo& PathQuantityInfo(PathQuantity quantity)
{
    // The order is that of PathQuantity, which differs from the table's: the ratio comes before
    // the momentum. The array's length comes from the enumeration, so an entry forgotten here
    // would still compile and leave an empty info at the end.
    static const std::array<QuantityInfo, kPathQuantityCount> infos = [] {
        std::array<QuantityInfo, kPathQuantityCount> each = {
            info(BAHNWENDER_QUANTITY(pathTexts, momentumRatio)), info(BAHNWENDER_QUANTITY(pathTexts, momentum)),
            info(BAHNWENDER_QUANTITY(pathTexts, hit)),           info(BAHNWENDER_QUANTITY(pathTexts, kineticEnergy)),
            info(BAHNWENDER_QUANTITY(pathTexts, beta)),          info(BAHNWENDER_QUANTITY(pathTexts, measuredRadius))};
        // Apart from the columns' keys, which name one path each.
        for (QuantityInfo& q : each)
            q.key = std::string(kEachPathKey) + q.key;
        return each;
    }();
    return infos[std::size_t(quantity)];
}

std::optional<SeriesColumn> PathColumn(PathQuantity quantity, int path)
{
    if (path < 1 || path > kRayCount)
        return std::nullopt;
    // Path 1 gives the first column itself; from Hit1, path 4 steps on by 3 to Hit4. The range
    // check above keeps the step inside the quantity's own block.
    const auto nth = [&](SeriesColumn first) { return SeriesColumn(columnIndex(first) + path - 1); };
    switch (quantity) {
    case PathQuantity::MomentumRatio:
        return nth(SeriesColumn::MomentumRatio1);
    case PathQuantity::Momentum:
        return nth(SeriesColumn::Momentum1);
    case PathQuantity::Hit:
        return nth(SeriesColumn::Hit1);
    case PathQuantity::KineticEnergy:
        return nth(SeriesColumn::KineticEnergy1);
    case PathQuantity::Beta:
        return nth(SeriesColumn::Beta1);
    case PathQuantity::MeasuredRadius:
        break;
    }
    return std::nullopt;
}

std::optional<double> PathValue(const SeriesRow& row, PathQuantity quantity, int path)
{
    if (path < 1 || path > kRayCount)
        return std::nullopt;
    const RayMeasurement& ray = row.measurements.rays[std::size_t(path - 1)];
    switch (quantity) {
    case PathQuantity::MomentumRatio:
        return ray.momentumPercent;
    case PathQuantity::Momentum:
        // The momentum is stored as a percentage of p₀: with p₀ = 5 MeV/c and 90 % the path has
        // 4.5 MeV/c.
        return row.measurements.p0MeV * ray.momentumPercent / 100.0;
    case PathQuantity::KineticEnergy:
        return ray.kineticEnergyMeV;
    case PathQuantity::Beta:
        return ray.beta;
    case PathQuantity::MeasuredRadius:
        // Without a fitted circle there is no radius to give, so the plot gets no point for this
        // path.
        if (!ray.circle)
            return std::nullopt;
        return ray.circle->radius / kMillimetresPerCentimetre;
    case PathQuantity::Hit:
        break;
    }
    return ray.screenMm;
}

std::optional<double> ColumnValue(const SeriesRow& row, SeriesColumn column)
{
    const Measurements& m = row.measurements;
    const SliderPositions& positions = row.setting.positions;
    switch (column) {
    case SeriesColumn::FieldPosition:
        return double(positions.field);
    case SeriesColumn::Field:
        return m.fieldMilliTesla;
    case SeriesColumn::InverseField:
        // The negated comparison turns away NaN as well as zero, which must not become a divisor.
        if (!(m.fieldMilliTesla > 0))
            return std::nullopt;
        // One tesla is 1000 mT, so 50 mT give 1000 / 50 = 20 per tesla.
        return kMilliTeslaPerTesla / m.fieldMilliTesla;
    case SeriesColumn::Radius:
        return centimetres(m.radiusMm);
    case SeriesColumn::MeasuredRadius:
        return centimetres(m.measuredRadiusMm);
    case SeriesColumn::Spread:
        // Comes from the slider's position, not from the traced paths.
        return SliderValue(Slider::Spread, positions);
    case SeriesColumn::Divergence:
        return m.halfOpeningDeg;
    case SeriesColumn::MiddleMomentum:
        return m.p0MeV;
    case SeriesColumn::Momentum1:
    case SeriesColumn::Momentum2:
    case SeriesColumn::Momentum3:
    case SeriesColumn::Momentum4:
    case SeriesColumn::Momentum5:
        return PathValue(row, PathQuantity::Momentum, pathOf(column, SeriesColumn::Momentum1));
    case SeriesColumn::MomentumRatio1:
    case SeriesColumn::MomentumRatio2:
    case SeriesColumn::MomentumRatio3:
    case SeriesColumn::MomentumRatio4:
    case SeriesColumn::MomentumRatio5:
        return PathValue(row, PathQuantity::MomentumRatio, pathOf(column, SeriesColumn::MomentumRatio1));
    case SeriesColumn::KineticEnergy1:
    case SeriesColumn::KineticEnergy2:
    case SeriesColumn::KineticEnergy3:
    case SeriesColumn::KineticEnergy4:
    case SeriesColumn::KineticEnergy5:
        return PathValue(row, PathQuantity::KineticEnergy, pathOf(column, SeriesColumn::KineticEnergy1));
    case SeriesColumn::Beta1:
    case SeriesColumn::Beta2:
    case SeriesColumn::Beta3:
    case SeriesColumn::Beta4:
    case SeriesColumn::Beta5:
        return PathValue(row, PathQuantity::Beta, pathOf(column, SeriesColumn::Beta1));
    case SeriesColumn::Screen:
        if (!row.magnetBottomRow)
            return std::nullopt;
        // Rows count downwards and one row is taken as one millimetre: row 500 with the magnet's
        // lowest row at 380 gives 120 / 10 = 12 cm. A screen above that edge gives a negative
        // value.
        return double(m.screenRow - *row.magnetBottomRow) / kMillimetresPerCentimetre;
    case SeriesColumn::Hit1:
    case SeriesColumn::Hit2:
    case SeriesColumn::Hit3:
    case SeriesColumn::Hit4:
    case SeriesColumn::Hit5:
        return PathValue(row, PathQuantity::Hit, pathOf(column, SeriesColumn::Hit1));
    case SeriesColumn::Width:
        return m.widthMm;
    case SeriesColumn::FocusDistance:
        if (!m.focus)
            return std::nullopt;
        return double(m.focus->belowMagnetMm) / kMillimetresPerCentimetre;
    case SeriesColumn::FocusWidth:
        if (!m.focus)
            return std::nullopt;
        return double(m.focus->widthMm);
    }
    // Each enumerator returns above; just a number cast from outside the enumeration gets here.
    return std::nullopt;
}

std::string CellText(const SeriesRow& row, SeriesColumn column, const NumberStyle& style)
{
    const std::optional<double> value = ColumnValue(row, column);
    return value ? FormatNumber(*value, ColumnInfo(column).decimals, style) : std::string();
}

std::string QuantityText(double value, int decimals, const std::string& unit, const NumberStyle& style)
{
    std::string text = FormatNumber(value, decimals, style);
    if (unit.empty())
        return text;
    if (unit != kDegreeSign)
        text += kNarrowSpace;
    return text + unit;
}

// The limit is tested before the row is moved in, so a full series stays as it was. room() depends
// on it: with more than kMostRows rows its unsigned subtraction would wrap round to a huge number.
bool Series::add(SeriesRow row)
{
    if (rows_.size() >= kMostRows)
        return false;
    rows_.push_back(std::move(row));
    return true;
}

// The rows behind the deleted one move up by one, so an index held for any of them names another
// row afterwards.
bool Series::remove(std::size_t index)
{
    if (index >= rows_.size())
        return false;
    rows_.erase(rows_.begin() + std::ptrdiff_t(index));
    return true;
}

// Changes the mark alone. The measurements stay in the row, so taking it in again needs no new
// trace.
bool Series::setLeftOut(std::size_t index, bool leftOut)
{
    if (index >= rows_.size())
        return false;
    rows_[index].leftOut = leftOut;
    return true;
}

// The mask must outlive the meter, which stores no copy of it.
SeriesMeter::SeriesMeter(const FieldMask& fieldMask, std::optional<int> magnetBottomRow, long maxStepsPerRay)
    : mask_(fieldMask), magnetBottomRow_(magnetBottomRow), maxStepsPerRay_(maxStepsPerRay)
{
}

SeriesRow SeriesMeter::measure(const SeriesSetting& setting)
{
    // Tracing has to come first, as it fills the recorder and the paths that Measure reads.
    // Nothing here empties these buffers between rows; that is left to TraceRays. Since they are
    // members, one meter must not measure on two threads at once.
    TraceRays(setting.positions, recorder_, mask_, quantities_, maxStepsPerRay_, &paths_);
    // The row keeps the magnet's lowest row beside the setting, so ColumnValue can work out the
    // screen's distance later without the field map. A new row starts as not left out.
    return SeriesRow{setting, magnetBottomRow_,
                     Measure(recorder_.rays(), paths_, setting.positions, magnetBottomRow_, setting.screenRow)};
}

#undef BAHNWENDER_QUANTITY

} // namespace sim
