#include "RayTracer.h"

#include "Extended.h"

namespace sim {

namespace {

constexpr double kTimeStep = 0.002;
constexpr int kOriginX = 100;
constexpr int kOriginY = 92;
// The first field test of each ray looks at (92, 96) instead of the origin's pixel. Both are
// field-free, so the first step always runs without field.
constexpr int kFirstTestX = 92;
constexpr int kFirstTestY = 96;

// E is the extended arithmetic (Extended.h): each expression is evaluated in it and rounded to a
// double only where a quantity is stored, so results agree to the pixel with an extended-precision run.
template <typename E>
void traceRays(const SliderPositions& positions, DrawingTarget& target, const FieldMap& fieldMap,
               TraceQuantities& q, long maxStepsPerRay)
{
    q.dt = kTimeStep;
    target.Refresh();
    target.SetPen(1, clBlue);

    for (q.i = 1; q.i <= kRayCount; ++q.i) {
        target.MoveTo(kRayStartX, kRayStartY);
        q.x = 0;
        q.y = 0;
        q.px = roundHundredfold(q.x) + kFirstTestX;
        q.py = kFirstTestY - roundHundredfold(q.y);

        q.s = E::quotient(positions.spread, 1000).toDouble();
        q.d = E::quotient(positions.divergence, 1000).toDouble();
        // Ray i starts with velocity (3 + (i − 3)·s, (i − 3)·d), evaluated in this order.
        q.vy = ((E(0) - E(3) * E(q.d)) + E(q.i) * E(q.d)).toDouble();
        q.vx = ((E(3) - E(3) * E(q.s)) + E(q.i) * E(q.s)).toDouble();
        q.ax = 0;
        q.ay = 0;
        q.k = E::quotient(-positions.field, 1000).toDouble();

        long steps = 0;
        do {
            // The field acts according to the pixel reached at the end of the previous step.
            if (IsFieldFree(fieldMap.Pixels(q.px, q.py))) {
                q.ax = 0;
                q.ay = 0;
            } else {
                q.ax = (-E(q.vy) * E(q.k)).toDouble();
                q.ay = (E(q.vx) * E(q.k)).toDouble();
            }
            q.vx = (E(q.ax) * E(q.dt) + E(q.vx)).toDouble();
            q.vy = (E(q.ay) * E(q.dt) + E(q.vy)).toDouble();
            q.x = (E(q.vx) * E(q.dt) + E(q.x)).toDouble();
            q.y = (E(q.vy) * E(q.dt) + E(q.y)).toDouble();
            q.px = roundHundredfold(q.x) + kOriginX;
            q.py = kOriginY - roundHundredfold(q.y);
            target.LineTo(q.px, q.py);
            ++steps;
        } while (RayGoesOn(q.px, q.py) && (maxStepsPerRay <= 0 || steps < maxStepsPerRay));
    }
}

} // namespace

void TraceRays(const SliderPositions& positions, DrawingTarget& target, const FieldMap& fieldMap,
               TraceQuantities& quantities, long maxStepsPerRay)
{
    traceRays<Extended>(positions, target, fieldMap, quantities, maxStepsPerRay);
}

bool HasX87Arithmetic()
{
#ifdef BAHNWENDER_HAS_X87_EXTENDED
    return true;
#else
    return false;
#endif
}

void TraceRaysWith(Arithmetic arithmetic, const SliderPositions& positions, DrawingTarget& target,
                   const FieldMap& fieldMap, TraceQuantities& quantities, long maxStepsPerRay)
{
#ifdef BAHNWENDER_HAS_X87_EXTENDED
    if (arithmetic == Arithmetic::X87Extended) {
        traceRays<X87Extended>(positions, target, fieldMap, quantities, maxStepsPerRay);
        return;
    }
#endif
    (void)arithmetic;
    traceRays<SoftwareExtended>(positions, target, fieldMap, quantities, maxStepsPerRay);
}

} // namespace sim
