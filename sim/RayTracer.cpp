#include "RayTracer.h"

#include "Extended.h"
#include "FieldMask.h"
#include "StartVelocity.h"

#include <algorithm>
#include <memory>

namespace sim {

namespace {

constexpr double kTimeStep = 0.002;
constexpr int kOriginX = 100;
constexpr int kOriginY = 92;
// The first field test of each ray looks at (92, 96) instead of the origin's pixel. Both are
// field-free, so the first step always runs without field.
constexpr int kFirstTestX = 92;
constexpr int kFirstTestY = 96;
// Room for the points of a typical ray, so that its buffer rarely grows during a run.
constexpr std::size_t kTypicalPointsPerRay = 2400;

// The points of the five rays, kept until all of them are done and then drawn ray by ray.
// Not vectors: a vector would fill its room with zeros first, on every run.
class RayPoints
{
public:
    RayPoints()
    {
        for (int ray = 0; ray < kRayCount; ++ray)
            grow(ray, kTypicalPointsPerRay);
    }

    void add(int ray, int x, int y)
    {
        if (next_[ray] == end_[ray])
            grow(ray, 2 * std::size_t(end_[ray] - first_[ray].get()));
        // Member by member: a point assembled on the stack and copied as a whole would be read
        // back before its two halves had left the store buffer, which stalls every step.
        next_[ray]->x = x;
        next_[ray]->y = y;
        ++next_[ray];
    }

    // MoveTo to the start, then the points of every step (LineTo each), one ray after the other.
    void drawOn(DrawingTarget& target) const
    {
        for (int ray = 0; ray < kRayCount; ++ray) {
            target.MoveTo(kRayStartX, kRayStartY);
            target.LinesTo(first_[ray].get(), std::size_t(next_[ray] - first_[ray].get()));
        }
    }

private:
    void grow(int ray, std::size_t capacity)
    {
        std::unique_ptr<PixelPoint[]> larger(new PixelPoint[capacity]);
        const std::size_t count = std::size_t(next_[ray] - first_[ray].get());
        std::copy(first_[ray].get(), next_[ray], larger.get());
        first_[ray] = std::move(larger);
        next_[ray] = first_[ray].get() + count;
        end_[ray] = first_[ray].get() + capacity;
    }

    std::unique_ptr<PixelPoint[]> first_[kRayCount];
    PixelPoint* next_[kRayCount] = {};
    PixelPoint* end_[kRayCount] = {};
};

// The electrons that are still inside the area, quantity by quantity. Every step of a ray is one
// chain of dependent operations (field test, acceleration, velocity, position, pixel), which keeps
// the processor waiting when a ray is followed alone. The rays do not depend on one another, so
// each stage of a step runs for all of them back to back, and their chains overlap.
template <typename E>
class Beam
{
public:
    // Ray i (1 to 5) starts at the origin with its start velocity. Its first field test looks at
    // (92, 96).
    Beam(double s, double d)
    {
        for (int n = 0; n < kRayCount; ++n) {
            ray[n] = n;
            x[n] = 0;
            y[n] = 0;
            const Velocity v = StartVelocity<E>(s, d, n + 1);
            vx[n] = v.vx;
            vy[n] = v.vy;
            ax[n] = 0;
            ay[n] = 0;
            px[n] = E::roundHundredfold(x[n]) + kFirstTestX;
            py[n] = kFirstTestY - E::roundHundredfold(y[n]);
        }
    }

    // One integration step of every ray in the beam. Each expression is evaluated in the extended
    // arithmetic E and rounded to a double where a quantity is stored.
    void step(double k, const FieldMask& mask)
    {
        // The field acts according to the pixel reached at the end of the previous step. The
        // velocity first, from the old one. Where no field acts, a = 0 and v ← 0·dt + v leaves v
        // exactly as it was (v is never −0: it starts as +0 or away from zero, and a sum is −0 only
        // when both terms are), so that case skips the arithmetic.
        for (int n = 0; n < count; ++n) {
            if (mask.BearsField(px[n], py[n])) {
                ax[n] = E::product(-vy[n], k);
                ay[n] = E::product(vx[n], k);
                vx[n] = E::productPlus(ax[n], kTimeStep, vx[n]);
                vy[n] = E::productPlus(ay[n], kTimeStep, vy[n]);
            } else {
                ax[n] = 0;
                ay[n] = 0;
            }
        }
        // Then the position, with the new velocity, and the pixel it maps to.
        for (int n = 0; n < count; ++n) {
            x[n] = E::productPlus(vx[n], kTimeStep, x[n]);
            y[n] = E::productPlus(vy[n], kTimeStep, y[n]);
            px[n] = E::roundHundredfold(x[n]) + kOriginX;
            py[n] = kOriginY - E::roundHundredfold(y[n]);
        }
    }

