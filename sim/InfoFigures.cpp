#include "InfoFigures.h"

#include "SharedData.h"

#include <algorithm>

namespace sim {

namespace {

SliderPositions PositionsOf(const std::array<int, 3>& positions)
{
    return {positions[0], positions[1], positions[2]};
}

/// The leftmost and rightmost ray pixel in each row of the drawing. A ray's pixels are its points
/// but the last: each line is drawn up to its end point, which the next one starts from, and the
/// tracer's steps are shorter than a pixel, so no pixel lies between two points.
class RowExtents
{
public:
    explicit RowExtents(const std::vector<RecordedRay>& rays)
        : area_(InfoDrawingArea())
        , extents_(std::size_t(area_.h))
    {
        for (const RecordedRay& ray : rays) {
            for (std::size_t n = 0; n + 1 < ray.points.size(); ++n) {
                const int x = ray.points[n].x - area_.x;
                const int y = ray.points[n].y - area_.y;
                if (x < 0 || x >= area_.w || y < 0 || y >= area_.h)
                    continue;
                auto& extent = extents_[std::size_t(y)];
                extent = extent ? std::pair{std::min(extent->first, x), std::max(extent->second, x)} : std::pair{x, x};
            }
        }
    }

    const std::optional<std::pair<int, int>>& at(int row) const { return extents_[std::size_t(row)]; }
    int rows() const { return area_.h; }

private:
    AreaRect area_;
    std::vector<std::optional<std::pair<int, int>>> extents_;
};

/// The first row of the drawing below the last one that shows any part of the magnet.
int FirstRowBelowMagnet(const FieldMap& fieldMap)
{
    const AreaRect area = InfoDrawingArea();
    for (int y = area.h - 1; y >= 0; --y)
        for (int x = 0; x < area.w; ++x)
            if (!IsFieldFree(fieldMap.Pixels(area.x + x, area.y + y)))
                return y + 1;
    return 0;
}

} // namespace

AreaRect InfoDrawingArea()
{
    const auto& [x, y, w, h] = look::info::drawingArea;
    return {x, y, w, h};
}

SliderPositions InfoFocusPositions() { return PositionsOf(look::info::focusPositions); }
SliderPositions InfoFanPositions() { return PositionsOf(look::info::fanPositions); }

std::optional<PixelPoint> InfoFocusPoint(const std::vector<RecordedRay>& rays, const FieldMap& fieldMap)
{
    const RowExtents extents(rays);
    std::optional<PixelPoint> focus;
    int narrowest = 0;
    for (int y = FirstRowBelowMagnet(fieldMap); y < extents.rows(); ++y) {
        const auto& extent = extents.at(y);
        if (extent && (!focus || extent->second - extent->first < narrowest)) {
            narrowest = extent->second - extent->first;
            focus = PixelPoint{(extent->first + extent->second) / 2, y};
        }
    }
    return focus;
}

std::optional<std::pair<int, int>> InfoFanEnds(const std::vector<RecordedRay>& rays)
{
    const RowExtents extents(rays);
    return extents.at(extents.rows() - 1);
}

} // namespace sim
