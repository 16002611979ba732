/*
 * Derives the readings of a run from three sources. The slider positions give start values, field
 * and nominal radius, the unrounded paths give the fitted circles and the focus, and the drawn
 * rays give the screen crossings. Measure gathers them all; the small functions before it also
 * serve other callers, so a value shown in two places comes from one formula. The lowest field row
 * is passed in to Measure, so the picture need not be scanned for each run. Nothing is kept
 * between calls.
 */
#include "Measurements.h"

#include "Extended.h"
#include "StartVelocity.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

constexpr double kPi = 3.14159265358979323846;
/// r = 100 · |v| / |k| pixels = 300 000 / field position mm for the middle ray.
constexpr double kRadiusTimesFieldPosition = 300000.0;
/// An electron's charge in units of e: p in MeV/c gives Bρ = p · 10⁶ / c in T·m.
constexpr double kMeV = 1.0e6;

/// The start velocity of ray i (1 to 5), exactly as the tracer starts it.
Velocity StartVelocityOf(const SliderPositions& positions, int i)
{
    // Slider positions count thousandths: a spread position of 30 is 0.03 here.
    return StartVelocity<Extended>(positions.spread / 1000.0, positions.divergence / 1000.0, i);
}

double Degrees(double radians)
{
    return radians * 180.0 / kPi;
}

double Interpolate(const RecordedRay::Point& from, const RecordedRay::Point& to, int row)
{
    // A level segment would divide by zero below.
    if (from.y == to.y)
        return from.x;
    // From (10, 4) to (13, 6), row 5 gives 10 + 1 · 3 / 2 = 11.5.
    return double(from.x) + double(row - from.y) * double(to.x - from.x) / double(to.y - from.y);
}

/// The first crossing of each row from firstRow to lastRow, in one pass along the ray: a row is
/// filled by the first segment that touches it.
std::vector<std::optional<double>> RowCrossings(const RecordedRay& ray, int firstRow, int lastRow)
{
    // Slot 0 belongs to firstRow. A reversed range gives no slots instead of a negative count
    // turned into a huge size.
    std::vector<std::optional<double>> crossings(std::size_t(std::max(lastRow - firstRow + 1, 0)));
    if (ray.points.empty() || crossings.empty())
        return crossings;
    // A single point makes no segment, so the loop below would miss it.
    if (ray.points.size() == 1) {
        const auto& only = ray.points.front();
        if (only.y >= firstRow && only.y <= lastRow)
            crossings[std::size_t(only.y - firstRow)] = double(only.x);
        return crossings;
    }
    for (std::size_t n = 1; n < ray.points.size(); ++n) {
        const auto& from = ray.points[n - 1];
        const auto& to = ray.points[n];
        // The segment's rows cut to the range: rows 3 to 8 against 10 to 12 give top 10 and bottom
        // 8, and the inner loop does not run.
        const int top = std::max(std::min(from.y, to.y), firstRow);
        const int bottom = std::min(std::max(from.y, to.y), lastRow);
        for (int row = top; row <= bottom; ++row) {
            auto& crossing = crossings[std::size_t(row - firstRow)];
            // A ray that curls back touches a row again; the earlier crossing must stay.
            if (!crossing)
                crossing = Interpolate(from, to, row);
        }
    }
    return crossings;
}

} // namespace

double DispersionPercent(double speedSpread)
{
    return 100.0 * speedSpread / kMiddleModelSpeed;
}

double HalfOpeningDeg(const SliderPositions& positions)
{
    // Ray 1 starts heading most steeply down, ray 5 most steeply up.
    const Velocity first = StartVelocityOf(positions, 1);
    const Velocity last = StartVelocityOf(positions, kRayCount);
    return (Degrees(std::atan2(last.vy, last.vx)) - Degrees(std::atan2(first.vy, first.vx))) / 2.0;
}

double FieldMilliTesla(int fieldPosition)
{
    // B = Bρ / r with r = 300 000 / field position mm.
    const double rigidityTm = MiddleMomentumMeV() * kMeV / kSpeedOfLight;
    // Dividing T·m by mm gives thousands of tesla, and mT takes another 1000, hence 10⁶. Position
    // 2000 means r = 150 mm and, with Bρ near 0.0217 T·m, about 144 mT. Position 0 gives 0 without
    // a division by zero.
    return rigidityTm * fieldPosition / kRadiusTimesFieldPosition * 1.0e6;
}

std::optional<double> MiddleRadiusMm(int fieldPosition)
{
    if (fieldPosition <= 0)
        return std::nullopt;
    return kRadiusTimesFieldPosition / fieldPosition;
}

std::optional<int> LowestFieldRow(const FieldMap& fieldMap)
{
    // Rows count downward, so the scan starts at the bottom and its first hit is the answer.
    for (int y = kAreaHeight - 1; y >= 0; --y)
        for (int x = 0; x < kAreaWidth; ++x)
            if (!IsFieldFree(fieldMap.Pixels(x, y)))
                return y;
    return std::nullopt;
}

std::optional<double> RowCrossing(const RecordedRay& ray, int row)
{
    // A range of one row has exactly one slot, even for an empty ray, so front() is valid.
    return RowCrossings(ray, row, row).front();
}

Measurements Measure(const std::vector<RecordedRay>& rays, const TracedPaths& paths,
                     const SliderPositions& positions, std::optional<int> lowestFieldRow, int screenRow)
{
    Measurements m;
    m.fieldMilliTesla = FieldMilliTesla(positions.field);
    m.radiusMm = MiddleRadiusMm(positions.field);
    m.p0MeV = MiddleMomentumMeV();
    m.screenRow = screenRow;

    for (int i = 1; i <= kRayCount; ++i) {
        const Velocity v = StartVelocityOf(positions, i);
        RayMeasurement& ray = m.rays[std::size_t(i - 1)];
        // The model speed stands for momentum, not for real speed: |v| = 3.03 is 101 %. Energy and
        // beta then follow from the momentum.
        ray.momentumPercent = MomentumPercent(std::sqrt(v.vx * v.vx + v.vy * v.vy));
        const double momentum = MomentumMeV(ray.momentumPercent);
        ray.kineticEnergyMeV = KineticEnergyMeV(momentum);
        ray.beta = Beta(momentum);
        ray.angleDeg = Degrees(std::atan2(v.vy, v.vx));
        ray.circle = FitArc(paths[std::size_t(i - 1)]);
    }
    if (const auto& middle = m.rays[kRayCount / 2].circle)
        m.measuredRadiusMm = middle->radius;
    m.halfOpeningDeg = HalfOpeningDeg(positions);

    std::array<std::optional<double>, kRayCount> hits{};
    // Rays that are not there keep an empty hit, which also leaves the width unset.
    for (std::size_t r = 0; r < hits.size() && r < rays.size(); ++r)
        hits[r] = RowCrossing(rays[r], screenRow);
    const std::optional<double> middle = hits[kRayCount / 2];
    for (std::size_t r = 0; r < hits.size(); ++r)
        if (hits[r] && middle)
            m.rays[r].screenMm = *hits[r] - *middle;
    // An empty optional orders below every number, so a missing hit would become the minimum; this
    // check must come before the dereferences.
    if (std::all_of(hits.begin(), hits.end(), [](const auto& hit) { return hit.has_value(); })) {
        const auto [left, right] = std::minmax_element(hits.begin(), hits.end());
        m.widthMm = **right - **left;
    }

    const FocusFinding finding = FindFocus(paths, lowestFieldRow);
    m.focus = finding.focus;
    m.noFocus = finding.noFocus;
    return m;
}

} // namespace sim
