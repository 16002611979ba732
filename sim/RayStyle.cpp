/*
 * Picks each ray's colour, thins a traced path to a line for drawing, and sets a pen on the target
 * ahead of every ray. RayPens counts rays by their MoveTo calls, so a run must open with Refresh,
 * which resets the count, and SetPen, whose width the pens of the rays take over.
 */
#include "RayStyle.h"

#include <algorithm>

namespace sim {

TColor RayColour(int ray, bool byMomentum, TColor tracerPen, bool momentaDiffer)
{
    if (!byMomentum || ray < 0 || ray >= kRayCount)
        return tracerPen;
    return kMomentumColours[std::size_t(momentaDiffer ? ray : kRayCount / 2)];
}

std::vector<AreaPoint> RayLine(const TracedPath& path)
{
    std::vector<AreaPoint> line;
    if (path.points.empty())
        return line;
    // After its last bend a ray flies straight: its further positions lie on the segment to its last.
    const std::size_t lastBend = std::min(std::size_t(path.exit.step), path.points.size() - 1);
    line.reserve(lastBend / 2 + 4);
    line.push_back({double(kRayStartX), double(kRayStartY)});
    const double spacingSquared = kRayLineSpacing * kRayLineSpacing;
    for (std::size_t n = 0; n <= lastBend; ++n) {
        const AreaPoint& p = path.points[n];
        // Distance is measured from the last point kept, so with half-pixel steps in a straight
        // line about every fourth position stays.
        const double dx = p.x - line.back().x;
        const double dy = p.y - line.back().y;
        if (n == 0 || n == lastBend || dx * dx + dy * dy >= spacingSquared)
            line.push_back(p);
    }
    if (lastBend + 1 < path.points.size())
        line.push_back(path.points.back());
    return line;
}

void RayPens::Refresh()
{
    ray_ = -1;
    target_.Refresh();
}

void RayPens::SetPen(int width, TColor colour)
{
    width_ = width;
    colour_ = colour;
    target_.SetPen(width, colour);
}

void RayPens::MoveTo(int x, int y)
{
    // Counted up before the colour is asked for: from -1, the first MoveTo gives ray 0.
    ++ray_;
    target_.SetPen(width_, rayColour(ray_));
    target_.MoveTo(x, y);
}

void RayPens::LineTo(int x, int y) { target_.LineTo(x, y); }

void RayPens::LinesTo(const PixelPoint* points, std::size_t count) { target_.LinesTo(points, count); }

} // namespace sim
