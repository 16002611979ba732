#include "RayRecorder.h"

namespace sim {

void RayRecorder::Refresh()
{
    rays_.clear();
    if (forward_)
        forward_->Refresh();
}

void RayRecorder::SetPen(int width, TColor colour)
{
    if (forward_)
        forward_->SetPen(width, colour);
}

void RayRecorder::MoveTo(int x, int y)
{
    rays_.push_back({{{x, y}}});
    if (forward_)
        forward_->MoveTo(x, y);
}

void RayRecorder::LineTo(int x, int y)
{
    if (rays_.empty())
        rays_.push_back({});
    rays_.back().points.push_back({x, y});
    if (forward_)
        forward_->LineTo(x, y);
}

void ReplayRays(const std::vector<RecordedRay>& rays, int penWidth, TColor penColour, DrawingTarget& target)
{
    target.Refresh();
    target.SetPen(penWidth, penColour);
    for (const RecordedRay& ray : rays) {
        if (ray.points.empty())
            continue;
        target.MoveTo(ray.points.front().x, ray.points.front().y);
        for (std::size_t i = 1; i < ray.points.size(); ++i)
            target.LineTo(ray.points[i].x, ray.points[i].y);
    }
}

} // namespace sim
