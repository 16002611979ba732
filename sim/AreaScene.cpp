/*
 * Turns an AreaContent and an AreaDisplay into Scenes, a layer at a time; the code here keeps no
 * state between calls, so a changed value shows once the layer is composed again. Sizes and places
 * come from small helpers used both by the functions that report a legend's box and by those that
 * draw it, so the two agree as long as they get the same content, display and TextMeasure. Placing
 * runs one way to avoid circular calls: the screen with its caption and spectrum first, then the
 * colour and time mark legends against it, then the motion's legend, and the beam's legend last.
 * ComposeArea stacks the layers in drawing order, each covering the ones before.
 */
#include "AreaScene.h"

#include "BeamScene.h"
#include "InstrumentTexts.h"
#include "MotionScene.h"
#include "PhysicsTexts.h"
#include "PicturePlaces.h"
#include "RayStyle.h"
#include "SharedData.h"
#include "TimeMarks.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace sim {

namespace {

namespace grid = look::grid;
namespace legend = look::legend;
namespace screen = look::screen;
namespace sign = look::fieldSign;
namespace drawings = look::drawings;

constexpr Box kArea{0, 0, double(kAreaWidth), double(kAreaHeight)};
// The core's points name a pixel's centre by its own coordinates; pixel (x, y) covers [x, x + 1).
constexpr double kPixelCentre = 0.5;

// Scenes measure from pixel edges, the core from pixel centres, so each core point must pass
// through here exactly once before it is drawn: (100, 40) becomes (100.5, 40.5). Left out, a line
// sits half a pixel up and left of the tracer's picture; applied twice, half a pixel down and
// right.
AreaPoint centred(const AreaPoint& p)
{
    return {p.x + kPixelCentre, p.y + kPixelCentre};
}

Rgba colourOf(TColor c)
{
    return {redOf(c), greenOf(c), blueOf(c), 255};
}

// The rays drawn as lines, their time marks, circles and exit rays all take their colour here,
// which keeps everything belonging to one ray in the same colour. The index counts from 0.
Rgba rayColour(const AreaContent& content, int ray)
{
    return colourOf(RayColour(ray, content.coloursByMomentum, clBlue, content.momentaDiffer));
}

Font layoutFont(double pixelSize, bool bold = false)
{
    return {FontFamily::Layout, pixelSize, bold};
}

// A legend's white box with its frame; its words go inside the padding.
void legendBox(Scene& scene, const Box& box)
{
    scene.fill(box, kWhite);
    scene.frame(box, {ColourOf(legend::frame), 1});
}

// The padding comes off both sides, so a box must be at least twice the padding wide and high; the
// legends' boxes are sized with that allowance added.
Box inside(const Box& box, double padding)
{
    return {box.x + padding, box.y + padding, box.w - 2 * padding, box.h - 2 * padding};
}

double captionHeight()
{
    return screen::captionPixelSize + screen::captionGap;
}

// The focused line is thicker, and the caption's box is computed from this same width, so focus
// can shift the caption and with it the legends that keep clear of it.
int screenLineWidth(const AreaDisplay& display)
{
    return display.screenFocused ? screen::focusedLineWidth : 1;
}

// The caption is measured in the same bold font composeScreen writes it in; the extra pixel leaves
// room for a fractional text width.
Box screenCaptionBox(const AreaContent& content, const AreaDisplay& display, const TextMeasure& measure)
{
    const double width = measure.width(content.screenCaption, layoutFont(screen::captionPixelSize, true)) + 1;
    return ScreenCaptionBox(content.screenRow, screenLineWidth(display), width, captionHeight(),
                            AreaTextSizesFor(display).labels);
}

// The rows the screen takes: its line, the rings of the crossings and its caption.
Box screenBand(const AreaContent& content, const AreaDisplay& display, const TextMeasure& measure)
{
    const Box caption = screenCaptionBox(content, display, measure);
    // The rings are centred on the row's middle with radius hitRadius + 0.5, so their outline
    // reaches hitRadius plus half the pen beyond the row's edges. This reach adds another half
    // pixel and half a pen as clearance. The row itself is one pixel high, hence the + 1 in the
    // bottom but not in the top.
    const double reach = screen::hitRadius + 0.5 + screen::hitPenWidth;
    const double top = std::min(caption.y, content.screenRow - reach);
    const double bottom = std::max(caption.bottom(), content.screenRow + 1 + reach);
    // The band spans the full width, so a legend can only escape it upwards or downwards, which is
    // the way clearOf moves boxes.
    return {0, top, double(kAreaWidth), bottom - top};
}

// Moves the box off each obstacle it covers: just above it, or just below it where there is no
// room above; again while it covers one it was moved onto.
Box clearOf(Box box, const std::vector<Box>& obstacles)
{
    // Leaving one obstacle can land the box on another already checked, so the whole list is gone
    // through again until a pass moves nothing. The limit of one round more than there are
    // obstacles ends the search when two of them keep sending the box back and forth.
    for (std::size_t round = 0; round <= obstacles.size(); ++round) {
        bool moved = false;
        for (const Box& obstacle : obstacles) {
            if (!box.overlaps(obstacle))
                continue;
            // With a margin of 4, a box 20 high that covers an obstacle at y = 500 goes to 500 - 4
            // - 20 = 476. For an obstacle at y = 15 that would be -9, outside the area, so the box
            // goes 4 below the obstacle's bottom instead.
            const double above = obstacle.y - legend::margin - box.h;
            box.y = above >= 0 ? above : obstacle.bottom() + legend::margin;
            moved = true;
        }
        if (!moved)
            break;
    }
    return box;
}

// What the screen takes: its band and, with a beam, the spectrum on it.
std::vector<Box> screenObstacles(const AreaContent& content, const AreaDisplay& display, const TextMeasure& measure)
{
    // Without the screen there are no obstacles, and clearOf then returns the box where it was.
    if (!content.screen)
        return {};
    std::vector<Box> obstacles{screenBand(content, display, measure)};
    if (const std::optional<Box> spectrum = BeamSpectrumBox(content, display, measure))
        obstacles.push_back(*spectrum);
    return obstacles;
}

// A legend at the foot of the area stays there unless the screen passes through it; then it
// stands just above the screen, or just below it where there is no room above.
Box clearOfScreen(Box box, const AreaContent& content, const AreaDisplay& display, const TextMeasure& measure)
{
    return clearOf(box, screenObstacles(content, display, measure));
}

Box colourLegendPlace(const AreaDisplay& display, const TextMeasure& measure)
{
    const AreaTextSizes sizes = AreaTextSizesFor(display);
    const Font font = layoutFont(sizes.legend);
    const double words = measure.width(std::string(texts::legend::smallMomentum), font)
        + measure.width(std::string(texts::legend::largeMomentum), font);
    // One gap before the first swatch and one after each, the last of which separates it from the
    // right-hand words. composeColourLegend steps through the swatches with the same lengths, so a
    // change of spacing must be made in both.
    const int swatches = kRayCount * (legend::swatchLength + legend::swatchGap) + legend::swatchGap;
    const double w = std::ceil(words) + swatches + 2 * legend::padding;
    const double h = std::ceil(measure.lineHeight(font)) + 2 * legend::padding;
    return LegendBox(w, h, sizes.labels);
}

Box timeMarkLegendPlace(const AreaContent& content, const AreaDisplay& display, const TextMeasure& measure)
{
    const Font font = layoutFont(AreaTextSizesFor(display).legend);
    const double w = std::ceil(measure.width(TimeMarkLegend(content.numberStyle), font)) + 2 * legend::padding;
    const double h = std::ceil(measure.lineHeight(font)) + 2 * legend::padding;
    // Anchored by its right and bottom edges, so longer words or larger text make it grow to the
    // left and upwards.
    return {kAreaWidth - look::timeMarks::legendRight - w, kAreaHeight - look::timeMarks::legendBottom - h, w, h};
}

// The readout's box: a label sizes itself to its text.
Box readoutPlace(const AreaContent& content, const TextMeasure& measure)
{
    Box box = content.readoutBox;
    // The width is cut off at the area's right edge; position and height stay as the form gives
    // them. The grid's labels avoid this same box, so they follow the readout as its text grows.
    box.w = std::min(std::ceil(measure.width(content.readout, content.readoutFont)), kAreaWidth - box.x);
    return box;
}

// What the grid's labels keep clear of: the field map's own words and the readout, which lies
// over the ground and would hide a label under it.
std::vector<Box> gridObstacles(const AreaContent& content, const TextMeasure& measure)
{
    std::vector<Box> boxes;
    for (const auto& r : grid::keepClear)
        boxes.push_back({double(r[0]), double(r[1]), double(r[2]), double(r[3])});
    // An empty readout hides nothing, so the labels may use its place.
    if (!content.readout.empty())
        boxes.push_back(readoutPlace(content, measure));
    return boxes;
}

// The result points into the vector passed in and is valid only while that vector lives unchanged;
// nullptr means the place is free. Of several overlaps it gives the first in the list, not the
// nearest.
const Box* firstOverlap(const Box& box, const std::vector<Box>& obstacles)
{
    const auto it = std::find_if(obstacles.begin(), obstacles.end(), [&](const Box& o) { return box.overlaps(o); });
    return it == obstacles.end() ? nullptr : &*it;
}

void composeGrid(Scene& scene, int labelPixelSize, const std::vector<Box>& obstacles, const TextMeasure& measure)
{
    // A label's distance in pixels. Only lines at its multiples get the labelled colour, and the
    // number written is the count of grid steps: with a step of 10 and a label at every 5th line,
    // the line at 150 reads 15.
    const int labelled = grid::step * grid::labelEvery;
    for (int x = grid::step; x < kAreaWidth; x += grid::step)
        scene.fill({double(x), 0, 1, double(kAreaHeight)}, ColourOf(x % labelled == 0 ? grid::lineLabelled : grid::line));
    for (int y = grid::step; y < kAreaHeight; y += grid::step)
        scene.fill({0, double(y), double(kAreaWidth), 1}, ColourOf(y % labelled == 0 ? grid::lineLabelled : grid::line));

    // Labels along the top edge right of their lines, along the left edge above them; where
    // something covers that place ("LINAC"), the label goes under its line, right of whatever covers
    // that place too (the readout, when the labels are large): above the line right of "LINAC" it
    // would lie on the beam.
    const Font font = layoutFont(labelPixelSize);
    const Rgba ink = ColourOf(grid::label);
    const double height = labelPixelSize + 2;
    const double inset = grid::labelInset;
    for (int x = labelled; x < kAreaWidth; x += labelled) {
        std::string label = GridLabelText(x / grid::step);
        // A label that would run past the right edge is dropped, while its line stays.
        if (x + inset + measure.width(label, font) < kAreaWidth)
            scene.text(std::move(label), font, ink, {x + inset, inset, double(labelled), height});
    }
    for (int y = labelled; y < kAreaHeight; y += labelled) {
        std::string label = GridLabelText(y / grid::step);
        // The places the label's letters take, measured as the font sets them.
        const double width = std::ceil(measure.width(label, font));
        const double lineHeight = measure.lineHeight(font);
        // Tested with the measured line height rather than the nominal text height, so that the
        // test covers the space the font really takes.
        const Box above{inset, y - lineHeight, width, lineHeight};
        if (firstOverlap(above, obstacles)) {
            // Starts one pixel down because the grid line itself fills the pixel row at y.
            Box below{inset, y + 1.0, width, lineHeight};
            // Each pass moves the label to the right end of whatever covers it and tests the whole
            // list again, since the new place may be covered by another obstacle. It only ever
            // moves right, so no obstacle is met twice and the loop ends.
            while (const Box* covering = firstOverlap(below, obstacles))
                below.x = covering->right() + inset;
            scene.text(std::move(label), font, ink, {below.x, y + 1.0, double(labelled), height});
            continue;
        }
        scene.text(std::move(label), font, ink, {above.x, y - height, double(labelled), height}, HAlign::Left,
                   VAlign::Bottom);
    }
}

// ⊗: the field points into the screen, away from the viewer.
void composeFieldSign(Scene& scene)
{
    const AreaPoint c{sign::centre[0] + kPixelCentre, sign::centre[1] + kPixelCentre};
    const double r = sign::radius;
    const Pen pen{ColourOf(sign::ink), double(sign::lineWidth)};
    scene.ring(c, r, pen);
    // 0.7071 is about 1/√2: an arm end that far from the centre in both x and y lies at distance
    // r, so the cross's diagonals end on the ring. For r = 10 the ends are 7.071 away on each
    // axis.
    const double arm = r * 0.7071;
    scene.line({c.x - arm, c.y - arm}, {c.x + arm, c.y + arm}, pen);
    scene.line({c.x - arm, c.y + arm}, {c.x + arm, c.y - arm}, pen);
    // The label's box starts level with the ring's top and is as high as the ring's pixels, so
    // centring the text in it lines it up with the middle of the sign.
    scene.text(std::string(texts::measure::fieldSign), layoutFont(sign::labelPixelSize, true), ColourOf(sign::ink),
               {double(sign::centre[0] + sign::radius + sign::labelGap), double(sign::centre[1] - sign::radius),
                3.0 * r, 2.0 * r + 1},
               HAlign::Left, VAlign::Middle);
}

void composeColourLegend(Scene& scene, const AreaContent& content, const AreaDisplay& display, const TextMeasure& measure)
{
    // Dereferenced unchecked: call this only with coloursByMomentum set, as ComposeOverRays does.
    const Box box = *ColourLegendBox(content, display, measure);
    const Font font = layoutFont(AreaTextSizesFor(display).legend);
    legendBox(scene, box);
    const Box words = inside(box, legend::padding);
    const std::string small(texts::legend::smallMomentum);
    scene.text(small, font, kBlack, words, HAlign::Left, VAlign::Middle);
    scene.text(std::string(texts::legend::largeMomentum), font, kBlack, words, HAlign::Right, VAlign::Middle);
    double x = words.x + measure.width(small, font) + legend::swatchGap;
    const double middle = words.y + words.h / 2;
    for (int ray = 0; ray < kRayCount; ++ray) {
        // Coloured by momentum whatever the rays shown have in common, so the legend keeps its
        // whole scale even when momentaDiffer is false.
        scene.fill({x, middle - legend::swatchWidth / 2.0, double(legend::swatchLength), double(legend::swatchWidth)},
                   colourOf(RayColour(ray, true)));
        x += legend::swatchLength + legend::swatchGap;
    }
}

void composeTimeMarkLegend(Scene& scene, const AreaContent& content, const AreaDisplay& display,
                           const TextMeasure& measure)
{
    // Needs timeMarks set, since the box is empty otherwise; ComposeOverRays checks it first.
    const Box box = *TimeMarkLegendBox(content, display, measure);
    legendBox(scene, box);
    scene.text(TimeMarkLegend(content.numberStyle), layoutFont(AreaTextSizesFor(display).legend), kBlack, inside(box, legend::padding),
               HAlign::Left, VAlign::Middle);
}

void composeScreen(Scene& scene, const AreaContent& content, const AreaDisplay& display, const TextMeasure& measure)
{
    const int lineWidth = screenLineWidth(display);
    const Rgba ink = ColourOf(screen::line);
    // The integer division keeps an odd width centred on the row: a width of 3 at row 400 fills
    // rows 399 to 401, a width of 1 only row 400.
    scene.fill({0, double(content.screenRow - lineWidth / 2), double(kAreaWidth), double(lineWidth)}, ink);
    scene.text(content.screenCaption, layoutFont(screen::captionPixelSize, true), ink,
               screenCaptionBox(content, display, measure), HAlign::Left, VAlign::Middle);
    const Pen pen{ColourOf(screen::hit), screen::hitPenWidth};
    // Tests whether there is a crossing, not its value, so one at x = 0 still gets its ring.
    for (const auto& hit : content.hits)
        if (hit)
            scene.ring({*hit + kPixelCentre, content.screenRow + kPixelCentre}, screen::hitRadius + 0.5, pen);
}


// A line of the drawings: this many area pixels wide, and in projector mode wide enough to be seen
// from the back, as the rays are.
double drawingWidth(double width, const AreaDisplay& display)
{
    return display.projector() ? std::max(width, look::rays::minScreenWidth / display.scale) : width;
}

Rgba withOpacity(Rgba colour, int opacity)
{
    colour.a = opacity;
    return colour;
}

// `labels`: where the lengths of the circles before stand; this one's goes below those it would cover.
void composeCircle(Scene& scene, const CircleDrawing& d, const AreaContent& content, const AreaDisplay& display,
                   const TextMeasure& measure, std::vector<Box>& labels)
{
    // CircleDrawing counts rays from 1, rayColour from 0.
    const Rgba ink = rayColour(content, d.ray - 1);
    const AreaPoint centre = centred(d.circle.centre);
    scene.ring(centre, d.circle.radius, {withOpacity(ink, drawings::circleOpacity), drawingWidth(drawings::circleWidth, display)});
    const Pen pen{ink, drawingWidth(drawings::radiusWidth, display)};
    const double arm = drawings::centreArm;
    scene.line({centre.x - arm, centre.y}, {centre.x + arm, centre.y}, pen);
    scene.line({centre.x, centre.y - arm}, {centre.x, centre.y + arm}, pen);
    scene.line(centre, centred(d.radius.to), pen);
    // The length beside the radius's middle, on the side away from the centre's cross.
    const std::string text = CircleRadiusText(d.circle.radius, content.numberStyle);
    const Font font = layoutFont(AreaTextSizesFor(display).legend);
    const double padding = drawings::labelPadding;
    const double w = std::ceil(measure.width(text, font)) + 2 * padding;
    const double h = std::ceil(measure.lineHeight(font)) + 2 * padding;
    const AreaPoint at = centred(d.label);
    // Right of the point and centred on its height; where that would cross the right edge, the box
    // is mirrored to the left with the same gap.
    Box box{at.x + drawings::labelGap, at.y - h / 2, w, h};
    if (box.right() > kAreaWidth)
        box.x = at.x - drawings::labelGap - w;
    // After a move the earlier labels are all tested again, as the new place may cover one already
    // passed. The box only moves down, and the loop ends only because boxes that merely touch do
    // not count as overlapping.
    for (bool moved = true; moved;) {
        moved = false;
        for (const Box& other : labels)
            if (box.overlaps(other)) {
                box.y = other.bottom();
                moved = true;
            }
    }
    // Recorded at its final place, so labels of later circles avoid it; the order of the circles
    // decides which label keeps its first place.
    labels.push_back(box);
    // In the ray's colour, which tells the lengths of several circles apart.
    scene.fill(box, ColourOf(drawings::labelGround));
    scene.text(text, font, ink, inside(box, padding), HAlign::Left, VAlign::Middle);
}

void composeConstruction(Scene& scene, const BarberConstruction& c, const AreaContent& content,
                         const AreaDisplay& display)
{
    // Drawn first, so that the line and the three points lie on top of the translucent exit rays.
    // The position in exitRays is taken as the ray's index for its colour.
    for (std::size_t r = 0; r < c.exitRays.size(); ++r)
        scene.line(centred(c.exitRays[r].from), centred(c.exitRays[r].to),
                   {withOpacity(rayColour(content, int(r)), drawings::exitRayOpacity),
                    drawingWidth(drawings::exitRayWidth, display)});
    const Rgba ink = ColourOf(drawings::line);
    scene.line(centred(c.line.from), centred(c.line.to), {ink, drawingWidth(drawings::lineWidth, display)});
    for (const AreaPoint& p : {c.source, c.centre, c.image})
        scene.dot(centred(p), drawings::pointRadius, ink);
}

} // namespace

