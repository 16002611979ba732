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

} // namespace sim
