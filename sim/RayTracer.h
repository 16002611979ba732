#pragma once

#include "DrawingTarget.h"
#include "FieldMap.h"
#include "FieldMask.h"
#include "TracedPath.h"

#include <array>

namespace sim {

/// The three slider positions a run reads.
struct SliderPositions
{
    int field = 0;      ///< strength of the magnetic field B, 0 to 9000
    int spread = 0;     ///< spread of the electron speeds, 0 to 300
    int divergence = 0; ///< opening angle of the beam, 0 to 100
};

constexpr bool operator==(const SliderPositions& a, const SliderPositions& b)
{
    return a.field == b.field && a.spread == b.spread && a.divergence == b.divergence;
}
constexpr bool operator!=(const SliderPositions& a, const SliderPositions& b) { return !(a == b); }

/// The quantities of a run. They keep their last values after the run: the window's readout reads
/// the speed spread s of the latest run.
///
/// Model units: one unit is 100 pixels, the origin is pixel (100, 92), y grows upward.
struct TraceQuantities
{
    double dt = 0; ///< time step
    double s = 0;  ///< speed spread, spread position / 1000
    double d = 0;  ///< divergence, divergence position / 1000
    double k = 0;  ///< field coefficient, -(field position) / 1000
    int i = 0;     ///< ray index, 1 to 5
    double x = 0, y = 0;   ///< position of the electron
    double vx = 0, vy = 0; ///< its velocity
    double ax = 0, ay = 0; ///< its acceleration
    int px = 0, py = 0;    ///< pixel at which the next field test looks
};

/// Number of rays in every run.
constexpr int kRayCount = 5;
/// The unrounded paths of the five rays of a run, ray 1 first.
using TracedPaths = std::array<TracedPath, kRayCount>;
/// The pixel at which every ray begins, just left of the model origin.
constexpr int kRayStartX = 90;
constexpr int kRayStartY = 92;

/// True while a ray whose pixel position is (px, py) goes on: 1 ≤ px ≤ 720 and 1 ≤ py ≤ 570.
/// Column 720 and row 570 still count, so a ray there takes one more step; column and row 0 do not.
constexpr bool RayGoesOn(int px, int py)
{
    return px >= 1 && px <= kAreaWidth && py >= 1 && py <= kAreaHeight;
}

/// No limit on the number of steps of a ray: with the built-in field map every ray leaves the area.
constexpr long kNoStepLimit = 0;
/// The step limit over a picture of one's own, where a ray may stay in the field for ever.
constexpr long kPictureStepLimit = 100000;

/// Integrates and draws the paths of the five electrons for the given slider positions.
///
/// Equation of motion (magnetic Lorentz force, field perpendicular to the screen):
///     a = k · (−vy, vx)   where the field map's pixel under the electron bears the field,
///     a = 0               where it is field-free.
/// Semi-implicit Euler with dt = 0.002: v ← a·dt + v from the old velocity, then x ← v·dt + x with
/// the new one. Every expression is evaluated in extended precision and rounded to a double when
/// stored; pixel positions are rounded half to even. A ray ends with the step whose pixel leaves
/// 1 ≤ px ≤ 720, 1 ≤ py ≤ 570, or after maxStepsPerRay steps when that is above zero.
///
/// The target and the mask are used only during the call; the quantities are left as the run ends.
/// The target sees every call of a ray before the first of the next, but only after all five rays
/// have been computed.
///
/// With `paths`, the run also keeps every ray's unrounded positions and its line after the field
/// there (their buffers are reused); the points drawn and the quantities are the same either way.
void TraceRays(const SliderPositions& positions, DrawingTarget& target, const FieldMask& fieldMask,
               TraceQuantities& quantities, long maxStepsPerRay = kNoStepLimit, TracedPaths* paths = nullptr);

/// The same with a field map that is prepared for this one run: fine for a single run, while
/// callers that run the tracer again and again keep a FieldMask.
void TraceRays(const SliderPositions& positions, DrawingTarget& target, const FieldMap& fieldMap,
               TraceQuantities& quantities, long maxStepsPerRay = kNoStepLimit, TracedPaths* paths = nullptr);

/// The two implementations of the extended arithmetic. They give the same bits; TraceRays uses the
/// x87's own where the machine has it (unless built with BAHNWENDER_PORTABLE_ARITHMETIC), the
/// integer one everywhere else.
enum class Arithmetic
{
    X87Extended,     ///< long double in the x87's 80-bit format
    SoftwareExtended ///< the same roundings done with integers (SoftwareExtended.h)
};

/// Whether this build can compute in the x87's own 80-bit format.
bool HasX87Arithmetic();

/// TraceRays with a chosen arithmetic; without the x87 format it always computes in software.
void TraceRaysWith(Arithmetic arithmetic, const SliderPositions& positions, DrawingTarget& target,
                   const FieldMask& fieldMask, TraceQuantities& quantities, long maxStepsPerRay = kNoStepLimit,
                   TracedPaths* paths = nullptr);

} // namespace sim
