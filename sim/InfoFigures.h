#pragma once

#include "FieldMap.h"
#include "RayRecorder.h"
#include "RayTracer.h"

#include <optional>
#include <utility>
#include <vector>

namespace sim {

/// A rectangle of the area, in pixels.
struct AreaRect
{
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

/// The info page's two drawings: the part of the area they show, and the positions they are traced
/// at — a divergent beam of equal speeds that meets in a focus, and a thin beam fanned out by speed.
AreaRect InfoDrawingArea();
SliderPositions InfoFocusPositions();
SliderPositions InfoFanPositions();

/// Where the word "Fokus" points in the focus drawing, in the drawing's pixels: in the row below the
/// magnet where the rays' pixels lie closest together (the upper row on a tie), halfway between the
/// outermost of them. None when no ray passes below the magnet in the drawing. The rays are those of
/// a run at InfoFocusPositions(); the magnet is what bears field in the map.
std::optional<PixelPoint> InfoFocusPoint(const std::vector<RecordedRay>& rays, const FieldMap& fieldMap);

/// The outermost ray pixels in the fan drawing's bottom row, left and right, in the drawing's
/// pixels: where the words for the slow and the fast electrons go. None when no ray reaches it.
std::optional<std::pair<int, int>> InfoFanEnds(const std::vector<RecordedRay>& rays);

} // namespace sim
