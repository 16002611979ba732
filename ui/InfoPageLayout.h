#pragma once

#include "InfoDrawing.h"

#include <QFont>
#include <QRect>
#include <QSize>

/// Where everything sits on the info page, in pixels at scale 1: a title with a rule under it,
/// the text in the left column, and two captioned drawings side by side in the right column.
namespace InfoPageLayout {

constexpr QSize kPageSize(976, 613);
constexpr int kMargin = 24;

constexpr QRect kTitleRect(kMargin, 12, kPageSize.width() - 2 * kMargin, 34);
constexpr int kRuleY = 54;

constexpr int kColumnsTop = 72;
constexpr int kColumnsBottom = kPageSize.height() - 16;
constexpr int kColumnGap = 28;        // between the text and the first drawing
constexpr int kFigureGap = 20;        // between the two drawings
constexpr int kCaptionHeight = 50;    // room for every caption, so that both drawings line up
constexpr int kCaptionToDrawing = 6;
constexpr int kDrawingToLabels = 3;

constexpr int kFigureCount = 2;
constexpr QSize kDrawingSize = kInfoDrawingArea.size();
constexpr int kFiguresLeft = kPageSize.width() - kMargin - kFigureCount * kDrawingSize.width()
                             - (kFigureCount - 1) * kFigureGap;

/// The left column: the text, and at its foot the section on the model in numbers under a rule.
constexpr QRect kBodyRect(kMargin, kColumnsTop, kFiguresLeft - kColumnGap - kMargin,
                          kColumnsBottom - kColumnsTop);
constexpr int kModelHeight = 92;
constexpr int kModelGap = 12; // between the text and the section, with the rule in the middle
constexpr QRect kModelRect(kMargin, kColumnsBottom - kModelHeight, kBodyRect.width(), kModelHeight);
constexpr int kModelRuleY = kModelRect.top() - kModelGap / 2;
/// The room of the text above the section.
constexpr int kParagraphsBottom = kModelRect.top() - kModelGap;

constexpr int figureLeft(int figure) { return kFiguresLeft + figure * (kDrawingSize.width() + kFigureGap); }

constexpr QRect captionRect(int figure)
{
    return QRect(figureLeft(figure), kColumnsTop, kDrawingSize.width(), kCaptionHeight);
}

constexpr QRect drawingRect(int figure)
{
    return QRect(QPoint(figureLeft(figure), kColumnsTop + kCaptionHeight + kCaptionToDrawing), kDrawingSize);
}

/// The strip under a drawing for the words that name its ray ends.
constexpr QRect labelStrip(int figure)
{
    const int top = drawingRect(figure).bottom() + 1 + kDrawingToLabels;
    return QRect(figureLeft(figure), top, kDrawingSize.width(), kColumnsBottom - top);
}

constexpr int kTitlePixelSize = 22;
constexpr int kBodyPixelSize = 12;
constexpr int kModelPixelSize = 12;
constexpr int kCaptionPixelSize = 13;
constexpr int kLabelPixelSize = 12;
constexpr qreal kBodyLineHeightPercent = 122;
constexpr qreal kParagraphSpacing = 9;

/// The page's sans-serif font at a size in pixels, with the families the setup installs first.
QFont pageFont(int pixelSize, QFont::Weight weight = QFont::Normal);

} // namespace InfoPageLayout
