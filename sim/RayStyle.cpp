#include "RayStyle.h"

namespace sim {

TColor RayColour(int ray, bool byMomentum, TColor tracerPen)
{
    if (!byMomentum || ray < 0 || ray >= kRayCount)
        return tracerPen;
    return kMomentumColours[std::size_t(ray)];
}

std::vector<AreaPoint> TimeMarkPoints(const RecordedRay& ray)
{
    std::vector<AreaPoint> marks;
    for (std::size_t step = kStepsPerTimeMark; step < ray.points.size(); step += kStepsPerTimeMark) {
        const PixelPoint& p = ray.points[step];
        if (p.x >= 0 && p.x < kAreaWidth && p.y >= 0 && p.y < kAreaHeight)
            marks.push_back({double(p.x), double(p.y)});
    }
    return marks;
}

std::vector<AreaPoint> RayLine(const RecordedRay& ray)
{
    std::vector<AreaPoint> line;
    line.reserve(ray.points.size());
    for (std::size_t i = 0; i < ray.points.size(); ++i) {
        const PixelPoint& p = ray.points[i];
        if (i == 0 || p.x != ray.points[i - 1].x || p.y != ray.points[i - 1].y)
            line.push_back({double(p.x), double(p.y)});
    }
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
    ++ray_;
    target_.SetPen(width_, RayColour(ray_, byMomentum_, colour_));
    target_.MoveTo(x, y);
}

void RayPens::LineTo(int x, int y) { target_.LineTo(x, y); }

void RayPens::LinesTo(const PixelPoint* points, std::size_t count) { target_.LinesTo(points, count); }

} // namespace sim
