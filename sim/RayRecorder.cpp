/*
 * Stores each ray as a list of points for a later replay. MoveTo opens a ray and the line calls
 * extend the newest one, so call order decides which ray a point joins. Refresh hands the emptied
 * buffers to a pool that MoveTo draws from first.
 */
#include "RayRecorder.h"

#include <utility>

namespace sim {

void RayRecorder::Refresh()
{
    for (RecordedRay& ray : rays_) {
        ray.points.clear();
        spare_.push_back(std::move(ray.points));
    }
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
    RecordedRay ray;
    if (!spare_.empty()) {
        ray.points = std::move(spare_.back());
        spare_.pop_back();
    }
    ray.points.push_back({x, y});
    rays_.push_back(std::move(ray));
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

void RayRecorder::LinesTo(const PixelPoint* points, std::size_t count)
{
    if (rays_.empty())
        rays_.push_back({});
    rays_.back().points.insert(rays_.back().points.end(), points, points + count);
    if (forward_)
        forward_->LinesTo(points, count);
}

void ReplayRays(const std::vector<RecordedRay>& rays, int penWidth, TColor penColour, DrawingTarget& target)
{
    // The target must not be the recorder that owns these rays, since its Refresh would empty them
    // before the loop.
    target.Refresh();
    target.SetPen(penWidth, penColour);
    for (const RecordedRay& ray : rays) {
        // Without a point there is no start, and size() - 1 would wrap around.
        if (ray.points.empty())
            continue;
        target.MoveTo(ray.points.front().x, ray.points.front().y);
        target.LinesTo(ray.points.data() + 1, ray.points.size() - 1);
    }
}

} // namespace sim
