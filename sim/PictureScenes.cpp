/*
 * Turns texts, tables of cells and pixel positions into scenes: lists of fills, texts and images
 * in pixels that a front end can draw. Text widths and line heights come from the caller's
 * TextMeasure, so a layout fits only if drawing uses the same fonts as that measure. For the
 * sheet, text is first broken into lines, the lines give the heights, and the same helpers are
 * called again while drawing, so reserved and used room agree. No state is kept between calls.
 * Within a scene the grounds are added first and what lies on them after.
 */
#include "PictureScenes.h"

#include "FieldMap.h"
#include "SharedData.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace sim {

namespace {

namespace projector = look::projector;
namespace caption = look::caption;
namespace info = look::info;

// A subscript is set at this share of its line's size, lowered by the rest.
constexpr double kSubscriptShare = 0.75;

// One font for measuring, breaking and drawing the sheet's caption and table; a different font in
// any of these steps would make lines overrun the room they were broken to.
Font captionFont()
{
    return {FontFamily::Layout, double(caption::pixelSize), false};
}

double captionLineHeight(const TextMeasure& measure)
{
    return std::ceil(measure.lineHeight(captionFont()));
}

// Both the table's height and the downward step while drawing come from here, so the rows fill
// exactly the height that was reserved.
double tableRowHeight(const TextMeasure& measure)
{
    return captionLineHeight(measure) + 2;
}

// The width of a line of rich text: its parts one after the other, subscripts smaller.
double richWidth(const std::string& rich, const Font& font, const TextMeasure& measure)
{
    // The size of a subscript has to be rounded here just as richText rounds it, or lines would be
    // broken at widths other than those drawn.
    double width = 0;
    for (const TextPart& part : TextParts(rich)) {
        Font partFont = font;
        if (part.subscript)
            partFont.pixelSize = std::round(font.pixelSize * kSubscriptShare);
        width += measure.width(part.text, partFont);
    }
    return width;
}

// The text's lines (rich text, its markup within words), broken between words to fit the room;
// a word wider than the room stands on a line of its own.
std::vector<std::string> wrappedLines(const std::string& text, double room, const TextMeasure& measure)
{
    std::vector<std::string> lines;
    // Line breaks in the text are kept: each stretch between them is wrapped by itself. Because
    // start may equal the size, an empty text gives one empty line, and a text ending in a line
    // break gives an empty last line.
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string paragraph = text.substr(start, end - start);
        std::string line;
        std::size_t from = 0;
        while (from <= paragraph.size()) {
            const std::size_t space = std::min(paragraph.find(' ', from), paragraph.size());
            // Spaces are the only places to break, so a subscript's markup must not hold one: a
            // break inside it would part the opening tag from its closing tag.
            const std::string word = paragraph.substr(from, space - from);
            const std::string longer = line.empty() ? word : line + ' ' + word;
            // The width is that of the rich text, so tags take no room. A line exactly as wide as
            // the room still fits. The test for an empty line lets a word that is too wide start
            // its line without an empty line before it.
            if (!line.empty() && richWidth(longer, captionFont(), measure) > room) {
                lines.push_back(line);
                line = word;
            } else {
                line = longer;
            }
            from = space + 1;
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The caption's lines, broken to the width less the padding.
std::vector<std::string> captionLines(const std::string& text, double width, const TextMeasure& measure)
{
    return wrappedLines(text, width - 2 * caption::padding, measure);
}

// Each row's lines: a single cell (a line of the values) is broken to the table's width, a row of
// cells stays one line.
std::vector<std::vector<std::string>> tableLines(const std::vector<std::vector<std::string>>& table,
                                                 const TextMeasure& measure)
{
    // A row of several cells, or of none, gets one empty line as a placeholder, so that counting
    // lines gives the table's height and the index of a row is the same in both lists.
    std::vector<std::vector<std::string>> lines;
    for (const auto& row : table)
        lines.push_back(row.size() == 1 ? wrappedLines(row.front(), caption::tableWidth - 2 * caption::padding, measure)
                                        : std::vector<std::string>{std::string()});
    return lines;
}

double tableHeight(const std::vector<std::vector<std::string>>& table, const TextMeasure& measure)
{
    // Without this, an empty table would still claim its padding, though sheetWidth gives it no
    // width.
    if (table.empty())
        return 0;
    std::size_t count = 0;
    for (const auto& lines : tableLines(table, measure))
        count += lines.size();
    return count * tableRowHeight(measure) + 2 * caption::padding;
}

double sheetWidth(const std::vector<std::vector<std::string>>& table)
{
    return kAreaWidth + (table.empty() ? 0 : caption::tableWidth);
}

double captionHeight(const std::vector<std::string>& lines, const TextMeasure& measure)
{
    return lines.size() * captionLineHeight(measure) + 2 * caption::padding;
}

// A line of rich text, its parts one after the other from the box's left edge.
void richText(Scene& scene, const std::string& rich, const Font& font, const Box& box, const TextMeasure& measure)
{
    double x = box.x;
    for (const TextPart& part : TextParts(rich)) {
        Font partFont = font;
        // What is left of the box after the parts already placed; its right edge stays where it
        // was.
        Box partBox{x, box.y, box.right() - x, box.h};
        if (part.subscript) {
            partFont.pixelSize = std::round(font.pixelSize * kSubscriptShare);
            // Moves the subscript down by what it lost in size: at 16 pixels it is set at 12 and
            // lowered by 4.
            partBox.y += font.pixelSize - partFont.pixelSize;
        }
        scene.text(part.text, partFont, kBlack, partBox, HAlign::Left, VAlign::Middle);
        x += measure.width(part.text, partFont);
    }
}

// The lines and the table of the rays as the values under the sliders show them: a single cell on
// lines of its own, broken to the table's width, otherwise the number at the left and the other
// cells right-aligned in columns as wide as their widest cell, with equal room between them.
void composeTable(Scene& scene, const std::vector<std::vector<std::string>>& table, double left,
                  const TextMeasure& measure)
{
    scene.fill({left, 0, double(caption::tableWidth), tableHeight(table, measure)}, kWhite);
    const double rowHeight = tableRowHeight(measure);
    const double inner = caption::tableWidth - 2 * caption::padding;
    const double x = left + caption::padding;
    double y = caption::padding;
    const auto lines = tableLines(table, measure);
    // Each column's right edge, from the widest cell of each column.
    std::vector<double> widths;
    // The first cell has a fixed column of its own, so cell c belongs to widths[c - 1]. Rows may
    // differ in length: the list grows to the longest and never shrinks.
    for (const auto& row : table)
        for (std::size_t c = 1; row.size() > 1 && c < row.size(); ++c) {
            widths.resize(std::max(widths.size(), c), 0.0);
            widths[c - 1] = std::max(widths[c - 1], measure.width(row[c], captionFont()));
        }
    double used = 0;
    for (double w : widths)
        used += w;
    // The room left beside the first column and the widest cells is shared equally. With inner
    // 200, a first column of 30 and widths 40 and 50, the gap is (200 - 30 - 90) / 2 = 40, and the
    // right edges lie at 110 and 200 from x, the last one on the inner edge. With no columns there
    // is nothing to divide by.
    const double gap = widths.empty() ? 0 : (inner - caption::tableFirstColumn - used) / double(widths.size());
    std::vector<double> rightEdges;
    double edge = x + caption::tableFirstColumn;
    for (double w : widths)
        rightEdges.push_back(edge += gap + w);
    for (std::size_t r = 0; r < table.size(); ++r) {
        const auto& row = table[r];
        if (row.size() == 1) {
            for (const std::string& line : lines[r]) {
                richText(scene, line, captionFont(), {x, y, inner, rowHeight}, measure);
                y += rowHeight;
            }
            continue;
        }
        if (!row.empty()) {
            scene.text(row.front(), captionFont(), kBlack, {x, y, double(caption::tableFirstColumn), rowHeight},
                       HAlign::Left, VAlign::Middle);
            for (std::size_t c = 1; c < row.size(); ++c) {
                // The cell's box takes in the gap before its column, so it starts at the right
                // edge of the column before.
                const double width = gap + widths[c - 1];
                scene.text(row[c], captionFont(), kBlack, {rightEdges[c - 1] - width, y, width, rowHeight},
                           HAlign::Right, VAlign::Middle);
            }
        }
        y += rowHeight;
    }
}

} // namespace

double ProjectorStripHeight(double screenHeight)
{
    // Rounded to whole pixels; the strip's own scene takes its height from here too, so the room a
    // caller sets aside with it matches.
    return std::round(projector::stripShare * screenHeight);
}

Scene ComposeProjectorStrip(const std::vector<std::string>& values, double width, double screenHeight,
                            const TextMeasure& measure)
{
    const double height = ProjectorStripHeight(screenHeight);
    Scene scene;
    scene.fill({0, 0, width, height}, ColourOf(projector::stripGround));
    const double least = std::ceil(projector::stripLeastTextShare * screenHeight);
    Font font{FontFamily::Layout, std::ceil(projector::stripTextShare * screenHeight), true};
    std::vector<double> widths(values.size());
    // Refreshes widths as well as giving their sum. It has to run again after every change of the
    // font's size, since the values are placed by these widths.
    const auto measureAll = [&] {
        for (std::size_t n = 0; n < values.size(); ++n)
            widths[n] = measure.width(values[n], font);
        return std::accumulate(widths.begin(), widths.end(), 0.0);
    };
    double total = measureAll();
    // Shrinks by a pixel until there is room for a gap of at least the text's size beside each
    // value and at both ends. Three values 500 wide at size 40 need 500 + 4 × 40 = 660, so on a
    // width of 640 the size goes down. Both sizes are rounded up to whole pixels, so the steps
    // meet the least size exactly; there the loop ends, whether or not the full gaps fit.
    while (font.pixelSize > least && total + font.pixelSize * (values.size() + 1) > width) {
        font.pixelSize -= 1;
        total = measureAll();
    }
    // One gap more than there are values, so an empty list divides by one and leaves the bare
    // strip.
    const double gap = (width - total) / (values.size() + 1);
    double x = gap;
    for (std::size_t n = 0; n < values.size(); ++n) {
        if (n > 0)
            scene.fill({x - gap / 2, height / 5, 1, height * 3 / 5}, ColourOf(projector::stripRule));
        scene.text(values[n], font, ColourOf(projector::stripInk), {x, 0, widths[n], height}, HAlign::Left,
                   VAlign::Middle);
        x += widths[n] + gap;
    }
    return scene;
}

std::vector<TextPart> TextParts(const std::string& richText)
{
    static const std::string open = "<sub>";
    static const std::string close = "</sub>";
    std::vector<TextPart> parts;
    std::size_t at = 0;
    // For "E<sub>kin</sub> in" the parts are "E", the subscript "kin" and " in". An opening tag
    // that is never closed makes the rest of the text a subscript; a closing tag on its own stays
    // in the text as it is. An empty text has no parts.
    while (at < richText.size()) {
        const std::size_t sub = richText.find(open, at);
        if (sub == std::string::npos) {
            parts.push_back({richText.substr(at), false});
            break;
        }
        if (sub > at)
            parts.push_back({richText.substr(at, sub - at), false});
        const std::size_t end = richText.find(close, sub);
        const std::size_t stop = end == std::string::npos ? richText.size() : end;
        parts.push_back({richText.substr(sub + open.size(), stop - sub - open.size()), true});
        at = end == std::string::npos ? richText.size() : end + close.size();
    }
    return parts;
}

std::string PlainText(const std::string& richText)
{
    std::string plain;
    for (const TextPart& part : TextParts(richText))
        plain += part.text;
    return plain;
}

Box SheetSize(const std::string& caption, const std::vector<std::vector<std::string>>& table, const TextMeasure& measure)
{
    const double width = sheetWidth(table);
    // The caption starts under the taller of area and table: with a table 600 high it starts at
    // 600, not 570. ComposeSheet works out the same value and must keep to the same rule, or the
    // caption would not fit the size given here.
    const double top = std::max(double(kAreaHeight), tableHeight(table, measure));
    return {0, 0, width, top + captionHeight(captionLines(caption, width, measure), measure)};
}

Scene ComposeSheet(const Scene& area, const std::string& caption, const std::vector<std::vector<std::string>>& table,
                   const TextMeasure& measure)
{
    const Box size = SheetSize(caption, table, measure);
    Scene scene;
    scene.fill(size, kWhite);
    scene.append(area);
    if (!table.empty())
        composeTable(scene, table, kAreaWidth, measure);
    const double top = std::max(double(kAreaHeight), tableHeight(table, measure));
    const double lineHeight = captionLineHeight(measure);
    double y = top + caption::padding;
    // The lines are a temporary that lives as long as the loop, so each can be moved into the
    // scene. They are broken to the sheet's full width, the table's part included.
    for (std::string& line : captionLines(caption, size.w, measure)) {
        scene.text(std::move(line), captionFont(), kBlack,
                   {double(caption::padding), y, size.w - 2 * caption::padding, lineHeight});
        y += lineHeight;
    }
    return scene;
}

Scene ComposeInfoFigures(const std::optional<PixelPoint>& focus, const std::optional<std::pair<int, int>>& fanEnds,
                         const TextMeasure& measure)
{
    const auto boxOf = [](const std::array<int, 4>& r) { return Box{double(r[0]), double(r[1]), double(r[2]), double(r[3])}; };
    Scene scene;
    // In the order of info::drawings, whose index picks the picture; a further drawing there needs
    // an entry here.
    const Picture pictures[] = {Picture::InfoFocus, Picture::InfoFan};
    for (std::size_t figure = 0; figure < info::drawings.size(); ++figure) {
        // The frame is a filled rectangle under the drawing, so that at any pixel density it lies
        // exactly around it.
        const Box drawing = boxOf(info::drawings[figure]);
        scene.fill({drawing.x - 1, drawing.y - 1, drawing.w + 2, drawing.h + 2}, ColourOf(info::frame));
        scene.image(pictures[figure], drawing);
    }
    const Font font{FontFamily::Page, double(info::labelPixelSize), true};
    const Rgba ink = ColourOf(info::labelInk);
    // The focus is given in the drawing's own pixels and moved by the drawing's corner. Without a
    // focus the drawing stands without tick and word.
    if (focus) {
        const Box drawing = boxOf(info::drawings[0]);
        const double x = drawing.x + focus->x;
        const double y = drawing.y + focus->y;
        const double tickEnd = x - info::focusTickGap;
        const double tickStart = tickEnd - info::focusTickLength;
        // Laid out leftwards from the focus: with a gap of 4 and a length of 10, a focus at x =
        // 200 gives a tick from 186 to 196. The extra pixel makes the tick include the pixel at
        // its end.
        scene.fill({tickStart, y, double(info::focusTickLength) + 1, 1}, ink);
        scene.text(std::string(texts::info::focus), font, ink,
                   {drawing.x, y - info::labelPixelSize, tickStart - info::focusLabelGap - drawing.x,
                    2.0 * info::labelPixelSize},
                   HAlign::Right, VAlign::Middle);
    }
    if (fanEnds) {
        const Box strip = boxOf(info::labels[1]);
        const std::pair<int, std::string_view> words[] = {{fanEnds->first, texts::info::slow},
                                                          {fanEnds->second, texts::info::fast}};
        for (const auto& [x, word] : words) {
            const double width = std::ceil(measure.width(std::string(word), font));
            // Centres the word under its ray, then pushes it back into the strip: in a strip from
            // 0 to 100, a word 31 wide at x = 10 would start at -5 and is put at 0; at x = 95 it
            // would start at 80 and is put at 69. The strip must be at least as wide as the word,
            // since std::clamp needs its lower bound not above its upper one.
            const double left = std::clamp(strip.x + x - std::floor(width / 2), strip.x, strip.right() - width);
            scene.text(std::string(word), font, ink, {left, strip.y, width, strip.h});
        }
    }
    return scene;
}

Scene ComposeInfoPage(const std::optional<PixelPoint>& focus, const std::optional<std::pair<int, int>>& fanEnds,
                      const TextMeasure& measure)
{
    const auto boxOf = [](const std::array<int, 4>& r) { return Box{double(r[0]), double(r[1]), double(r[2]), double(r[3])}; };
    Scene scene;
    scene.fill({0, 0, double(info::page[0]), double(info::page[1])}, kWhite);
    const Box title = boxOf(info::title);
    scene.text(std::string(texts::info::title), {FontFamily::Page, double(info::titlePixelSize), true},
               ColourOf(info::ink), title, HAlign::Centre, VAlign::Middle);
    scene.fill({title.x, double(info::ruleY), title.w, 1}, ColourOf(info::rule));
    // Only the left edge and the width come from the sections; the shared footRuleY keeps both
    // rules at one height.
    for (const auto& section : {info::model, info::relativity})
        scene.fill({double(section[0]), double(info::footRuleY), double(section[2]), 1}, ColourOf(info::frame));
    // The figures are already in the page's pixels, so they are added without a shift, and after
    // the white ground, which would otherwise cover them.
    scene.append(ComposeInfoFigures(focus, fanEnds, measure));
    return scene;
}

} // namespace sim