// Measuring and drawing both take their sizes from here; a size worked out elsewhere would let
// text outgrow its box.
AreaTextSizes AreaTextSizesFor(const AreaDisplay& display)
{
    return {LegiblePixelSize(grid::labelPixelSize, display.screenHeight, display.scale),
            LegiblePixelSize(legend::pixelSize, display.screenHeight, display.scale)};
}

bool RaysAsPicture(const AreaDisplay& display)
{
    // Scales 1, 2 and 2.0004 give the picture, 1.5 gives lines. The tolerance absorbs rounding in
    // a computed scale, but not below 1: 0.9995 is near enough to 1 yet still gives lines.
    return !display.projector() && std::abs(display.scale - std::round(display.scale)) < 1e-3
        && display.scale >= 1;
}

std::optional<Box> ColourLegendBox(const AreaContent& content, const AreaDisplay& display, const TextMeasure& measure)
{
    if (!content.coloursByMomentum)
        return std::nullopt;
    return clearOfScreen(colourLegendPlace(display, measure), content, display, measure);
}

std::optional<Box> TimeMarkLegendBox(const AreaContent& content, const AreaDisplay& display, const TextMeasure& measure)
{
    if (!content.timeMarks)
        return std::nullopt;
    return clearOfScreen(timeMarkLegendPlace(content, display, measure), content, display, measure);
}

