#pragma once

#include "CoreText.h"
#include "SharedData.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>

#include <array>

/// Where everything sits on the info page, in pixels at scale 1, as the shared data place it: a
/// title with a rule under it, the text in the left column with the section on the model in numbers
/// at its foot, two captioned drawings side by side in the right column, and under them the
/// paragraph on momentum and speed, level with the section on the model.
namespace InfoPageLayout {

namespace info = look::info;

constexpr QRect rectOf(const std::array<int, 4>& r) { return QRect(r[0], r[1], r[2], r[3]); }
inline QColor colourOf(const std::array<int, 3>& c) { return QColor(c[0], c[1], c[2]); }

constexpr QSize kPageSize(info::page[0], info::page[1]);
constexpr QRect kTitleRect = rectOf(info::title);
constexpr int kRuleY = info::ruleY;
/// The left column, and the bottom of its text, above the section on the model in numbers.
constexpr QRect kBodyRect = rectOf(info::body);
constexpr int kParagraphsBottom = info::paragraphsBottom;
constexpr QRect kModelRect = rectOf(info::model);
constexpr QRect kRelativityRect = rectOf(info::relativity);
/// The rule over both sections at the page's foot.
constexpr int kFootRuleY = info::footRuleY;
constexpr int kFigureCount = int(info::drawings.size());
constexpr QRect kInfoDrawingArea = rectOf(info::drawingArea);

constexpr QRect captionRect(int figure) { return rectOf(info::captions[std::size_t(figure)]); }
constexpr QRect drawingRect(int figure) { return rectOf(info::drawings[std::size_t(figure)]); }
/// The strip under a drawing for the words that name its ray ends.
constexpr QRect labelStrip(int figure) { return rectOf(info::labels[std::size_t(figure)]); }

/// The page's sans-serif font at a size in pixels.
inline QFont pageFont(int pixelSize, bool bold = false)
{
    return CoreText::font(look::fonts::page, pixelSize, bold);
}

} // namespace InfoPageLayout
