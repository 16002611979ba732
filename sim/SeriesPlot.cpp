/*
 * Turns the rows of a series into plot points, a fitted line and the texts beside the plot. An
 * axis is a variant, and whether it holds a column or a path quantity decides where its value and
 * its unit come from. PlotPoints pairs the values of two axes, FitSeries hands those points to
 * FitLine and derives a momentum where the axes allow it, and FitTexts puts the result into words.
 * SeriesFit does not record its axes, so FitTexts must be given the same x and y as FitSeries.
 */
#include "SeriesPlot.h"

#include "SharedTexts.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

namespace fitTexts = texts::series::fit;

constexpr int kSlopeSignificantDigits = 4;
constexpr int kUncertaintySignificantDigits = 2;
constexpr int kUncertaintyPlacesBeyondValue = 2;
constexpr int kMostSlopeDecimals = 12;
constexpr int kRSquaredDecimals = 4;
constexpr double kCentimetresPerMetre = 100.0;
constexpr double kEVPerMeV = 1.0e6;
constexpr std::string_view kReciprocal = "1/";
constexpr std::string_view kDivide = "/";
constexpr std::string_view kTimes = "\xC2\xB7"; // · MIDDLE DOT

// The value of an axis for a row, at path `path` where the axis is a path quantity.
std::optional<double> axisValue(const SeriesRow& row, const PlotAxis& axis, int path)
{
    // A column has one value for the whole row, so `path` is ignored here; plotted against a path
    // quantity, the same value is paired with each path.
    if (const auto* column = std::get_if<SeriesColumn>(&axis))
        return ColumnValue(row, *column);
    return PathValue(row, std::get<PathQuantity>(axis), path);
}

bool isPathQuantity(const PlotAxis& axis)
{
    return std::holds_alternative<PathQuantity>(axis);
}

// The order of the axes matters: with 1/B on y the slope would be the reciprocal, and the momentum
// factor in FitSeries would not apply.
bool isRadiusOverInverseField(const PlotAxis& x, const PlotAxis& y)
{
    return x == PlotAxis(SeriesColumn::InverseField)
        && (y == PlotAxis(SeriesColumn::Radius) || y == PlotAxis(SeriesColumn::MeasuredRadius));
}

// Digits after the separator that show `value` with the given number of significant digits.
int decimalsFor(double value, int significantDigits)
{
    // log10 of zero is minus infinity, which must not be converted to int. One digit before the
    // separator is assumed instead: 3 decimals for 4 significant digits.
    if (value == 0 || !std::isfinite(value))
        return significantDigits - 1;
    // The exponent is that of the leading digit: 0.01234 gives −2, so 4 significant digits need 4
    // − 1 + 2 = 5 decimals. It is taken before rounding, so 9.9996 gets 3 decimals and is written
    // with five digits, as 10.000.
    const int exponent = int(std::floor(std::log10(std::fabs(value))));
    const int decimals = significantDigits - 1 - exponent;
    // Large values keep all their integer digits: 123456 would need −2 decimals and gets 0.
    return decimals < 0 ? 0 : decimals > kMostSlopeDecimals ? kMostSlopeDecimals : decimals;
}

// A reciprocal such as "1/T" counts as compound too, so SlopeUnit strips the "1/" before it asks
// about the rest.
bool isCompound(const std::string& unit)
{
    return unit.find(kDivide) != std::string::npos || unit.find(kTimes) != std::string::npos;
}

} // namespace

const std::vector<PlotAxis>& PlotAxes()
{
    static const std::vector<PlotAxis> axes = [] {
        std::vector<PlotAxis> all(SeriesColumns().begin(), SeriesColumns().end());
        // The cast relies on the path quantities being numbered from 0 without gaps up to
        // kPathQuantityCount.
        for (int q = 0; q < kPathQuantityCount; ++q)
            all.emplace_back(PathQuantity(q));
        return all;
    }();
    return axes;
}

const QuantityInfo& AxisInfo(const PlotAxis& axis)
{
    if (const auto* column = std::get_if<SeriesColumn>(&axis))
        return ColumnInfo(*column);
    return PathQuantityInfo(std::get<PathQuantity>(axis));
}

const std::vector<PlotChoice>& PlotChoices()
{
    static const std::vector<PlotChoice> choices = {
        {std::string(texts::series::plots::radiusOverInverseField), SeriesColumn::InverseField,
         SeriesColumn::MeasuredRadius},
        {std::string(texts::series::plots::focusOverField), SeriesColumn::Field, SeriesColumn::FocusDistance},
        {std::string(texts::series::plots::hitOverMomentum), PathQuantity::MomentumRatio, PathQuantity::Hit},
    };
    return choices;
}

std::vector<PlotPoint> PlotPoints(const Series& series, const PlotAxis& x, const PlotAxis& y)
{
    const int paths = isPathQuantity(x) || isPathQuantity(y) ? kRayCount : 1;
    std::vector<PlotPoint> points;
    points.reserve(series.size() * std::size_t(paths));
    for (const SeriesRow& row : series.rows()) {
        for (int path = 1; path <= paths; ++path) {
            const std::optional<double> px = axisValue(row, x, path);
            const std::optional<double> py = axisValue(row, y, path);
            // Tests whether both values are present, not what they are: a value of 0 is plotted.
            if (px && py)
                points.push_back({*px, *py, row.leftOut});
        }
    }
    return points;
}

