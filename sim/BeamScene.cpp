/*
 * Turns a beam's figures into text and drawing scenes. BeamTextsOf and MomentumTickText format the
 * numbers, and BeamShownOf bundles the results with the summary. The area's composers read that
 * bundle back through content.beam and return something empty when there is none. The legend's
 * size and its drawing both take their lines from BeamLegendLines, so a box measured by one fits
 * the other. The flying dots take a separate path, straight from a BeamFlight and a time. Nothing
 * is kept between calls, so each scene depends on its arguments alone.
 */
#include "BeamScene.h"

#include "RayStyle.h"
#include "SharedData.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

namespace beam = look::beam;
namespace legend = look::legend;

// Scene coordinates put pixel x's centre at x + 0.5; a crossing, like every AreaPoint, at x.
constexpr double kPixelCentre = 0.5;

Font layoutFont(double pixelSize)
{
    return {FontFamily::Layout, pixelSize, false};
}

// Grows the extent to the smallest box holding both. An empty extent takes the box as it is,
// rather than being joined with a zero box at the origin, which would stretch the result to the
// area's top left corner.
void include(std::optional<Box>& extent, const Box& box)
{
    if (!extent) {
        extent = box;
        return;
    }
    const double x = std::min(extent->x, box.x);
    const double y = std::min(extent->y, box.y);
    const double right = std::max(extent->right(), box.right());
    const double bottom = std::max(extent->bottom(), box.bottom());
    extent = Box{x, y, right - x, bottom - y};
}

int tickDecimals(double stepPercent)
{
    int decimals = 0;
    for (double step = stepPercent; decimals < 3 && std::abs(step - std::round(step)) > 1e-9; step *= 10)
        ++decimals;
    return decimals;
}

} // namespace

std::string MomentumTickText(double percent, double stepPercent, const NumberStyle& style)
{
    const std::string number = FormatNumber(percent, tickDecimals(stepPercent), style);
    // Tested on the finished text, so a tiny positive percent that rounds to "0" or "0,0" gets no
    // plus sign. Either decimal mark is accepted, as the style decides which one appears.
    const bool zero = number.find_first_not_of("0,.") == std::string::npos;
    return percent > 0 && !zero ? "+" + number : number;
}

BeamTexts BeamTextsOf(const BeamSummary& summary, const NumberStyle& style)
{
    namespace words = texts::beam;
    namespace decimals = look::decimals;
    const auto n = [&](double value, int places) { return FormatNumber(value, places, style); };
    BeamTexts t;
    t.legend = FillTemplate(words::legend, {n(summary.setting.electrons, 0), n(summary.momentumSigmaPercent, decimals::percent),
                                            n(summary.angleSigmaDeg, decimals::angle)});
    const BeamSpectrum& s = summary.spectrum;
    // The mean decides whether there is a spectrum to report. A single crossing has a mean but no
    // σ, which is then shown as 0.
    t.spectrum = s.meanX ? FillTemplate(words::spectrum, {n(s.sigmaMm.value_or(0.0), decimals::millimetre),
                                                          n(*s.meanX, decimals::millimetre)})
                         : std::string(words::noSpectrum);
    // Without a dispersion the text stays empty, and BeamLegendLines leaves the line out by that.
    if (s.dispersionMmPerPercent)
        t.dispersion = FillTemplate(words::dispersion, {n(*s.dispersionMmPerPercent, decimals::millimetre)});
    if (summary.slit) {
        const SlitReading& slit = *summary.slit;
        t.slit = FillTemplate(words::slit, {n(slit.slit.width, decimals::millimetre), n(slit.slit.centre, decimals::millimetre),
                                            n(slit.passedPercent, decimals::percent)});
        // Two decimals: a narrow slit passes a band of a few tenths of a percent.
        constexpr int kBandDecimals = 2;
        // With no electron through the slit there is no full width, and the text says so. One
        // electron has a full width but no σ, so σ is shown as 0.
        t.slitBand = slit.bandFullPercent
            ? FillTemplate(words::slitBand, {n(*slit.bandFullPercent, kBandDecimals),
                                             n(slit.bandSigmaPercent.value_or(0.0), kBandDecimals)})
            : std::string(words::slitNone);
    }
    return t;
}

