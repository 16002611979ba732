#include "AreaScene.h"

#include "InstrumentTexts.h"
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

constexpr Box kArea{0, 0, double(kAreaWidth), double(kAreaHeight)};
// The core's points name a pixel's centre by its own coordinates; pixel (x, y) covers [x, x + 1).
constexpr double kPixelCentre = 0.5;

AreaPoint centred(const AreaPoint& p)
{
    return {p.x + kPixelCentre, p.y + kPixelCentre};
}

Rgba colourOf(TColor c)
{
    return {redOf(c), greenOf(c), blueOf(c), 255};
}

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

Box inside(const Box& box, double padding)
{
    return {box.x + padding, box.y + padding, box.w - 2 * padding, box.h - 2 * padding};
}

double captionHeight()
{
    return screen::captionPixelSize + screen::captionGap;
}

int screenLineWidth(const AreaDisplay& display)
{
    return display.screenFocused ? screen::focusedLineWidth : 1;
}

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
    const double reach = screen::hitRadius + 0.5 + screen::hitPenWidth;
    const double top = std::min(caption.y, content.screenRow - reach);
    const double bottom = std::max(caption.bottom(), content.screenRow + 1 + reach);
    return {0, top, double(kAreaWidth), bottom - top};
}

// A legend at the foot of the area stays there unless the screen passes through it; then it
// stands just above the screen, or just below it where there is no room above.
Box clearOfScreen(Box box, const AreaContent& content, const AreaDisplay& display, const TextMeasure& measure)
{
    if (!content.screen)
        return box;
    const Box band = screenBand(content, display, measure);
    if (!box.overlaps(band))
        return box;
    const double above = band.y - legend::margin - box.h;
    box.y = above >= 0 ? above : band.bottom() + legend::margin;
    return box;
}

Box colourLegendPlace(const AreaDisplay& display, const TextMeasure& measure)
{
    const AreaTextSizes sizes = AreaTextSizesFor(display);
    const Font font = layoutFont(sizes.legend);
    const double words = measure.width(std::string(texts::legend::smallMomentum), font)
        + measure.width(std::string(texts::legend::largeMomentum), font);
    const int swatches = kRayCount * (legend::swatchLength + legend::swatchGap) + legend::swatchGap;
    const double w = std::ceil(words) + swatches + 2 * legend::padding;
    const double h = std::ceil(measure.lineHeight(font)) + 2 * legend::padding;
    return LegendBox(w, h, sizes.labels);
}

Box timeMarkLegendPlace(const AreaContent& content, const AreaDisplay& display, const TextMeasure& measure)
{
    const Font font = layoutFont(AreaTextSizesFor(display).legend);
    const double w = std::ceil(measure.width(TimeMarkLegend(content.style), font)) + 2 * legend::padding;
    const double h = std::ceil(measure.lineHeight(font)) + 2 * legend::padding;
    return {kAreaWidth - look::timeMarks::legendRight - w, kAreaHeight - look::timeMarks::legendBottom - h, w, h};
}

bool overlapsKeptClear(const Box& box)
{
    return std::any_of(grid::keepClear.begin(), grid::keepClear.end(), [&](const auto& r) {
        return box.overlaps({double(r[0]), double(r[1]), double(r[2]), double(r[3])});
    });
}

