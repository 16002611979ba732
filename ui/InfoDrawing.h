#pragma once

#include "RayRecorder.h"
#include "RayTracer.h"

#include <QImage>

#include <vector>

/// One of the info page's drawings: the simulation area as the tracer draws it for these positions
/// over the built-in field map, cut to the drawings' part of it, and the rays' points.
struct InfoDrawing
{
    QImage image;
    std::vector<sim::RecordedRay> rays;
};

InfoDrawing infoDrawing(const sim::SliderPositions& positions);