BeamShown BeamShownOf(const BeamSummary& summary, const NumberStyle& style)
{
    // The tick labels are added in the order of the summary's ticks, because ComposeBeamSpectrum
    // looks up a tick and its label by the same index.
    BeamShown shown{summary, BeamTextsOf(summary, style), {}};
    for (const MomentumTick& tick : summary.spectrum.ticks)
        shown.tickTexts.push_back(MomentumTickText(tick.percent, summary.spectrum.tickStepPercent, style));
    return shown;
}

std::vector<std::string> BeamLegendLines(const BeamShown& shown, bool screen)
{
    std::vector<std::string> lines{shown.texts.legend};
    if (screen) {
        lines.push_back(shown.texts.spectrum);
        if (!shown.texts.dispersion.empty())
            lines.push_back(shown.texts.dispersion);
        // The slit's two texts are filled together in BeamTextsOf, so testing the first one covers
        // both lines.
        if (!shown.texts.slit.empty()) {
            lines.push_back(shown.texts.slit);
            lines.push_back(shown.texts.slitBand);
        }
    }
    return lines;
}

// Draws from the screen row outwards: bars, then the mean and σ marks, then the scale, then the
// jaws. Each part also adds its box to the extent, so anything new drawn here has to be included
// there too.
BeamSpectrumScene ComposeBeamSpectrum(const AreaContent& content, const AreaDisplay& display,
                                      const TextMeasure& measure, const Box& keepClear)
{
    BeamSpectrumScene result;
    if (!content.beam)
        return result;
    const BeamShown& shown = *content.beam;
    const BeamSpectrum& s = shown.summary.spectrum;
    const double row = content.screenRow;
    const double below = row + 1; // the first row under the screen's line
    const double height = beam::histogramHeight;
    // The bars stand on the line, or hang from it where the line is too near the top.
    const bool up = row >= height + beam::markGap + beam::sigmaTick + 1;
    // The σ bar lies beyond the tallest possible bar, above it when the bars stand and below it
    // when they hang.
    const double markY = up ? row - height - beam::markGap : below + height + beam::markGap;
    const Pen markPen{ColourOf(beam::mark), 1};

    if (s.firstColumn) {
        const int most = *std::max_element(s.histogram.begin(), s.histogram.end());
        for (int c = *s.firstColumn; c <= *s.lastColumn; ++c) {
            const int count = s.histogram[std::size_t(c)];
            if (count == 0)
                continue;
            // Heights are relative to the fullest column: 5 counts where the most is 20 give a
            // quarter of the full height. Empty columns are skipped above, so the divisor is at
            // least 1 here.
            const double h = height * count / most;
            const Box bar{double(c), up ? row - h : below, 1, h};
            result.under.fill(bar, ColourOf(beam::histogram));
            include(result.extent, bar);
        }
    }

    if (s.meanX) {
        const double mean = *s.meanX + kPixelCentre;
        result.over.line({mean, markY}, {mean, up ? row : below}, markPen);
        // The pen is 1 wide and centred on the mean, hence the half pixel to the left; the extra 1
        // in height takes in the screen row itself.
        include(result.extent, {mean - 0.5, std::min(markY, row), 1, std::abs(markY - row) + 1});
        // A missing or zero σ leaves just the line at the mean.
        if (s.sigmaMm && *s.sigmaMm > 0) {
            const double left = mean - *s.sigmaMm;
            const double right = mean + *s.sigmaMm;
            result.over.line({left, markY}, {right, markY}, markPen);
            result.over.line({left, markY - beam::sigmaTick}, {left, markY + beam::sigmaTick}, markPen);
            result.over.line({right, markY - beam::sigmaTick}, {right, markY + beam::sigmaTick}, markPen);
            include(result.extent, {left - 0.5, markY - beam::sigmaTick, right - left + 1, 2.0 * beam::sigmaTick});
        }
    }

    if (!s.ticks.empty()) {
        const Font font = layoutFont(AreaTextSizesFor(display).labels);
        const double labelHeight = std::ceil(measure.lineHeight(font));
        // Under the line, on the far side of the bars; where there is no room, on their side beyond
        // the marks.
        const bool down = up ? below + beam::tickLength + labelHeight <= kAreaHeight
                             : !(row - beam::tickLength - labelHeight >= 0);
        const double tickFrom = down ? below : row;
        const double tickTo = down ? below + beam::tickLength : row - beam::tickLength;
        // The tick marks always touch the screen line, but labels on the same side as the bars
        // must move past the σ bar's end ticks. The two cases below do that; on the free side the
        // labels follow the tick marks directly.
        double labelTop = down ? tickTo : tickTo - labelHeight;
        if (down && !up)
            labelTop = markY + beam::sigmaTick + 1;
        else if (!down && up)
            labelTop = markY - beam::sigmaTick - 1 - labelHeight;
        // Holds indices into the tick list, not positions, so that percent, crossing and label can
        // still be found together.
        std::vector<std::size_t> inArea;
        for (std::size_t i = 0; i < s.ticks.size(); ++i) {
            const double x = s.ticks[i].x + kPixelCentre;
            if (x < 0 || x > kAreaWidth)
                continue;
            inArea.push_back(i);
            result.over.line({x, tickFrom}, {x, tickTo}, markPen);
            include(result.extent, {x - 0.5, std::min(tickFrom, tickTo), 1, double(beam::tickLength)});
        }
        // Labels on every m-th tick counted from zero, m the first of 1, 2, 5, 10, … whose labels keep
        // clear of each other; a label that would leave the area or cover the caption is left out.
        std::vector<std::pair<std::size_t, Box>> labelled;
        // With a step of 0.5, the tick at 1.5 is number 3 and is dropped when every is 2, while
        // 1.0 is number 2 and stays. Zero belongs to each round, and rounding the quotient absorbs
        // floating-point error. If no round is clear, the choice of the last one is drawn.
        for (const int every : {1, 2, 5, 10, 20, 50, 100, 200}) {
            labelled.clear();
            for (const std::size_t i : inArea) {
                if (i >= shown.tickTexts.size()
                    || std::lround(s.ticks[i].percent / s.tickStepPercent) % every != 0)
                    continue;
                const double w = std::ceil(measure.width(shown.tickTexts[i], font));
                const Box place{s.ticks[i].x + kPixelCentre - w / 2, labelTop, w, labelHeight};
                if (place.x >= 0 && place.right() <= kAreaWidth && !place.overlaps(keepClear))
                    labelled.emplace_back(i, place);
            }
            // Comparing neighbours is enough only when the labels run from left to right, whatever
            // order the ticks come in.
            std::sort(labelled.begin(), labelled.end(), [](const auto& a, const auto& b) { return a.second.x < b.second.x; });
            bool clear = true;
            for (std::size_t n = 1; n < labelled.size(); ++n)
                clear = clear && labelled[n - 1].second.right() + beam::labelGap <= labelled[n].second.x;
            if (clear)
                break;
        }
        std::vector<Box> labels;
        const Rgba ink = ColourOf(beam::mark);
        for (const auto& [i, place] : labelled) {
            result.over.text(shown.tickTexts[i], font, ink, place, HAlign::Centre, VAlign::Middle);
            labels.push_back(place);
            include(result.extent, place);
        }
        // The scale's name beside its labels: right of them, or left where the area ends.
        if (!labels.empty()) {
            const std::string name(texts::beam::scale);
            const double w = std::ceil(measure.width(name, font));
            // Reads the outermost labels, which needs the check for an empty list above.
            const auto [first, last] = std::minmax_element(labels.begin(), labels.end(),
                                                           [](const Box& a, const Box& b) { return a.x < b.x; });
            Box place{last->right() + beam::labelGap, labelTop, w, labelHeight};
            if (place.right() > kAreaWidth)
                place.x = first->x - beam::labelGap - w;
            // If the name fits on neither side, or would touch the caption, it is left out.
            if (place.x >= 0 && !place.overlaps(keepClear)) {
                result.over.text(name, font, ink, place, HAlign::Left, VAlign::Middle);
                include(result.extent, place);
            }
        }
    }

    if (shown.summary.slit) {
        const Slit& slit = shown.summary.slit->slit;
        const double middle = slit.centre + kPixelCentre;
        const double y = row + kPixelCentre - beam::jawThickness / 2.0;
        // The jaws' inner edges mark the opening: a centre of 360 and a width of 10 put them at
        // 355.5 and 365.5, with the same half-pixel shift as the crossings.
        const Box left{middle - slit.width / 2 - beam::jawLength, y, double(beam::jawLength), double(beam::jawThickness)};
        const Box right{middle + slit.width / 2, y, double(beam::jawLength), double(beam::jawThickness)};
        result.over.fill(left, ColourOf(beam::jaw));
        result.over.fill(right, ColourOf(beam::jaw));
        include(result.extent, left);
        include(result.extent, right);
    }
    return result;
}

