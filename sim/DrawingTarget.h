#pragma once

#include "Colour.h"

#include <cstddef>

namespace sim {

/// A point in pixel coordinates of the field map.
struct PixelPoint
{
    int x;
    int y;
};

/// The surface the tracer draws the rays on, in pixel coordinates of the field map.
///
/// The tracer calls Refresh once per run, then SetPen, then for every ray one MoveTo followed by
/// one LineTo per integration step. Points may lie outside the picture; the target clips.
class DrawingTarget
{
public:
    virtual ~DrawingTarget() = default;

    /// Erases all earlier rays so that the bare field map shows.
    virtual void Refresh() = 0;
    /// Sets the pen for the following lines.
    virtual void SetPen(int width, TColor colour) = 0;
    /// Moves the pen to (x, y) without drawing.
    virtual void MoveTo(int x, int y) = 0;
    /// Draws a straight line from the pen position to (x, y) and leaves the pen there.
    virtual void LineTo(int x, int y) = 0;
    /// LineTo to each of these points in turn. The tracer hands over a whole ray this way; targets
    /// that keep or pass on the points override it to take them at once.
    virtual void LinesTo(const PixelPoint* points, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            LineTo(points[i].x, points[i].y);
    }
};

} // namespace sim
