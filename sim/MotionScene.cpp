/*
 * Composes the electrons of one moment into a Scene: arrows, dots, legend and, for a picked
 * electron, its values. ComposeMotion takes the electrons from the Motion at the content's time
 * and adds the parts in painting order, the later over the earlier. Positions and arrow tips stay
 * in the core's coordinates until they are drawn or hit-tested, when half a pixel is added. The
 * legend is measured as a whole, then placed, then drawn from that same measurement. No state
 * outlives a call, so each frame is built from its arguments alone.
 */
#include "MotionScene.h"

#include "MotionTexts.h"
#include "RayStyle.h"
#include "SharedData.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace sim {

namespace {

namespace legend = look::legend;
namespace motion = look::motion;

// The core's points name a pixel's centre by its own coordinates; pixel (x, y) covers [x, x + 1).
constexpr double kPixelCentre = 0.5;
// A head takes at most this share of a short arrow.
constexpr double kLongestHeadShare = 0.5;
// Arrows shorter than this (in area pixels) are left out: they would be a head without a shaft.
constexpr double kShortestArrow = 1.0;
// Sets the height of the value box, while its text and width come from ElectronValueTexts; the two
// must agree on the number of lines.
constexpr std::size_t kValueLines = 4;

AreaPoint centred(const AreaPoint& p)
{
    return {p.x + kPixelCentre, p.y + kPixelCentre};
}

// RayColour gets the content's own colour settings, so the dots follow them; the ink is made
// opaque.
Rgba rayInk(const AreaContent& content, int ray)
{
    const TColor c = RayColour(ray, content.coloursByMomentum, clBlue, content.momentaDiffer);
    return {redOf(c), greenOf(c), blueOf(c), 255};
}

Font legendFont(const AreaDisplay& display)
{
    return {FontFamily::Layout, double(AreaTextSizesFor(display).legend), false};
}

// How much the legend's measures grow with its text in this display.
double legendGrowth(const AreaDisplay& display)
{
    // Applied to the swatches and gaps, but not to the padding of the box.
    return double(AreaTextSizesFor(display).legend) / legend::pixelSize;
}

// The arrows' pen: in projector mode wide enough to be seen from the back.
struct ArrowStyle
{
    Pen pen;
    // Drawn under the pen along the same line, so only its rim shows.
    Pen halo;
    double headLength = 0;
    double headHalfWidth = 0;
};

ArrowStyle arrowStyle(const AreaDisplay& display, Rgba colour)
{
    double width = motion::arrowWidth;
    // The least width is given in screen pixels; dividing by the scale turns it into area pixels.
    // A least width of 8 at scale 4 would be 2 here.
    if (display.projector())
        width = std::max(width, motion::arrowMinScreenWidth / display.scale);
    // The head grows with the pen, or a thick shaft would swallow it.
    const double growth = width / motion::arrowWidth;
    ArrowStyle style;
    style.pen = {colour, width, LineCap::Round, LineJoin::Round};
    // Twice the halo's width, since it shows on both sides of the pen.
    style.halo = {ColourOf(motion::halo), width + 2 * motion::haloWidth, LineCap::Round, LineJoin::Round};
    style.headLength = motion::headLength * growth;
    style.headHalfWidth = motion::headHalfWidth * growth;
    return style;
}

// A shaft from tail to tip and an open head at the tip, in one pen.
void arrow(Scene& scene, AreaPoint tail, AreaPoint tip, const Pen& pen, const ArrowStyle& style)
{
    const double dx = tip.x - tail.x;
    const double dy = tip.y - tail.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    // This also keeps a length of zero from the divisions below.
    if (length < kShortestArrow)
        return;
    const AreaPoint along{dx / length, dy / length};
    const AreaPoint across{-along.y, along.x};
    const double head = std::min(style.headLength, kLongestHeadShare * length);
    // The head narrows as much as it shortens, which keeps its angle. With a head length of 6, an
    // arrow 8 long gets a head of 4 and two thirds of the half width.
    const double half = style.headHalfWidth * head / style.headLength;
    const AreaPoint base{tip.x - along.x * head, tip.y - along.y * head};
    scene.line(tail, tip, pen);
    // One line from wing to tip to wing, so that the tip is a rounded join and not two loose ends.
    scene.polyline({{base.x + across.x * half, base.y + across.y * half}, tip,
                    {base.x - across.x * half, base.y - across.y * half}},
                   pen);
}

void legendGround(Scene& scene, const Box& box)
{
    scene.fill(box, kWhite);
    scene.frame(box, {ColourOf(legend::frame), 1});
}

// The text broken between words into lines no wider than `width`; a longer word has a line of
// its own. Each word is measured once, not every line that might be: the legend is composed anew
// in every frame of the motion.
std::vector<std::string> brokenLines(const std::string& text, double width, const Font& font,
                                     const TextMeasure& measure)
{
    const double space = measure.width(" ", font);
    std::vector<std::string> lines;
    std::string line;
    double lineWidth = 0;
    std::size_t from = 0;
    // The bound includes the text's size, so an empty text still gives one empty line. The last
    // word ends at the size and moves from one past it, which ends the loop.
    while (from <= text.size()) {
        const std::size_t end = std::min(text.find(' ', from), text.size());
        const std::string word = text.substr(from, end - from);
        const double wordWidth = measure.width(word, font);
        // With a width of 80, a space of 5 and words of 30, 40 and 20, the first two make 75; the
        // third would make 100 and starts a new line. An empty line takes its word whatever the
        // width, or a word too long would never be placed.
        if (!line.empty() && lineWidth + space + wordWidth > width) {
            lines.push_back(line);
            line.clear();
        }
        lineWidth = line.empty() ? wordWidth : lineWidth + space + wordWidth;
        line = line.empty() ? word : line + ' ' + word;
        from = end + 1;
    }
    // The loop stores a line only when the next word overflows it, so the last one is still open
    // here.
    lines.push_back(line);
    return lines;
}

// What the legend holds, measured.
struct LegendLayout
{
    Font font;
    double row = 0;
    std::string time;
    double swatch = 0;
    double gap = 0;
    double velocityName = 0; // the names' widths
    double forceName = 0;
    std::vector<std::string> sentence; // with the arrows only
    // Only width and height count; x and y stay 0 until MotionLegendPlace has chosen the place.
    Box size;
};

LegendLayout legendLayout(const AreaContent& content, const AreaDisplay& display, const TextMeasure& measure)
{
    LegendLayout l;
    l.font = legendFont(display);
    l.row = std::ceil(measure.lineHeight(l.font));
    l.time = MotionTimeText(content.motionTime, content.numberStyle);
    // As wide as the longest time the motion shows, so that the box stands still while it plays.
    const double end = content.motion ? content.motion->endNs() : 0;
    // Without a motion the end is 0 and the current time decides.
    const double latest = std::max(end, content.motionTime);
    double width = std::max(measure.width(MotionTimeText(0, content.numberStyle), l.font),
                            measure.width(MotionTimeText(latest, content.numberStyle), l.font));
    int rows = 1;
    if (content.arrows) {
        l.swatch = motion::swatchLength * legendGrowth(display);
        l.gap = motion::swatchGap * legendGrowth(display);
        l.velocityName = measure.width(VelocityArrowName(), l.font);
        l.forceName = measure.width(ForceArrowName(), l.font);
        // Must match the steps composeLegend takes: swatch, gap, name, then two gaps before the
        // next swatch. With swatches of 20, gaps of 4 and names of 50 and 40 this is 48 + 8 + 90 =
        // 146.
        const double arrows = 2 * (l.swatch + l.gap) + 2 * l.gap + l.velocityName + l.forceName;
        width = std::max(width, arrows);
        // The sentence is broken to the width already needed, so it adds rows rather than width;
        // only a single word that is too long widens the box afterwards.
        l.sentence = brokenLines(SameForceSentence(content.numberStyle), width, l.font, measure);
        for (const std::string& line : l.sentence)
            width = std::max(width, measure.width(line, l.font));
        // One row for the two arrows besides the sentence: three lines of sentence make five rows
        // with the time.
        rows += 1 + int(l.sentence.size());
    }
    l.size = {0, 0, std::ceil(width) + 2 * legend::padding, rows * l.row + 2 * legend::padding};
    return l;
}

void composeLegend(Scene& scene, const AreaContent& content, const AreaDisplay& display, const TextMeasure& measure)
{
    const LegendLayout l = legendLayout(content, display, measure);
    // The place depends on the size, so the layout has to be complete before this call.
    const Box box = MotionLegendPlace(l.size, content, display, measure);
    legendGround(scene, box);
    const double x = box.x + legend::padding;
    const double w = box.w - 2 * legend::padding;
    double y = box.y + legend::padding;
    scene.text(l.time, l.font, kBlack, {x, y, w, l.row}, HAlign::Left, VAlign::Middle);
    y += l.row;
    if (!content.arrows)
        return;
    const double middle = y + l.row / 2;
    double at = x;
    const struct
    {
        std::string name;
        double width;
        Rgba colour;
    } arrows[] = {{VelocityArrowName(), l.velocityName, ColourOf(motion::velocity)},
                  {ForceArrowName(), l.forceName, ColourOf(motion::force)}};
    for (const auto& a : arrows) {
        // The same style as the arrows in flight, so the key also thickens in projector mode. The
        // white ground makes a halo needless.
        const ArrowStyle style = arrowStyle(display, a.colour);
        arrow(scene, {at, middle}, {at + l.swatch, middle}, style.pen, style);
        at += l.swatch + l.gap;
        // One pixel more than measured, so that the name does not fill its box to the very edge.
        scene.text(a.name, l.font, kBlack, {at, y, a.width + 1, l.row}, HAlign::Left, VAlign::Middle);
        at += a.width + 2 * l.gap;
    }
    y += l.row;
    for (const std::string& line : l.sentence) {
        scene.text(line, l.font, kBlack, {x, y, w, l.row}, HAlign::Left, VAlign::Middle);
        y += l.row;
    }
}

// The values of the electron picked, in a box beside its dot that stays inside the area.
void composeValues(Scene& scene, const Electron& electron, const AreaContent& content, const AreaDisplay& display,
                   const TextMeasure& measure)
{
    const auto lines = ElectronValueTexts(electron, content.numberStyle);
    const Font font = legendFont(display);
    const double row = std::ceil(measure.lineHeight(font));
    double width = 0;
    for (const std::string& line : lines)
        width = std::max(width, measure.width(line, font));
    const double w = std::ceil(width) + 2 * legend::padding;
    const double h = kValueLines * row + 2 * legend::padding;
    const AreaPoint c = centred(electron.position);
    const double reach = ElectronDotRadius(display) + motion::valueGap;
    // First choice is below and to the right of the dot; each axis then flips by itself if the box
    // would pass the area's edge. In an area 570 high, a dot at y = 540 with a reach of 10 and a
    // box 60 high would end at 610, so the box starts at 470 instead.
    Box box{c.x + reach, c.y + reach, w, h};
    if (box.right() > kAreaWidth)
        box.x = c.x - reach - w;
    if (box.bottom() > kAreaHeight)
        box.y = c.y - reach - h;
    // A flipped box can pass the opposite edge, so it is pushed back in. The inner max keeps the
    // upper limit from going negative for a box larger than the area, as std::clamp needs ordered
    // limits.
    box.x = std::clamp(box.x, 0.0, std::max(0.0, kAreaWidth - w));
    box.y = std::clamp(box.y, 0.0, std::max(0.0, kAreaHeight - h));
    legendGround(scene, box);
    double y = box.y + legend::padding;
    for (const std::string& line : lines) {
        scene.text(line, font, kBlack, {box.x + legend::padding, y, w - 2 * legend::padding, row}, HAlign::Left,
                   VAlign::Middle);
        y += row;
    }
}

} // namespace