// Only the width and height matter; the position is left at 0. Font, rounding up and padding must
// match ComposeBeamLegend, or the lines no longer fit their box.
Box BeamLegendSize(const AreaContent& content, const AreaDisplay& display, const TextMeasure& measure)
{
    if (!content.beam)
        return {};
    const Font font = layoutFont(AreaTextSizesFor(display).legend);
    double w = 0;
    const std::vector<std::string> lines = BeamLegendLines(*content.beam, content.screen);
    for (const std::string& line : lines)
        w = std::max(w, std::ceil(measure.width(line, font)));
    const double h = std::ceil(measure.lineHeight(font)) * double(lines.size());
    return {0, 0, w + 2 * legend::padding, h + 2 * legend::padding};
}

// Fills and frames the given box as it is and stacks the lines from its top padding, without
// checking that they fit.
Scene ComposeBeamLegend(const AreaContent& content, const AreaDisplay& display, const TextMeasure& measure,
                        const Box& box)
{
    Scene scene;
    if (!content.beam)
        return scene;
    scene.fill(box, kWhite);
    scene.frame(box, {ColourOf(legend::frame), 1});
    const Font font = layoutFont(AreaTextSizesFor(display).legend);
    const double lineHeight = std::ceil(measure.lineHeight(font));
    double y = box.y + legend::padding;
    for (const std::string& line : BeamLegendLines(*content.beam, content.screen)) {
        scene.text(line, font, kBlack, {box.x + legend::padding, y, box.w - 2 * legend::padding, lineHeight},
                   HAlign::Left, VAlign::Middle);
        y += lineHeight;
    }
    return scene;
}

Scene ComposeBeamDots(const BeamFlight& flight, double ns, bool coloursByMomentum, bool momentaDiffer)
{
    Scene scene;
    // Each band's colour is worked out once, before the loop over what may be thousands of dots; a
    // dot's band is then used directly as the index.
    std::array<Rgba, kBeamBands> colours;
    for (int b = 0; b < kBeamBands; ++b) {
        const TColor c = RayColour(b, coloursByMomentum, clBlue, momentaDiffer);
        colours[std::size_t(b)] = {redOf(c), greenOf(c), blueOf(c), 255};
    }
    for (const BeamDot& dot : flight.dotsAt(ns))
        scene.dot({dot.point.x + kPixelCentre, dot.point.y + kPixelCentre}, beam::dotRadius,
                  colours[std::size_t(dot.band)]);
    return scene;
}

} // namespace sim
