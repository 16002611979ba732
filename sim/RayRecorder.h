#pragma once

#include "DrawingTarget.h"

#include <vector>

namespace sim {

/// One ray as the tracer drew it: the MoveTo point, then every LineTo point in order.
struct RecordedRay
{
    using Point = PixelPoint;
    std::vector<Point> points;

    /// The number of integration steps, one per LineTo.
    long steps() const { return points.empty() ? 0 : long(points.size()) - 1; }
};

/// A drawing target that keeps the points of every ray, and passes every call on to another
/// target when one is given.
class RayRecorder final : public DrawingTarget
{
public:
    explicit RayRecorder(DrawingTarget* forwardTo = nullptr) : forward_(forwardTo) {}

    const std::vector<RecordedRay>& rays() const { return rays_; }

    void Refresh() override;
    void SetPen(int width, TColor colour) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void LinesTo(const PixelPoint* points, std::size_t count) override;

private:
    DrawingTarget* forward_; // not owned
    std::vector<RecordedRay> rays_;
    // The point buffers of earlier runs, emptied but with their room kept, so that a run does not
    // grow each ray's buffer from nothing again.
    std::vector<std::vector<RecordedRay::Point>> spare_;
};

/// Draws recorded rays again, with the calls a run makes: Refresh, SetPen, then per ray one MoveTo
/// and its LineTos. Used to redraw the latest run with another pen.
void ReplayRays(const std::vector<RecordedRay>& rays, int penWidth, TColor penColour, DrawingTarget& target);

} // namespace sim
