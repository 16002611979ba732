#pragma once

#include "CircleFit.h"
#include "FieldMap.h"
#include "FocusFinder.h"
#include "Kinematics.h"
#include "RayRecorder.h"
#include "RayTracer.h"

#include <array>
#include <optional>
#include <vector>

namespace sim {

/// The physical reading of the simulation, the same in every edition.
///
/// Scale: one pixel of the area is 1 mm, so one model unit (100 px) is 10 cm. The middle ray
/// carries electrons of kinetic energy 6 MeV (Kinematics.h), and its magnetic rigidity is
/// Bρ = p₀/e. Its radius in the field is r = 300 000 / field position mm (100·|v|/|k| pixels with
/// |v| = 3), so B = Bρ / r grows in proportion to the field position.

/// The screen is one pixel row of the area; rows 1 to 569 can be chosen, 540 at first.
constexpr int kFirstScreenRow = 1;
constexpr int kLastScreenRow = kAreaHeight - 1;
constexpr int kDefaultScreenRow = 540;

/// What is measured of one ray.
struct RayMeasurement
{
    double momentumPercent = 0; ///< its momentum in % of p₀, 100 · |v| / 3 at the start
    double kineticEnergyMeV = 0; ///< its electrons' kinetic energy, relativistically from the momentum
    double beta = 0;             ///< their speed in units of c
    double angleDeg = 0;        ///< its start direction, positive upward on the screen
    /// The circle fitted to its unrounded points in the field (FitArc): the radius measured from the
    /// path, in mm, and its centre in area pixels; none where the field did not bend it.
    std::optional<Circle> circle;
    /// Where it crosses the screen, in mm right of the middle ray's crossing; none when it or the
    /// middle ray misses the screen.
    std::optional<double> screenMm;
};

/// All quantities shown for one run.
struct Measurements
{
    double fieldMilliTesla = 0;
    std::optional<double> radiusMm; ///< of the middle ray in the field, r = p₀/(eB); none without field
    /// The middle ray's radius measured from its path (its fitted circle); none where it has none.
    std::optional<double> measuredRadiusMm;
    double p0MeV = 0;               ///< momentum of the middle ray, in MeV/c
    double halfOpeningDeg = 0;      ///< half the angle between the outermost start directions
    std::array<RayMeasurement, kRayCount> rays{};
    int screenRow = kDefaultScreenRow;
    /// Largest minus smallest crossing of the screen; none unless all five rays reach it.
    std::optional<double> widthMm;
    /// The beam's waist (FocusFinder.h), or else why there is none: exactly one of the two is set.
    std::optional<Focus> focus;
    std::optional<NoFocusReason> noFocus;
};

/// The speed difference of neighbouring rays in % of the middle ray's speed 3, for a speed spread s
/// (spread position / 1000): what the readout and the spread slider's value show.
double DispersionPercent(double speedSpread);

/// Half the angle between the outermost start directions, in degrees: the divergence slider's value.
double HalfOpeningDeg(const SliderPositions& positions);

/// Field strength B in mT for a field position (0 to 9000).
double FieldMilliTesla(int fieldPosition);

/// Radius of the middle ray's circle in the field, in mm; none at field position 0.
std::optional<double> MiddleRadiusMm(int fieldPosition);

/// The lowest pixel row of the picture that bears field anywhere (the magnet's bottom edge), or
/// none when no pixel of the picture bears field.
std::optional<int> LowestFieldRow(const FieldMap& fieldMap);

/// Where a ray first reaches pixel row `row`: the x of the first of its straight segments that
/// touches the row, interpolated along it (its start for a segment that lies in the row).
std::optional<double> RowCrossing(const RecordedRay& ray, int row);

/// The quantities of a run: the rays as the tracer drew them and its unrounded paths (TraceRays with
/// paths), the positions they were traced at, the lowest field-bearing row of the field map (none:
/// no focus can be found), and the screen row.
Measurements Measure(const std::vector<RecordedRay>& rays, const TracedPaths& paths,
                     const SliderPositions& positions, std::optional<int> lowestFieldRow,
                     int screenRow = kDefaultScreenRow);

} // namespace sim