SeriesFit FitSeries(const Series& series, const PlotAxis& x, const PlotAxis& y, FitShape shape)
{
    SeriesFit result;
    // Points of left-out rows are passed on with their mark, not filtered here, so that the fit
    // can still report how many there were.
    result.fit = FitLine(PlotPoints(series, x, y), shape);
    // r = p/(eB): the slope of r in cm over 1/B in 1/T is p/e in cm·T, and p/e = 1 T·m is
    // c · 1 T·m = 299,79… MeV/c.
    if (result.fit.line && isRadiusOverInverseField(x, y)) {
        // About 2.998 MeV/c per cm·T: a slope of 10 cm·T gives about 29.98 MeV/c. It holds only
        // while the radius columns are in cm and the inverse field in 1/T.
        constexpr double kMeVPerCentimetreTesla = kSpeedOfLight / kCentimetresPerMetre / kEVPerMeV;
        result.momentumMeV = result.fit.line->slope * kMeVPerCentimetreTesla;
        if (const auto& u = result.fit.line->slopeUncertainty)
            result.momentumUncertaintyMeV = *u * kMeVPerCentimetreTesla;
    }
    return result;
}

std::string SlopeUnit(const std::string& yUnit, const std::string& xUnit)
{
    if (xUnit.empty())
        return yUnit;
    // Dividing by 1/T multiplies by T.
    if (xUnit.compare(0, kReciprocal.size(), kReciprocal) == 0 && !isCompound(xUnit.substr(kReciprocal.size()))) {
        // "cm" over "1/T" becomes "cm·T". A compound remainder, as in "1/(m·s)", takes the general
        // way below and is bracketed whole.
        const std::string inverse = xUnit.substr(kReciprocal.size());
        return yUnit.empty() ? inverse : yUnit + std::string(kTimes) + inverse;
    }
    const std::string divisor = isCompound(xUnit) ? "(" + xUnit + ")" : xUnit;
    // Only a quotient needs brackets as dividend: "cm·T" over "mm" reads "cm·T/mm" unambiguously,
    // whereas a divisor is bracketed for a product too.
    const std::string dividend = yUnit.empty()                                 ? std::string("1")
                                 : yUnit.find(kDivide) != std::string::npos ? "(" + yUnit + ")"
                                                                            : yUnit;
    return dividend + std::string(kDivide) + divisor;
}

std::vector<std::string> FitTexts(const SeriesFit& fit, const PlotAxis& x, const PlotAxis& y, const NumberStyle& style)
{
    if (!fit.fit.line) {
        // Every problem other than too few points is worded as all x being equal, so a further
        // FitProblem would need its own text here.
        const bool tooFew = fit.fit.problem == FitProblem::TooFewPoints;
        return {std::string(tooFew ? fitTexts::tooFewPoints : fitTexts::allXEqual)};
    }
    const LineFit& line = *fit.fit.line;
    const QuantityInfo& xInfo = AxisInfo(x);
    const QuantityInfo& yInfo = AxisInfo(y);

    // Two significant digits, but no finer than two places beyond the value it belongs to: points
    // exactly on the line leave only the rounding of their sums.
    const auto uncertainty = [&](double value, int valueDecimals, const std::string& unit) {
        const int finest = valueDecimals + kUncertaintyPlacesBeyondValue;
        // With a slope shown to 2 decimals, `finest` is 4: an uncertainty of 0.0567 gets 3
        // decimals (0.057), one of 1e-15 is cut to 4 (0.0000). Zero takes `finest` directly, since
        // decimalsFor would give it just 1.
        const int decimals = value > 0 ? std::min(decimalsFor(value, kUncertaintySignificantDigits), finest) : finest;
        return QuantityText(value, decimals, unit, style);
    };
    const std::string slopeUnit = SlopeUnit(yInfo.unit, xInfo.unit);
    const int slopeDecimals = decimalsFor(line.slope, kSlopeSignificantDigits);

    std::vector<std::string> lines;
    lines.push_back(FillTemplate(fitTexts::slope, {QuantityText(line.slope, slopeDecimals, slopeUnit, style)}));
    if (line.slopeUncertainty)
        lines.push_back(FillTemplate(fitTexts::slopeUncertainty,
                                     {uncertainty(*line.slopeUncertainty, slopeDecimals, slopeUnit)}));
    lines.push_back(line.throughOrigin
                        ? std::string(fitTexts::throughOrigin)
                        : FillTemplate(fitTexts::intercept, {QuantityText(line.intercept, yInfo.decimals, yInfo.unit, style)}));
    lines.push_back(line.rSquared ? FillTemplate(fitTexts::rSquared, {FormatNumber(*line.rSquared, kRSquaredDecimals, style)})
                                  : std::string(fitTexts::rSquaredUndefined));
    lines.push_back(FillTemplate(fitTexts::points, {FormatNumber(double(line.points), 0, style)}));
    // FitLine is given points, not rows, so with a path quantity on an axis a single left-out row
    // can count as several.
    if (line.leftOut == 1)
        lines.push_back(std::string(fitTexts::oneLeftOut));
    else if (line.leftOut > 1)
        lines.push_back(FillTemplate(fitTexts::leftOut, {FormatNumber(double(line.leftOut), 0, style)}));
    if (fit.momentumMeV) {
        // The fitted momentum takes the decimals of the p₀ column, so that the two numbers in the
        // line compare digit by digit.
        const QuantityInfo& p0 = ColumnInfo(SeriesColumn::MiddleMomentum);
        lines.push_back(FillTemplate(fitTexts::momentum, {FormatNumber(*fit.momentumMeV, p0.decimals, style),
                                                          FormatNumber(MiddleMomentumMeV(), p0.decimals, style)}));
        if (fit.momentumUncertaintyMeV)
            lines.push_back(FillTemplate(fitTexts::momentumUncertainty,
                                         {uncertainty(*fit.momentumUncertaintyMeV, p0.decimals, p0.unit)}));
    }
    return lines;
}

} // namespace sim