double ElectronDotRadius(const AreaDisplay& display)
{
    double radius = motion::dotRadius;
    // The share of the screen's height is the dot's diameter in screen pixels: a share of 0.02 of
    // 1080 at scale 2 is 21.6, then 10.8 area pixels, and a radius of 5.4. Without a positive
    // scale there is nothing to divide by, and the plain radius stays.
    if (display.projector() && display.scale > 0)
        radius = std::max(radius, motion::dotScreenShare * display.screenHeight / display.scale / 2);
    return radius;
}

AreaPoint VelocityArrowTip(const Electron& electron)
{
    // Proportional to v/c, so electrons near the speed of light get arrows of nearly equal length
    // though their momenta differ.
    const double length = electron.beta * motion::velocityPixelsPerC;
    return {electron.position.x + electron.direction.x * length, electron.position.y + electron.direction.y * length};
}

std::optional<AreaPoint> ForceArrowTip(const Electron& electron)
{
    // Outside the field there is no arrow at all, rather than one of length zero.
    if (!electron.inField)
        return std::nullopt;
    const double length = electron.forcePiconewton * motion::forcePixelsPerPiconewton;
    return AreaPoint{electron.position.x + electron.forceDirection.x * length,
                     electron.position.y + electron.forceDirection.y * length};
}