std::optional<Box> MotionLegendBox(const AreaContent& content, const AreaDisplay& display, const TextMeasure& measure)
{
    if (!content.motion)
        return std::nullopt;
    return MotionLegendPlace(MotionLegendSize(content, display, measure), content, display, measure);
}

// Only the size's width and height are used. The legend starts at the usual legend place, and the
// colour legend, when shown, counts as an obstacle, which is what stacks the two.
Box MotionLegendPlace(const Box& size, const AreaContent& content, const AreaDisplay& display,
                      const TextMeasure& measure)
{
    // Stacked over the colour legend, clear of the screen.
    std::vector<Box> obstacles = screenObstacles(content, display, measure);
    if (const auto colours = ColourLegendBox(content, display, measure))
        obstacles.push_back(*colours);
    return clearOf(LegendBox(size.w, size.h, AreaTextSizesFor(display).labels), obstacles);
}

std::optional<Box> BeamSpectrumBox(const AreaContent& content, const AreaDisplay& display, const TextMeasure& measure)
{
    if (!content.screen || !content.beam)
        return std::nullopt;
    // Composes the spectrum just to learn its extent, using the same caption box as
    // ComposeOverRays, so the reported place matches the drawn one. It must not ask for a legend's
    // place, because the legends are placed around this box.
    return ComposeBeamSpectrum(content, display, measure, screenCaptionBox(content, display, measure)).extent;
}