    // Takes the ray in slot n out of the beam; the last slot moves into its place.
    void remove(int n)
    {
        const int last = --count;
        ray[n] = ray[last];
        x[n] = x[last];
        y[n] = y[last];
        vx[n] = vx[last];
        vy[n] = vy[last];
        ax[n] = ax[last];
        ay[n] = ay[last];
        px[n] = px[last];
        py[n] = py[last];
    }

    void copyTo(int n, TraceQuantities& q) const
    {
        q.x = x[n];
        q.y = y[n];
        q.vx = vx[n];
        q.vy = vy[n];
        q.ax = ax[n];
        q.ay = ay[n];
        q.px = px[n];
        q.py = py[n];
    }

    int count = kRayCount;
    int ray[kRayCount]; // which ray, 0 to 4, is in each slot
    double x[kRayCount], y[kRayCount];
    double vx[kRayCount], vy[kRayCount];
    double ax[kRayCount], ay[kRayCount];
    int px[kRayCount], py[kRayCount];
};

// The unrounded paths of a run, for the callers that ask for them. Their own pass after every
// step, so that a run without them does exactly what it did before and no more.
class PathRecording
{
public:
    explicit PathRecording(TracedPaths& paths) : paths_(paths)
    {
        for (TracedPath& path : paths_) {
            path.points.clear();
            path.points.reserve(kTypicalPointsPerRay);
            path.fieldEdges.clear();
            path.leftArea = false;
            path.fieldArc = {};
        }
    }

    // Every ray at the origin with its start velocity, and its exit line that start until the field
    // acts on it.
    template <typename E> void start(const Beam<E>& beam)
    {
        for (int n = 0; n < beam.count; ++n) {
            TracedPath& path = paths_[std::size_t(beam.ray[n])];
            path.points.push_back(areaPoint(beam.x[n], beam.y[n]));
            wasBent_[beam.ray[n]] = false;
            runStart_[beam.ray[n]] = 0;
            path.startVelocity = areaVelocity(beam.vx[n], beam.vy[n]);
            path.exit = {path.points.back(), path.startVelocity, 0};
        }
    }

    // Before a step: on which rays the field of the picture is about to act. A test beyond the edge
    // reads field too, but only on a ray's last step, so it does not end the straight line.
    template <typename E> void beforeStep(const Beam<E>& beam, const FieldMask& mask)
    {
        for (int n = 0; n < beam.count; ++n)
            bent_[n] = mask.BearsField(beam.px[n], beam.py[n]) && beam.px[n] >= 0 && beam.px[n] < kAreaWidth
                && beam.py[n] >= 0 && beam.py[n] < kAreaHeight;
    }

    template <typename E> void afterStep(const Beam<E>& beam, long step)
    {
        for (int n = 0; n < beam.count; ++n) {
            TracedPath& path = paths_[std::size_t(beam.ray[n])];
            path.points.push_back(areaPoint(beam.x[n], beam.y[n]));
            const int ray = beam.ray[n];
            if (bent_[n] != wasBent_[ray]) {
                path.fieldEdges.push_back(step);
                wasBent_[ray] = bent_[n];
            }
            if (!bent_[n]) {
                runStart_[ray] = 0;
                continue;
            }
            path.exit = {path.points.back(), areaVelocity(beam.vx[n], beam.vy[n]), step};
            if (runStart_[ray] == 0)
                runStart_[ray] = step;
            // The longest run wins; of equal ones the first.
            FieldArc& arc = path.fieldArc;
            if (arc.empty() || step - runStart_[ray] > arc.lastStep - arc.firstStep)
                arc = {runStart_[ray], step};
        }
    }

