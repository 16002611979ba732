#pragma once

#include "Colour.h"
#include "DrawingTarget.h"
#include "RayRecorder.h"
#include "RayTracer.h"
#include "TracedPath.h"

#include <array>
#include <vector>

namespace sim {

/// How both front ends tell the rays apart when asked to, and draw them in an enlarged picture: the
/// colours of the rays from the smallest momentum to the largest, and the rays as lines. (Where the
/// time marks go is TimeMarks.h.)
///
/// The colours are five of Paul Tol's "muted" scheme (indigo, green, purple, rose, wine), made to be
/// told apart with the common forms of colour blindness. Contrast against white 12.2, 5.7, 5.3, 3.7
/// and 8.7; against the magnet's grey RGB(184, 184, 184) 6.1, 2.9, 2.6, 1.8 and 4.4.
constexpr std::array<TColor, kRayCount> kMomentumColours = {
    RGB(0x33, 0x22, 0x88), RGB(0x11, 0x77, 0x33), RGB(0xAA, 0x44, 0x99), RGB(0xCC, 0x66, 0x77),
    RGB(0x88, 0x22, 0x55)};

/// Whether the five electrons differ in momentum as the colours tell: only with a spread of speeds.
/// Without one their momenta differ by the beam's divergence alone, by at most 0.22 % (a slanted
/// start adds to the speed), and the colours take them as one.
constexpr bool MomentaDiffer(const SliderPositions& positions) { return positions.spread != 0; }

/// The colour of ray 0 (the smallest momentum) to kRayCount − 1 (the largest): when the rays are
/// told apart by momentum its own where the momenta differ, else the middle ray's for all five;
/// when they are not told apart the tracer's pen.
TColor RayColour(int ray, bool byMomentum, TColor tracerPen = clBlue, bool momentaDiffer = true);

/// The least distance, in pixels, between two positions of a ray's line. On the tightest circle in
/// the picture (r = 33 mm) a chord of this and one more of the tracer's half-pixel steps strays less
/// than 0.03 mm from the arc, a tenth of a screen pixel in projector mode; and a quarter of the
/// points are left to draw.
constexpr double kRayLineSpacing = 2.0;

/// A ray as a line for an enlarged picture, through its unrounded positions, so that it is smooth at
/// any magnification: from the pixel where the drawn ray begins (kRayStartX, kRayStartY) to the model
/// origin, through the positions the tracer computed up to the ray's last bend in the field, each at
/// least kRayLineSpacing from the one before, with the first and the last bend always, and straight
/// on from there to its last position. The picture's pixels are these positions rounded.
/// Like every AreaPoint the centre of pixel (x, y) is (x, y): a front end that paints pixel (x, y)
/// over [x, x + 1) draws the line half a pixel further on.
std::vector<AreaPoint> RayLine(const TracedPath& path);

/// Passes the tracer's drawing on to another target with the pen of each ray: the tracer's own, or
/// when the rays are told apart by momentum each ray's colour in the tracer's width.
class RayPens final : public DrawingTarget
{
public:
    explicit RayPens(DrawingTarget& target) : target_(target) {}

    bool byMomentum() const { return byMomentum_; }
    void setByMomentum(bool on) { byMomentum_ = on; }
    /// Whether the rays to come differ in momentum (MomentaDiffer of their positions).
    bool momentaDiffer() const { return momentaDiffer_; }
    void setMomentaDiffer(bool differ) { momentaDiffer_ = differ; }
    /// The colour ray 0 to kRayCount − 1 of the run is drawn in (RayColour with these pens' state).
    TColor rayColour(int ray) const { return RayColour(ray, byMomentum_, colour_, momentaDiffer_); }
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
    bool momentaDiffer_ = true;
    int width_ = 1;
    TColor colour_ = clBlue;
    int ray_ = -1; // the ray being drawn, from 0
};

} // namespace sim
