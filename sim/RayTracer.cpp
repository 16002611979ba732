#include "RayTracer.h"

namespace sim {

namespace {

// The x87 80-bit format on x86-64. Each expression is evaluated in it and rounded to a double
// only where a quantity is stored, so results agree to the pixel with an extended-precision run.
using Extended = long double;

constexpr double kTimeStep = 0.002;
constexpr int kPixelsPerUnit = 100;
constexpr int kOriginX = 100;
constexpr int kOriginY = 92;
// The first field test of each ray looks at (92, 96) instead of the origin's pixel. Both are
// field-free, so the first step always runs without field.
constexpr int kFirstTestX = 92;
constexpr int kFirstTestY = 96;

// Nearest integer, an exact half to the even neighbour, as the floating-point unit rounds by default.
// Adding 1.5 · 2^63 leaves no fraction bits in the 64-bit significand, so the sum is rounded to an
// integer right there; subtracting it again is exact. This stays inline, where llrint would be a
// library call on every step. The whole number then goes through a double, whose conversion to int
// needs no switch of the x87 rounding mode. Valid for |value| < 2^52, far beyond any pixel position.
int roundHalfEven(Extended value)
{
    constexpr Extended kShift = 0x1.8p63L;
    const volatile Extended shifted = value + kShift; // keep the sum from being folded away
    return int(double(shifted - kShift));
}

} // namespace

void TraceRays(const SliderPositions& positions, DrawingTarget& target, const FieldMap& fieldMap,
               TraceQuantities& q, long maxStepsPerRay)
{
    q.dt = kTimeStep;
    target.Refresh();
    target.SetPen(1, clBlue);

    for (q.i = 1; q.i <= kRayCount; ++q.i) {
        target.MoveTo(kRayStartX, kRayStartY);
        q.x = 0;
        q.y = 0;
        q.px = roundHalfEven(Extended(kPixelsPerUnit) * q.x) + kFirstTestX;
        q.py = kFirstTestY - roundHalfEven(Extended(kPixelsPerUnit) * q.y);

        q.s = Extended(positions.spread) / 1000;
        q.d = Extended(positions.divergence) / 1000;
        // Ray i starts with velocity (3 + (i − 3)·s, (i − 3)·d), evaluated in this order.
        q.vy = (Extended(0) - Extended(3) * q.d) + Extended(q.i) * q.d;
        q.vx = (Extended(3) - Extended(3) * q.s) + Extended(q.i) * q.s;
        q.ax = 0;
        q.ay = 0;
        q.k = Extended(-positions.field) / 1000;

        long steps = 0;
        do {
            // The field acts according to the pixel reached at the end of the previous step.
            if (IsFieldFree(fieldMap.Pixels(q.px, q.py))) {
                q.ax = 0;
                q.ay = 0;
            } else {
                q.ax = -Extended(q.vy) * q.k;
                q.ay = Extended(q.vx) * q.k;
            }
            q.vx = Extended(q.ax) * q.dt + q.vx;
            q.vy = Extended(q.ay) * q.dt + q.vy;
            q.x = Extended(q.vx) * q.dt + q.x;
            q.y = Extended(q.vy) * q.dt + q.y;
            q.px = roundHalfEven(Extended(kPixelsPerUnit) * q.x) + kOriginX;
            q.py = kOriginY - roundHalfEven(Extended(kPixelsPerUnit) * q.y);
            target.LineTo(q.px, q.py);
            ++steps;
        } while (RayGoesOn(q.px, q.py) && (maxStepsPerRay <= 0 || steps < maxStepsPerRay));
    }
}

} // namespace sim
