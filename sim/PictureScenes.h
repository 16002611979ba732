#pragma once

#include "InfoFigures.h"
#include "Scene.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sim {

/// The pictures around the simulation area, composed once for both editions: the projector's strip,
/// the sheet of a saved or printed picture, and the marks of the info page's drawings.

/// The projector's strip along the bottom of a screen width × screenHeight: the key values
/// side by side with equal room between them and at the ends, a rule in the middle of each gap, at
/// their share of the screen's height, smaller where the screen is too narrow, never below the
/// least share. In the strip's own pixels, (0, 0) its top-left corner.
Scene ComposeProjectorStrip(const std::vector<std::string>& values, double width, double screenHeight,
                            const TextMeasure& measure);
/// The strip's height on a screen this high.
double ProjectorStripHeight(double screenHeight);

/// A line of our own texts cut into plain and lowered parts: "E<sub>kin</sub>" is "E" and a
/// subscript "kin". Other text is taken as it is.
struct TextPart
{
    std::string text;
    bool subscript = false;
};
std::vector<TextPart> TextParts(const std::string& richText);
/// The text without its markup.
std::string PlainText(const std::string& richText);

/// The sheet of a saved or printed picture, in area pixels: the area (its scene, 720 × 570), with
/// the values table at its right when there is one (rows of cells, ValuesTableRows), and the
/// caption under both, broken between words to the sheet's width.
Scene ComposeSheet(const Scene& area, const std::string& caption, const std::vector<std::vector<std::string>>& table,
                   const TextMeasure& measure);
/// The sheet's size for this caption and table.
Box SheetSize(const std::string& caption, const std::vector<std::vector<std::string>>& table, const TextMeasure& measure);

/// The info page's two drawings with their frames and the words at their rays, in the page's
/// pixels: "Fokus" with a tick left of the focus, and the words for the slow and the fast electrons
/// under the fan's outer rays, kept inside the strip under the drawing.
Scene ComposeInfoFigures(const std::optional<PixelPoint>& focus, const std::optional<std::pair<int, int>>& fanEnds,
                         const TextMeasure& measure);

/// The info page around its texts, in its pixels: the white page, the title with the rule under it,
/// the light rule over the two sections at its foot, and the drawings (ComposeInfoFigures). The
/// laid-out paragraphs and captions are the front end's, in the places look.json gives them.
Scene ComposeInfoPage(const std::optional<PixelPoint>& focus, const std::optional<std::pair<int, int>>& fanEnds,
                      const TextMeasure& measure);

} // namespace sim