    template <typename E> void end(const Beam<E>& beam, int n)
    {
        paths_[std::size_t(beam.ray[n])].leftArea = !RayGoesOn(beam.px[n], beam.py[n]);
    }

private:
    static AreaPoint areaPoint(double x, double y)
    {
        return {kPixelsPerUnit * x + kOriginX, kOriginY - kPixelsPerUnit * y};
    }
    static AreaPoint areaVelocity(double vx, double vy) { return {kPixelsPerUnit * vx, -kPixelsPerUnit * vy}; }

    static constexpr double kPixelsPerUnit = 100.0;

    TracedPaths& paths_;
    bool bent_[kRayCount] = {};     // by slot in the beam, for the step under way
    bool wasBent_[kRayCount] = {};  // by ray: on its step before
    long runStart_[kRayCount] = {}; // by ray: the first step of its current run in the field, 0 outside
};

// Keeps nothing: the plain run.
struct NoPathRecording
{
    template <typename E> void start(const Beam<E>&) {}
    template <typename E> void beforeStep(const Beam<E>&, const FieldMask&) {}
    template <typename E> void afterStep(const Beam<E>&, long) {}
    template <typename E> void end(const Beam<E>&, int) {}
};

// The target sees the calls as if each ray had been drawn while it was computed: the points are
// replayed ray by ray once all five are done.
template <typename E, typename Paths>
void traceRays(const SliderPositions& positions, DrawingTarget& target, const FieldMask& mask,
               TraceQuantities& q, long maxStepsPerRay, Paths&& paths)
{
    q.dt = kTimeStep;
    q.s = E::quotient(positions.spread, 1000).toDouble();
    q.d = E::quotient(positions.divergence, 1000).toDouble();
    q.k = E::quotient(-positions.field, 1000).toDouble();

    Beam<E> beam(q.s, q.d);
    RayPoints points;
    paths.start(beam);
    for (long steps = 1; beam.count > 0; ++steps) {
        paths.beforeStep(beam, mask);
        beam.step(q.k, mask);
        paths.afterStep(beam, steps);
        for (int n = 0; n < beam.count;) {
            points.add(beam.ray[n], beam.px[n], beam.py[n]);
            if (RayGoesOn(beam.px[n], beam.py[n]) && (maxStepsPerRay <= 0 || steps < maxStepsPerRay)) {
                ++n;
                continue;
            }
            // The quantities are left as the last ray ends.
            if (beam.ray[n] == kRayCount - 1)
                beam.copyTo(n, q);
            paths.end(beam, n);
            beam.remove(n);
        }
    }
    q.i = kRayCount + 1;

    target.Refresh();
    target.SetPen(1, clBlue);
    points.drawOn(target);
}

template <typename E>
void traceRaysKeeping(const SliderPositions& positions, DrawingTarget& target, const FieldMask& mask,
                      TraceQuantities& q, long maxStepsPerRay, TracedPaths* paths)
{
    if (paths)
        traceRays<E>(positions, target, mask, q, maxStepsPerRay, PathRecording(*paths));
    else
        traceRays<E>(positions, target, mask, q, maxStepsPerRay, NoPathRecording());
}

} // namespace

void TraceRays(const SliderPositions& positions, DrawingTarget& target, const FieldMask& fieldMask,
               TraceQuantities& quantities, long maxStepsPerRay, TracedPaths* paths)
{
    traceRaysKeeping<Extended>(positions, target, fieldMask, quantities, maxStepsPerRay, paths);
}

void TraceRays(const SliderPositions& positions, DrawingTarget& target, const FieldMap& fieldMap,
               TraceQuantities& quantities, long maxStepsPerRay, TracedPaths* paths)
{
    traceRaysKeeping<Extended>(positions, target, FieldMask(fieldMap), quantities, maxStepsPerRay, paths);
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
                   const FieldMask& fieldMask, TraceQuantities& quantities, long maxStepsPerRay, TracedPaths* paths)
{
#ifdef BAHNWENDER_HAS_X87_EXTENDED
    if (arithmetic == Arithmetic::X87Extended) {
        traceRaysKeeping<X87Extended>(positions, target, fieldMask, quantities, maxStepsPerRay, paths);
        return;
    }
#endif
    (void)arithmetic;
    traceRaysKeeping<SoftwareExtended>(positions, target, fieldMask, quantities, maxStepsPerRay, paths);
}

} // namespace sim
