/*
 * Works out where labels, legend and screen caption stand in the area, how large text must be to
 * stay legible, and which texts fill the projector strip and the values table. The boxes depend on
 * the label size, so the functions must be given the same size for one picture: the legend and the
 * caption then keep clear of the column that the labels at the left edge take.
 */
#include "PicturePlaces.h"

#include "FieldMap.h"
#include "SharedData.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

namespace grid = look::grid;

// A label's text, "55 cm", is under three times its pixel size wide in the fonts of the layout.
constexpr double kLabelWidthPerPixel = 3.0;

double LabelHeight(int labelPixelSize)
{
    return labelPixelSize + 2;
}

// The rows the labels along the top edge take.
double TopLabelBand(int labelPixelSize)
{
    return grid::labelInset + LabelHeight(labelPixelSize);
}

} // namespace

int LegiblePixelSize(int normalPixelSize, double screenHeight, double areaScale)
{
    // Without a screen height or scale there is nothing to measure against, and a scale of 0 would
    // divide by zero.
    if (screenHeight <= 0 || areaScale <= 0)
        return normalPixelSize;
    // Converts screen pixels to area pixels and rounds up, so that the scaled text does not fall
    // short of the share: 30 screen pixels at scale 1.6 are 18.75, hence 19.
    const double legible = std::ceil(look::projector::labelShare * screenHeight / areaScale);
    return std::max(normalPixelSize, int(legible));
}

std::vector<AreaBox> GridLabelBoxes(int labelPixelSize)
{
    const int every = grid::step * grid::labelEvery;
    const double width = kLabelWidthPerPixel * labelPixelSize;
    const double height = LabelHeight(labelPixelSize);
    std::vector<AreaBox> boxes;
    // Both loops begin one labelled interval in and stop before the far edge, so neither edge line
    // gets a label.
    for (int x = every; x < kAreaWidth; x += every)
        boxes.push_back({double(x + grid::labelInset), double(grid::labelInset), width, height});
    // These boxes end at their grid line and stand above it, unlike the top labels, which stand to
    // the right of theirs.
    for (int y = every; y < kAreaHeight; y += every)
        boxes.push_back({double(grid::labelInset), y - height, width, height});
    return boxes;
}

double GridLabelColumn(int labelPixelSize)
{
    // Widens in proportion to the labels: twice the normal label size gives twice the column.
    return std::ceil(double(grid::labelColumn) * labelPixelSize / grid::labelPixelSize);
}

AreaBox LegendBox(double w, double h, int labelPixelSize)
{
    return {GridLabelColumn(labelPixelSize), kAreaHeight - look::legend::margin - h, w, h};
}

AreaBox ScreenCaptionBox(int row, int lineWidth, double w, double h, int labelPixelSize)
{
    const double lineTop = row - lineWidth / 2;
    const double lineBottom = row + lineWidth / 2 + 1;
    const double column = GridLabelColumn(labelPixelSize);
    const double band = TopLabelBand(labelPixelSize);
    // With a band of 18 and a caption 20 high, a line top at 99 puts the caption at 79. A line
    // from 29 to 32 would put it at 9, among the labels, so it goes below, at 32.
    if (lineTop - h >= band)
        return {column, lineTop - h, w, h};
    // A line among the top labels has its caption just under them.
    return {column, std::max(lineBottom, band), w, h};
}

std::vector<std::string> ProjectorStripTexts(const Measurements& m, const NumberStyle& style)
{
    namespace words = texts::projector;
    const auto n = [&](double value, int places) { return FormatNumber(value, places, style); };
    // Always three texts in the order field, radius, focus or width. A missing value gets a
    // sentence of its own, so the places never shift.
    std::vector<std::string> t(3);
    t[0] = FillTemplate(texts::measure::field, {n(m.fieldMilliTesla, look::decimals::field)});
    t[1] = m.radiusMm ? FillTemplate(texts::measure::radius, {n(*m.radiusMm / 10, look::decimals::radiusCm)})
                      : std::string(words::noRadius);
    // The beam's width is shown only when there is no focus.
    if (m.focus && !m.focus->insideMagnet && m.focus->belowMagnetMm >= 0)
        t[2] = FillTemplate(words::focus, {n(m.focus->belowMagnetMm / 10.0, look::decimals::focusCm)});
    else if (m.focus)
        t[2] = words::focusInside;
    else if (m.widthMm)
        t[2] = FillTemplate(words::width, {n(*m.widthMm, look::decimals::millimetre)});
    else
        t[2] = words::noWidth;
    return t;
}

std::vector<std::vector<std::string>> ValuesTableRows(const MeasurementTexts& texts)
{
    // Rows differ in length: whole sentences are a single cell, while the headings and the rays
    // have one cell per column. Readers must go by each row's own size.
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : texts.beam)
        rows.push_back({line});
    rows.push_back({texts.columns.begin(), texts.columns.end()});
    for (const auto& ray : texts.rays)
        rows.push_back({ray.begin(), ray.end()});
    for (const std::string& line : texts.screen)
        rows.push_back({line});
    rows.push_back({texts.focus});
    return rows;
}

} // namespace sim
