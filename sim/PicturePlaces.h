#pragma once

#include "InstrumentTexts.h"
#include "Measurements.h"
#include "NumberFormat.h"
#include "Scene.h"

#include <array>
#include <string>
#include <vector>

namespace sim {

/// Where the things both editions draw over the area go, so that none covers another, and what
/// the projector's strip and the values table of a saved or printed picture say. Measures are in
/// area pixels (720 × 570).

using AreaBox = Box;

/// The pixel size of the grid's labels and the legend in a layout that shows one area pixel as
/// areaScale screen pixels on a screen screenHeight pixels high: the normal size, or larger so that
/// it is at least the projector's share of the screen's height. screenHeight 0: the normal size.
int LegiblePixelSize(int normalPixelSize, double screenHeight, double areaScale);

/// The room each of the grid's labels may take at this label size: along the top edge right of
/// its line, along the left edge above its line. Every label's ink lies inside its box.
std::vector<AreaBox> GridLabelBoxes(int labelPixelSize);

/// The width of the band along the left edge that the grid's labels take at this size.
double GridLabelColumn(int labelPixelSize);

/// The top-left corner of the colour legend, a box w × h near the bottom-left corner of the area,
/// right of the grid's labels of this size.
AreaBox LegendBox(double w, double h, int labelPixelSize);

/// The box of the screen's caption (w × h) for the line at `row` drawn lineWidth rows thick: above
/// the line right of the grid's labels; below it, and below the top labels, where these leave no
/// room above.
AreaBox ScreenCaptionBox(int row, int lineWidth, double w, double h, int labelPixelSize);

/// The projector's strip: B, the radius, and the focus below the magnet or, where there is none,
/// the beam's width at the screen. The strip shows as many values as this gives.
std::vector<std::string> ProjectorStripTexts(const Measurements& m, const NumberStyle& style);

/// The instruments' values as a table for a saved or printed picture: one row of cells per line;
/// a row of one cell is a line of its own, a row of more is one of the table of the rays (the
/// first cell left-aligned, the others right-aligned).
std::vector<std::vector<std::string>> ValuesTableRows(const MeasurementTexts& texts);

} // namespace sim