void composeGrid(Scene& scene, int labelPixelSize, const TextMeasure& measure)
{
    const int labelled = grid::step * grid::labelEvery;
    for (int x = grid::step; x < kAreaWidth; x += grid::step)
        scene.fill({double(x), 0, 1, double(kAreaHeight)}, ColourOf(x % labelled == 0 ? grid::lineLabelled : grid::line));
    for (int y = grid::step; y < kAreaHeight; y += grid::step)
        scene.fill({0, double(y), double(kAreaWidth), 1}, ColourOf(y % labelled == 0 ? grid::lineLabelled : grid::line));

    // Labels along the top edge right of their lines, along the left edge above them; where the
    // picture has words of its own ("LINAC"), the label goes under its line.
    const Font font = layoutFont(labelPixelSize);
    const Rgba ink = ColourOf(grid::label);
    const double height = labelPixelSize + 2;
    const double inset = grid::labelInset;
    for (int x = labelled; x < kAreaWidth; x += labelled) {
        std::string label = GridLabelText(x / grid::step);
        if (x + inset + measure.width(label, font) < kAreaWidth)
            scene.text(std::move(label), font, ink, {x + inset, inset, double(labelled), height});
    }
    for (int y = labelled; y < kAreaHeight; y += labelled) {
        std::string label = GridLabelText(y / grid::step);
        const Box above{inset, y - height, std::ceil(measure.width(label, font)), height};
        if (overlapsKeptClear(above))
            scene.text(std::move(label), font, ink, {inset, y + 1.0, double(labelled), height});
        else
            scene.text(std::move(label), font, ink, {inset, y - height, double(labelled), height}, HAlign::Left,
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
    const double arm = r * 0.7071;
    scene.line({c.x - arm, c.y - arm}, {c.x + arm, c.y + arm}, pen);
    scene.line({c.x - arm, c.y + arm}, {c.x + arm, c.y - arm}, pen);
    scene.text(std::string(texts::measure::fieldSign), layoutFont(sign::labelPixelSize, true), ColourOf(sign::ink),
               {double(sign::centre[0] + sign::radius + sign::labelGap), double(sign::centre[1] - sign::radius),
                3.0 * r, 2.0 * r + 1},
               HAlign::Left, VAlign::Middle);
}

void composeColourLegend(Scene& scene, const AreaContent& content, const AreaDisplay& display, const TextMeasure& measure)
{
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
        scene.fill({x, middle - legend::swatchWidth / 2.0, double(legend::swatchLength), double(legend::swatchWidth)},
                   colourOf(RayColour(ray, true)));
        x += legend::swatchLength + legend::swatchGap;
    }
}

void composeTimeMarkLegend(Scene& scene, const AreaContent& content, const AreaDisplay& display,
                           const TextMeasure& measure)
{
    const Box box = *TimeMarkLegendBox(content, display, measure);
    legendBox(scene, box);
    scene.text(TimeMarkLegend(content.style), layoutFont(AreaTextSizesFor(display).legend), kBlack, inside(box, legend::padding),
               HAlign::Left, VAlign::Middle);
}

void composeScreen(Scene& scene, const AreaContent& content, const AreaDisplay& display, const TextMeasure& measure)
{
    const int lineWidth = screenLineWidth(display);
    const Rgba ink = ColourOf(screen::line);
    scene.fill({0, double(content.screenRow - lineWidth / 2), double(kAreaWidth), double(lineWidth)}, ink);
    scene.text(content.screenCaption, layoutFont(screen::captionPixelSize, true), ink,
               screenCaptionBox(content, display, measure), HAlign::Left, VAlign::Middle);
    const Pen pen{ColourOf(screen::hit), screen::hitPenWidth};
    for (const auto& hit : content.hits)
        if (hit)
            scene.ring({*hit + kPixelCentre, content.screenRow + kPixelCentre}, screen::hitRadius + 0.5, pen);
}

} // namespace

AreaTextSizes AreaTextSizesFor(const AreaDisplay& display)
{
    return {LegiblePixelSize(grid::labelPixelSize, display.screenHeight, display.scale),
            LegiblePixelSize(legend::pixelSize, display.screenHeight, display.scale)};
}

bool RaysAsPicture(const AreaDisplay& display)
{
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

Scene ComposeGround(const AreaContent& content, const AreaDisplay& display, const TextMeasure& measure)
{
    Scene scene;
    scene.image(Picture::FieldMap, kArea);
    if (content.grid)
        composeGrid(scene, AreaTextSizesFor(display).labels, measure);
    if (content.fieldSign)
        composeFieldSign(scene);
    return scene;
}

Scene ComposeReadout(const AreaContent& content, const TextMeasure& measure)
{
    Scene scene;
    // A label sizes itself to its text.
    Box box = content.readoutBox;
    box.w = std::min(std::ceil(measure.width(content.readout, content.readoutFont)), kAreaWidth - box.x);
    scene.fill(box, content.readoutGround);
    scene.text(content.readout, content.readoutFont, content.readoutInk, box, HAlign::Left, VAlign::Middle);
    return scene;
}

Scene ComposeRays(const AreaContent& content, const AreaDisplay& display)
{
    Scene scene;
    if (RaysAsPicture(display) || !content.paths) {
        scene.image(Picture::Rays, kArea);
    } else {
        // At least one area pixel wide, and in projector mode wide enough to be seen from the back.
        const double screenWidth = display.projector() ? look::rays::minScreenWidth : 1.0;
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
    if (content.timeMarks && content.paths) {
        const auto marks = TimeMarkPoints(*content.paths);
        for (std::size_t r = 0; r < marks.size(); ++r)
            for (const AreaPoint& mark : marks[r])
                scene.dot(centred(mark), look::timeMarks::radius, rayColour(content, int(r)));
    }
    return scene;
}

Scene ComposeOverRays(const AreaContent& content, const AreaDisplay& display, const TextMeasure& measure)
{
    Scene scene;
    if (content.timeMarks)
        composeTimeMarkLegend(scene, content, display, measure);
    if (content.coloursByMomentum)
        composeColourLegend(scene, content, display, measure);
    if (content.screen)
        composeScreen(scene, content, display, measure);
    return scene;
}

Scene ComposeArea(const AreaContent& content, const AreaDisplay& display, const TextMeasure& measure)
{
    Scene scene;
    scene.clip(kArea);
    scene.append(ComposeGround(content, display, measure));
    scene.append(ComposeReadout(content, measure));
    scene.append(ComposeRays(content, display));
    scene.append(ComposeOverRays(content, display, measure));
    scene.unclip();
    return scene;
}

} // namespace sim
