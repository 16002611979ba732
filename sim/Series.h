#pragma once

#include "FieldMask.h"
#include "Measurements.h"
#include "NumberFormat.h"
#include "RayRecorder.h"
#include "RayTracer.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace sim {

/// What a row of a series was measured at: the three slider positions and the screen's pixel row.
/// Enough to measure the row again.
struct SeriesSetting
{
    SliderPositions positions;
    int screenRow = kDefaultScreenRow;
};

constexpr bool operator==(const SeriesSetting& a, const SeriesSetting& b)
{
    return a.positions == b.positions && a.screenRow == b.screenRow;
}
constexpr bool operator!=(const SeriesSetting& a, const SeriesSetting& b) { return !(a == b); }

/// The columns of a series' table, in their order. Both editions' tables, the plot's axes, the CSV
/// file and the copied table use them.
enum class SeriesColumn
{
    FieldPosition,  ///< the field slider's position
    Field,          ///< B in mT
    InverseField,   ///< 1/B in 1/T; empty without field
    Radius,         ///< the model's r = p₀/(eB) of the middle path in cm; empty without field
    MeasuredRadius, ///< r of the middle path measured from it (its fitted circle) in cm; empty without field
    Spread,         ///< the speed dispersion of neighbouring paths in %
    Divergence,     ///< half the opening angle of the beam in °
    MiddleMomentum, ///< p₀ in MeV/c
    Momentum1,      ///< p₁ … p₅ of the five paths in MeV/c
    Momentum2,
    Momentum3,
    Momentum4,
    Momentum5,
    MomentumRatio1, ///< p₁/p₀ … p₅/p₀ in %
    MomentumRatio2,
    MomentumRatio3,
    MomentumRatio4,
    MomentumRatio5,
    KineticEnergy1, ///< the kinetic energies of the five paths' electrons in MeV, relativistically
    KineticEnergy2,
    KineticEnergy3,
    KineticEnergy4,
    KineticEnergy5,
    Beta1,          ///< their speeds β = v/c
    Beta2,
    Beta3,
    Beta4,
    Beta5,
    Screen,         ///< the screen's row in cm below the magnet's lower edge; empty without magnet
    Hit1,           ///< x₁ … x₅: where each path hits the screen, in mm right of path 3; empty when missed
    Hit2,
    Hit3,
    Hit4,
    Hit5,
    Width,          ///< the beam's width at the screen in mm; empty unless all five hit
    FocusDistance,  ///< the focus below the magnet's lower edge in cm; empty without focus
    FocusWidth,     ///< the beam's width at the focus in mm; empty without focus
};

constexpr int kSeriesColumnCount = int(SeriesColumn::FocusWidth) + 1;

/// A quantity of each of the five paths: a plot over it takes five points from every row.
enum class PathQuantity
{
    MomentumRatio,  ///< p/p₀ in %
    Momentum,       ///< p in MeV/c
    Hit,            ///< where the path hits the screen, in mm right of path 3
    KineticEnergy,  ///< E_kin in MeV
    Beta,           ///< β = v/c
    MeasuredRadius, ///< r measured from the path (its fitted circle) in cm; empty where the field did not bend it
};

constexpr int kPathQuantityCount = int(PathQuantity::MeasuredRadius) + 1;

/// How a column or a path quantity is shown.
struct QuantityInfo
{
    std::string key;     ///< a fixed identifier, the same in every language: "field", "momentum2", "each.hit"
    std::string name;    ///< the quantity's symbol or name: "B", "p₂"
    std::string unit;    ///< its unit, empty for a plain number: "mT"
    std::string heading; ///< name and unit for a table heading or an axis: "B in mT"
    int decimals = 0;    ///< digits after the decimal separator in the table and the files
};

/// The table's columns in order.
const std::vector<SeriesColumn>& SeriesColumns();
const QuantityInfo& ColumnInfo(SeriesColumn column);
const QuantityInfo& PathQuantityInfo(PathQuantity quantity);

/// The column of path `path` (1 to 5) of a path quantity that the table shows per path, or none
/// (the measured radius, which only plots show).
std::optional<SeriesColumn> PathColumn(PathQuantity quantity, int path);

/// One row of a series: the setting and what was measured there.
struct SeriesRow
{
    SeriesSetting setting;
    /// The lowest pixel row of the field map that bears field; none on a map without field.
    std::optional<int> magnetBottomRow;
    Measurements measurements;
    /// Left out of the fitted line by choice: still shown in the table and the plot, marked.
    bool leftOut = false;
};

/// The value of a column in a row; none where the table shows an empty cell.
std::optional<double> ColumnValue(const SeriesRow& row, SeriesColumn column);
/// The value of a path quantity of path `path` (1 to 5) in a row.
std::optional<double> PathValue(const SeriesRow& row, PathQuantity quantity, int path);

/// The text of a cell in the table: the value with the column's decimals, empty where it has none.
std::string CellText(const SeriesRow& row, SeriesColumn column, const NumberStyle& style = {});

/// A number followed by its unit, as the series' messages and the fit write it: a narrow no-break
/// space between them, none before a degree sign; the number alone for an empty unit.
std::string QuantityText(double value, int decimals, const std::string& unit, const NumberStyle& style = {});

/// The rows in the order they were taken. The same setting taken twice gives two rows.
class Series
{
public:
    /// The most rows a series keeps: far more than a lesson takes, few enough to plot and store at once.
    static constexpr std::size_t kMostRows = 1000;

    const std::vector<SeriesRow>& rows() const { return rows_; }
    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    /// Rows that can still be added.
    std::size_t room() const { return kMostRows - rows_.size(); }

    /// Appends a row; false, and nothing added, when the series is full.
    bool add(SeriesRow row);
    /// Deletes the row at `index`; false when there is none.
    bool remove(std::size_t index);
    /// Leaves the row at `index` out of the fit, or takes it in again; false when there is none.
    bool setLeftOut(std::size_t index, bool leftOut);
    void clear() { rows_.clear(); }

private:
    std::vector<SeriesRow> rows_;
};

/// Measures settings unseen: traces the five paths over one field map and measures them, reusing
/// its buffers from row to row. Keeps a reference to the mask.
class SeriesMeter
{
public:
    /// `magnetBottomRow` is LowestFieldRow of the map the mask was made from. `maxStepsPerRay` as
    /// for TraceRays: a picture of one's own may hold a path in its field for ever.
    SeriesMeter(const FieldMask& fieldMask, std::optional<int> magnetBottomRow, long maxStepsPerRay = kNoStepLimit);

    SeriesRow measure(const SeriesSetting& setting);

private:
    const FieldMask& mask_;
    std::optional<int> magnetBottomRow_;
    long maxStepsPerRay_;
    RayRecorder recorder_;
    TraceQuantities quantities_;
    TracedPaths paths_;
};

} // namespace sim
