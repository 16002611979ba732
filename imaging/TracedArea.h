#pragma once

#include "RayTracer.h"

#include <QImage>

/// The simulation area as the window shows it after one run at these positions: the built-in
/// field map with the five rays drawn over it.
QImage tracedArea(const sim::SliderPositions& positions);
