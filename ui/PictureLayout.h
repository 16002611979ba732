#pragma once

#include <QtGlobal>

// The measures of what is drawn over and under the simulation area besides the field map and the
// rays: time marks, the legend of the ray colours, the caption strip of saved pictures. The browser
// edition's build reads them from here, so both editions draw the same.
namespace PictureLayout {

// In an enlarged layout a ray is drawn at least this many screen pixels wide, so that it can be
// seen from the back of a classroom.
constexpr qreal kMinRayScreenWidth = 3.0;
// Radius of a time mark, in area pixels.
constexpr qreal kTimeMarkRadius = 2.5;

// The legend: a white box in the bottom-left corner of the area, where no ray passes; its frame
// is kLegendFrameGrey in all three channels.
constexpr int kLegendMargin = 8;
constexpr int kLegendPixelSize = 12;
constexpr int kLegendPadding = 5;
constexpr int kSwatchLength = 14;
constexpr int kSwatchGap = 3;
constexpr int kSwatchWidth = 3;
constexpr int kLegendFrameGrey = 0x40;

// The caption strip: black on white in the layout's small font, wrapped to the picture's width.
constexpr int kCaptionPixelSize = 12;
constexpr int kCaptionPadding = 6;

} // namespace PictureLayout
