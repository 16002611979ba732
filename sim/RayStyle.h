#pragma once

#include "Colour.h"
#include "DrawingTarget.h"
#include "RayRecorder.h"
#include "RayTracer.h"
#include "TracedPath.h"

#include <array>
#include <vector>

namespace sim {

/// How both front ends tell the rays apart when asked to: the colours of the rays from the slowest
/// electron to the fastest, and the places of the time marks.
///
/// The colours are five of Paul Tol's "muted" scheme (indigo, green, purple, rose, wine), made to be
/// told apart with the common forms of colour blindness. Contrast against white 12.2, 5.7, 5.3, 3.7
/// and 8.7; against the magnet's grey RGB(184, 184, 184) 6.1, 2.9, 2.6, 1.8 and 4.4.
constexpr std::array<TColor, kRayCount> kMomentumColours = {
    RGB(0x33, 0x22, 0x88), RGB(0x11, 0x77, 0x33), RGB(0xAA, 0x44, 0x99), RGB(0xCC, 0x66, 0x77),
    RGB(0x88, 0x22, 0x55)};

/// The steps between two time marks: the electrons move for equal times between them.
constexpr int kStepsPerTimeMark = 50;

/// The colour of ray 0 (the slowest) to kRayCount − 1 (the fastest): its own when the rays are
/// told apart by momentum, else the tracer's pen.
TColor RayColour(int ray, bool byMomentum, TColor tracerPen = clBlue);

/// The centres of the time marks of a recorded ray: one after every kStepsPerTimeMark steps,
/// where the ray is inside the area. Like every AreaPoint the centre of pixel (x, y) is (x, y): a
/// front end that paints pixel (x, y) over [x, x + 1) paints these half a pixel further on.
std::vector<AreaPoint> TimeMarkPoints(const RecordedRay& ray);

/// A ray as a line for an enlarged picture: through the centres of the pixels it passes, which is
/// where the magnified picture shows them, without the points that repeat the one before.
std::vector<AreaPoint> RayLine(const RecordedRay& ray);

/// Passes the tracer's drawing on to another target with the pen of each ray: the tracer's own, or
/// when the rays are told apart by momentum each ray's colour in the tracer's width.
class RayPens final : public DrawingTarget
{
public:
    explicit RayPens(DrawingTarget& target) : target_(target) {}

    bool byMomentum() const { return byMomentum_; }
    void setByMomentum(bool on) { byMomentum_ = on; }
    /// The pen the tracer set last, which a redraw of recorded rays sets again.
    int penWidth() const { return width_; }
    TColor penColour() const { return colour_; }

    void Refresh() override;
    void SetPen(int width, TColor colour) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void LinesTo(const PixelPoint* points, std::size_t count) override;

private:
    DrawingTarget& target_;
    bool byMomentum_ = false;
    int width_ = 1;
    TColor colour_ = clBlue;
    int ray_ = -1; // the ray being drawn, from 0
};

} // namespace sim