std::optional<Box> BeamLegendBox(const AreaContent& content, const AreaDisplay& display, const TextMeasure& measure)
{
    if (!content.beam)
        return std::nullopt;
    const Box size = BeamLegendSize(content, display, measure);
    // The other legends are obstacles here, so this one has to be placed last; letting one of them
    // avoid the beam's legend in turn would make the calls circular.
    std::vector<Box> obstacles = screenObstacles(content, display, measure);
    for (const auto& other : {ColourLegendBox(content, display, measure), TimeMarkLegendBox(content, display, measure),
                              MotionLegendBox(content, display, measure)})
        if (other)
            obstacles.push_back(*other);
    return clearOf(LegendBox(size.w, size.h, AreaTextSizesFor(display).labels), obstacles);
}

Scene ComposeGround(const AreaContent& content, const AreaDisplay& display, const TextMeasure& measure)
{
    Scene scene;
    // The field map fills the whole area and so has to come first; the grid and the sign go on
    // top.
    scene.image(Picture::FieldMap, kArea);
    if (content.grid)
        composeGrid(scene, AreaTextSizesFor(display).labels, gridObstacles(content, measure), measure);
    if (content.fieldSign)
        composeFieldSign(scene);
    return scene;
}

Scene ComposeReadout(const AreaContent& content, const TextMeasure& measure)
{
    Scene scene;
    const Box box = readoutPlace(content, measure);
    scene.fill(box, content.readoutGround);
    scene.text(content.readout, content.readoutFont, content.readoutInk, box, HAlign::Left, VAlign::Middle);
    return scene;
}

