/*
 * Keeps a ready-to-show RGBA picture of the area in step with the rays drawn on it. Drawing calls
 * go to raster_, which writes into rayLayer_; the pixels it lists as drawn are then recomposed
 * into picture_, ray over background. Each recomposed pixel also widens changed_, the bounding box
 * that takeChanged hands out and empties, so a caller can update just that part.
 */
#include "AreaPixels.h"

#include <algorithm>

namespace sim {

namespace {

// A canvas takes R, G, B, A bytes, which read as a little-endian 32-bit number are 0xAABBGGRR:
// the layout of a colour value with an opaque alpha on top.
std::uint32_t rgbaOf(TColor colour) { return 0xFF000000u | colour; }

// Swaps red and blue and keeps alpha and green: 0xFF112233 becomes 0xFF332211.
std::uint32_t rgbaOfArgb(std::uint32_t argb)
{
    return (argb & 0xFF00FF00u) | ((argb & 0xFFu) << 16) | ((argb >> 16) & 0xFFu);
}

// The smallest box around both. An empty one is skipped, or its corner would stretch the result:
// {2, 3, 1, 1} and {5, 4, 1, 1} give {2, 3, 4, 2}.
AreaPixels::Rect unite(AreaPixels::Rect a, AreaPixels::Rect b)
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

AreaPixels::Rect clipped(AreaPixels::Rect r)
{
    const int left = std::max(r.x, 0);
    const int top = std::max(r.y, 0);
    const int right = std::min(r.x + r.w, kAreaWidth);
    const int bottom = std::min(r.y + r.h, kAreaHeight);
    if (right <= left || bottom <= top)
        return {};
    return {left, top, right - left, bottom - top};
}

} // namespace

AreaPixels::AreaPixels(const FieldMap& fieldMap)
    : background_(std::size_t(kAreaWidth) * kAreaHeight)
    , rayLayer_(background_.size(), 0u)
    , picture_(background_.size())
    , raster_(rayLayer_.data(), kAreaWidth, kAreaHeight, kAreaWidth, 0u)
{
    for (int y = 0; y < kAreaHeight; ++y)
        for (int x = 0; x < kAreaWidth; ++x)
            background_[std::size_t(y) * kAreaWidth + x] = rgbaOf(fieldMap.Pixels(x, y));
    compose({0, 0, kAreaWidth, kAreaHeight});
}

std::uint32_t AreaPixels::shownAt(std::size_t index) const
{
    // Zero means no ray here; any other value replaces the background without blending.
    const std::uint32_t ray = rayLayer_[index];
    return ray ? rgbaOfArgb(ray) : background_[index];
}

void AreaPixels::showPixel(int index)
{
    picture_[std::size_t(index)] = shownAt(std::size_t(index));
    changed_ = unite(changed_, {index % kAreaWidth, index / kAreaWidth, 1, 1});
}

void AreaPixels::showDrawnFrom(std::size_t first)
{
    const std::vector<int>& drawn = raster_.drawnPixels();
    for (std::size_t n = first; n < drawn.size(); ++n)
        showPixel(drawn[n]);
}

// Only the pixels of the old rays change back: far fewer than the rectangle they span.
void AreaPixels::Refresh()
{
    // A copy, since the indices are needed after the raster's Refresh: showPixel must find the ray
    // layer already cleared.
    const std::vector<int> erased = raster_.drawnPixels();
    raster_.Refresh();
    for (const int index : erased)
        showPixel(index);
}

void AreaPixels::LineTo(int x, int y)
{
    // The list's length before drawing marks where this line's new pixels begin.
    const std::size_t first = raster_.drawnPixels().size();
    raster_.LineTo(x, y);
    showDrawnFrom(first);
}

void AreaPixels::LinesTo(const PixelPoint* points, std::size_t count)
{
    const std::size_t first = raster_.drawnPixels().size();
    raster_.LinesTo(points, count);
    showDrawnFrom(first);
}

void AreaPixels::compose(Rect area)
{
    // Clipping keeps the row and column indices inside the buffers.
    area = clipped(area);
    for (int y = area.y; y < area.y + area.h; ++y) {
        const std::size_t row = std::size_t(y) * kAreaWidth;
        for (int x = area.x; x < area.x + area.w; ++x)
            picture_[row + x] = shownAt(row + x);
    }
    changed_ = unite(changed_, area);
}

AreaPixels::Rect AreaPixels::takeChanged()
{
    const Rect changed = changed_;
    changed_ = {};
    return changed;
}

} // namespace sim
