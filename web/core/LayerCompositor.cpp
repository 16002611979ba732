#include "LayerCompositor.h"

#include <algorithm>

namespace {

// A canvas takes R, G, B, A bytes, which read as a little-endian 32-bit number are 0xAABBGGRR:
// the layout of a colour value with an opaque alpha on top.
std::uint32_t rgbaOf(sim::TColor colour) { return 0xFF000000u | colour; }

std::uint32_t rgbaOfArgb(std::uint32_t argb)
{
    return (argb & 0xFF00FF00u) | ((argb & 0xFFu) << 16) | ((argb >> 16) & 0xFFu);
}

LayerCompositor::Rect unite(LayerCompositor::Rect a, LayerCompositor::Rect b)
{
    if (a.w <= 0 || a.h <= 0)
        return b;
    if (b.w <= 0 || b.h <= 0)
        return a;
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.w, b.x + b.w);
    const int bottom = std::max(a.y + a.h, b.y + b.h);
    return {left, top, right - left, bottom - top};
}

LayerCompositor::Rect clipped(LayerCompositor::Rect r)
{
    const int left = std::max(r.x, 0);
    const int top = std::max(r.y, 0);
    const int right = std::min(r.x + r.w, sim::kAreaWidth);
    const int bottom = std::min(r.y + r.h, sim::kAreaHeight);
    if (right <= left || bottom <= top)
        return {};
    return {left, top, right - left, bottom - top};
}

// Every pixel a line-to sets lies within the box of its end points, so the box of all points
// holds every ray pixel.
LayerCompositor::Rect boundsOf(const std::vector<sim::RecordedRay>& rays)
{
    bool any = false;
    int left = 0, top = 0, right = 0, bottom = 0;
    for (const sim::RecordedRay& ray : rays) {
        for (const sim::RecordedRay::Point& p : ray.points) {
            if (!any) {
                left = right = p.x;
                top = bottom = p.y;
                any = true;
            }
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
    }
    return any ? clipped({left, top, right - left + 1, bottom - top + 1}) : LayerCompositor::Rect{};
}

} // namespace

LayerCompositor::LayerCompositor(const sim::FieldMap& fieldMap)
    : fieldMap_(fieldMap)
    , fieldMask_(fieldMap)
    , background_(std::size_t(sim::kAreaWidth) * sim::kAreaHeight)
    , rayLayer_(background_.size(), 0u)
    , picture_(background_.size())
    , raster_(rayLayer_.data(), sim::kAreaWidth, sim::kAreaHeight, sim::kAreaWidth, 0u)
    , pens_(raster_)
    , recorder_(&pens_)
{
    for (int y = 0; y < sim::kAreaHeight; ++y)
        for (int x = 0; x < sim::kAreaWidth; ++x)
            background_[std::size_t(y) * sim::kAreaWidth + x] = rgbaOf(fieldMap_.Pixels(x, y));
    compose({0, 0, sim::kAreaWidth, sim::kAreaHeight});
}

template <typename Draw>
void LayerCompositor::replaceRays(Draw draw)
{
    // Only the pixels of the old and the new rays change: the old ones show the background again
    // unless a new ray covers them. Far fewer than the rectangle the rays span.
    erased_ = raster_.drawnPixels();
    draw();
    for (const int index : erased_)
        picture_[std::size_t(index)] = shownAt(std::size_t(index));
    for (const int index : raster_.drawnPixels())
        picture_[std::size_t(index)] = shownAt(std::size_t(index));
    const Rect previous = rayBounds_;
    rayBounds_ = boundsOf(recorder_.rays());
    markChanged(unite(previous, rayBounds_));
}

void LayerCompositor::trace(const sim::SliderPositions& positions)
{
    pens_.setMomentaDiffer(sim::MomentaDiffer(positions));
    replaceRays([&] { sim::TraceRays(positions, recorder_, fieldMask_, quantities_, sim::kPictureStepLimit, &paths_); });
    tracedPositions_ = positions;
}

void LayerCompositor::clearRays()
{
    replaceRays([&] { recorder_.Refresh(); });
    paths_ = {};
    tracedPositions_.reset();
}

void LayerCompositor::setColoursByMomentum(bool on)
{
    if (on == pens_.byMomentum())
        return;
    pens_.setByMomentum(on);
    // Past the recorder, which keeps the rays as they are.
    replaceRays([&] { sim::ReplayRays(recorder_.rays(), pens_.penWidth(), pens_.penColour(), pens_); });
}

std::uint32_t LayerCompositor::shownAt(std::size_t index) const
{
    const std::uint32_t ray = rayLayer_[index];
    return ray ? rgbaOfArgb(ray) : background_[index];
}

void LayerCompositor::compose(Rect area)
{
    area = clipped(area);
    for (int y = area.y; y < area.y + area.h; ++y) {
        const std::size_t row = std::size_t(y) * sim::kAreaWidth;
        for (int x = area.x; x < area.x + area.w; ++x)
            picture_[row + x] = shownAt(row + x);
    }
    markChanged(area);
}

LayerCompositor::Rect LayerCompositor::takeChanged()
{
    const Rect changed = changed_;
    changed_ = {};
    return changed;
}

void LayerCompositor::markChanged(Rect area)
{
    changed_ = unite(changed_, area);
}