Scene ComposeRays(const AreaContent& content, const AreaDisplay& display)
{
    Scene scene;
    // The cloud goes in before the rays in both ways of drawing them, so they stay visible over
    // it.
    if (content.beam)
        scene.image(Picture::BeamCloud, kArea);
    // Without paths there is nothing to draw lines from, so the picture serves at any scale,
    // projector mode included.
    if (RaysAsPicture(display) || !content.paths) {
        scene.image(Picture::Rays, kArea);
    } else {
        // At least one area pixel wide, and in projector mode wide enough to be seen from the back.
        const double screenWidth = display.projector() ? look::rays::minScreenWidth : 1.0;
        // The width is in area pixels: one screen pixel at scale 0.5 takes 2, while at scale 1.5
        // the 0.67 is raised to 1. A cap name other than round or square gives Flat, a join name
        // other than round or bevel gives Miter.
        Pen pen{kBlack, std::max(1.0, screenWidth / display.scale),
                look::rays::lineCap == std::string_view("round") ? LineCap::Round
                    : look::rays::lineCap == std::string_view("square") ? LineCap::Square : LineCap::Flat,
                look::rays::lineJoin == std::string_view("round") ? LineJoin::Round
                    : look::rays::lineJoin == std::string_view("bevel") ? LineJoin::Bevel : LineJoin::Miter};
        for (std::size_t r = 0; r < content.paths->size(); ++r) {
            std::vector<AreaPoint> line = RayLine((*content.paths)[r]);
            for (AreaPoint& p : line)
                p = centred(p);
            // A ray of one point still shows as a dot.
            if (line.size() == 1)
                line.push_back(line.front());
            pen.colour = rayColour(content, int(r));
            scene.polyline(std::move(line), pen);
        }
    }
    // The marks come from the paths even when the rays are shown as a picture, so without paths
    // they are left out.
    if (content.timeMarks && content.paths) {
        const auto marks = TimeMarkPoints(*content.paths);
        for (std::size_t r = 0; r < marks.size(); ++r)
            for (const AreaPoint& mark : marks[r])
                scene.dot(centred(mark), look::timeMarks::radius, rayColour(content, int(r)));
    }
    return scene;
}

