#pragma once

#include "DrawingTarget.h"
#include "FieldMap.h"
#include "RasterTarget.h"

#include <cstdint>
#include <vector>

namespace sim {

/// The simulation area as RGBA pixels, in the byte order a canvas takes them: a background (the
/// field map, and whatever a front end lays on it under the rays, such as the readout) with the rays
/// over it. It is the tracer's drawing target: the rays are rasterised by RasterTarget, exactly as
/// bahnwender-trace --png draws them, into a layer of their own.
///
/// Only the pixels of the rays erased and drawn are composed again, and the rectangle they span is
/// kept for the front end to copy to the screen.
class AreaPixels final : public DrawingTarget
{
public:
    /// A rectangle of the area, in pixels; empty when w or h is 0.
    struct Rect
    {
        int x = 0, y = 0, w = 0, h = 0;
    };

    explicit AreaPixels(const FieldMap& fieldMap);
    AreaPixels(const AreaPixels&) = delete;
    AreaPixels& operator=(const AreaPixels&) = delete;

    /// The pixels shown, row by row, 720 per row.
    const std::uint32_t* pixels() const { return picture_.data(); }
    /// The background alone; after a change of it, compose() shows the change.
    std::uint32_t* background() { return background_.data(); }
    /// Shows the background again in this rectangle, with the rays over it.
    void compose(Rect area);
    /// What changed since the last call, and forgets it.
    Rect takeChanged();

    void Refresh() override;
    void SetPen(int width, TColor colour) override { raster_.SetPen(width, colour); }
    void MoveTo(int x, int y) override { raster_.MoveTo(x, y); }
    void LineTo(int x, int y) override;
    void LinesTo(const PixelPoint* points, std::size_t count) override;

private:
    /// Composes the pixels the raster set from this index of its list on.
    void showDrawnFrom(std::size_t first);
    void showPixel(int index);
    std::uint32_t shownAt(std::size_t index) const;

    std::vector<std::uint32_t> background_;
    std::vector<std::uint32_t> rayLayer_; // 0 where no ray is, an opaque ARGB pixel where one is
    std::vector<std::uint32_t> picture_;
    RasterTarget raster_;
    Rect changed_;
};

} // namespace sim
