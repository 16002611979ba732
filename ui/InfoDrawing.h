#pragma once

#include "RayTracer.h"

#include <QImage>
#include <QRect>

#include <optional>
#include <utility>

/// The part of the simulation area that the info page's drawings show: the magnet, a little of
/// the incoming beam, and the region below the magnet where the rays meet or fan out.
constexpr QRect kInfoDrawingArea(462, 14, 240, 446);

/// The two drawings of the info page, both at the field that bends the central ray through 90°:
/// a divergent beam of equal speeds, and a thin beam with the largest spread of speeds.
constexpr sim::SliderPositions kFocusDrawingPositions{2013, 0, 100};
constexpr sim::SliderPositions kFanDrawingPositions{2013, 300, 0};

/// The simulation area as the tracer draws it for these positions over the built-in field map,
/// cut to kInfoDrawingArea.
QImage infoDrawing(const sim::SliderPositions& positions);

/// The leftmost and rightmost ray pixel in row y of a drawing, or nothing if no ray crosses it.
std::optional<std::pair<int, int>> rayExtent(const QImage& drawing, int y);

/// The row below the magnet in which the rays lie closest together (the first such row on a
/// tie), or -1 if no ray passes below the magnet.
int narrowestRayRow(const QImage& drawing);