Scene ComposeDrawings(const AreaContent& content, const AreaDisplay& display, const TextMeasure& measure)
{
    Scene scene;
    if (content.construction)
        composeConstruction(scene, *content.construction, content, display);
    // Shared by the circles of this one call and filled as each is drawn; it starts empty, so
    // labels do not wander from one composition to the next.
    std::vector<Box> labels;
    for (const CircleDrawing& d : content.circles)
        composeCircle(scene, d, content, display, measure, labels);
    return scene;
}

// The drawings go in first so that legends and screen stay readable over them. Each legend is
// composed only under the condition that gives it a box, which the unchecked dereferences rely on.
Scene ComposeOverRays(const AreaContent& content, const AreaDisplay& display, const TextMeasure& measure)
{
    Scene scene = ComposeDrawings(content, display, measure);
    if (content.timeMarks)
        composeTimeMarkLegend(scene, content, display, measure);
    if (content.coloursByMomentum)
        composeColourLegend(scene, content, display, measure);
    if (content.beam)
        scene.append(ComposeBeamLegend(content, display, measure, *BeamLegendBox(content, display, measure)));
    if (content.screen && content.beam) {
        // Composed once and split, so that the screen's line, caption and rings lie between its
        // two parts.
        const BeamSpectrumScene spectrum
            = ComposeBeamSpectrum(content, display, measure, screenCaptionBox(content, display, measure));
        scene.append(spectrum.under);
        composeScreen(scene, content, display, measure);
        scene.append(spectrum.over);
    } else if (content.screen) {
        composeScreen(scene, content, display, measure);
    }
    return scene;
}

Scene ComposeArea(const AreaContent& content, const AreaDisplay& display, const TextMeasure& measure)
{
    Scene scene;
    // Everything appended up to unclip() is cut at the area's edges, such as a crossing's ring
    // close to the border; a new layer belongs between the two calls.
    scene.clip(kArea);
    scene.append(ComposeGround(content, display, measure));
    // The readout comes before the rays, which therefore cross over its ground instead of being
    // hidden by it.
    scene.append(ComposeReadout(content, measure));
    scene.append(ComposeRays(content, display));
    scene.append(ComposeMotion(content, display, measure));
    scene.append(ComposeOverRays(content, display, measure));
    scene.unclip();
    return scene;
}

} // namespace sim