Box MotionLegendSize(const AreaContent& content, const AreaDisplay& display, const TextMeasure& measure)
{
    // The same layout the drawing uses, so a place reckoned from this size fits the box that
    // appears.
    return legendLayout(content, display, measure).size;
}

Scene ComposeMotion(const AreaContent& content, const AreaDisplay& display, const TextMeasure& measure)
{
    Scene scene;
    // Without a motion not even the legend is drawn.
    if (!content.motion)
        return scene;
    // One snapshot serves both arrows and dots, so they cannot drift apart.
    const auto electrons = content.motion->electrons(content.motionTime);
    if (content.arrows) {
        // Every casing first, so that none cuts through another electron's arrow.
        const ArrowStyle velocity = arrowStyle(display, ColourOf(motion::velocity));
        const ArrowStyle force = arrowStyle(display, ColourOf(motion::force));
        // The first round draws the halos, the second the pens. Within a round the force comes
        // before the velocity, which lies on top where the two meet at the tail.
        for (const bool casing : {true, false})
            for (const auto& e : electrons) {
                if (!e)
                    continue;
                const AreaPoint tail = centred(e->position);
                if (const auto tip = ForceArrowTip(*e))
                    arrow(scene, tail, centred(*tip), casing ? force.halo : force.pen, force);
                arrow(scene, tail, centred(VelocityArrowTip(*e)), casing ? velocity.halo : velocity.pen, velocity);
            }
    }
    // Dots follow the arrows so that they cover the tails, which start at the dots' centres.
    const double radius = ElectronDotRadius(display);
    for (const auto& e : electrons) {
        if (!e)
            continue;
        scene.dot(centred(e->position), radius + motion::haloWidth, ColourOf(motion::halo));
        scene.dot(centred(e->position), radius, rayInk(content, e->ray));
    }
    composeLegend(scene, content, display, measure);
    // The pick can outlast its electron: once that has left the area, electron() gives none and
    // the box disappears. The box is composed last, so it lies over the legend.
    if (content.pickedElectron)
        if (const auto picked = content.motion->electron(*content.pickedElectron, content.motionTime))
            composeValues(scene, *picked, content, display, measure);
    return scene;
}

std::optional<int> ElectronAt(const Motion& motion, double t, AreaPoint point, const AreaDisplay& display)
{
    // The margin lets a near miss count; the dot's own radius is included, so the target grows
    // with the dot in projector mode.
    const double reach = ElectronDotRadius(display) + look::motion::pickMargin;
    // Squared distances are compared, which needs no root. With a reach of 10, a point 6 across
    // and 8 down gives 36 + 64 = 100 and still hits.
    double nearest = reach * reach;
    std::optional<int> found;
    for (const auto& e : motion.electrons(t)) {
        if (!e)
            continue;
        // The point is compared with the centre as drawn, so it must be in drawing coordinates,
        // half a pixel on from the core's.
        const AreaPoint c = centred(e->position);
        const double d = (point.x - c.x) * (point.x - c.x) + (point.y - c.y) * (point.y - c.y);
        // The later of two equally near dots is drawn over the earlier.
        if (d <= nearest) {
            nearest = d;
            found = e->ray;
        }
    }
    return found;
}

} // namespace sim
