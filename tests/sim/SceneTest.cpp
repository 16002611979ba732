/*
 * Composes scenes from hand-made contents and checks the lists of drawing primitives that come
 * out: their kinds, their order and their places. Helpers build a content, the Compose functions
 * turn it into a scene with a display and one shared font measure, and the scene is then searched
 * by kind or by text. Overlaps are judged on the ink of a text, worked out from its layout box and
 * alignment, not on the layout box itself. A content holds plain pointers to its motion, paths and
 * beam, so these must live for as long as scenes are composed from it. The last tests compare two
 * scenes and check which boxes are to be repainted between them.
 */
#include "AreaScene.h"
#include "BeamScene.h"
#include "FakeMeasure.h"
#include "FieldMap.h"
#include "InstrumentTexts.h"
#include "Motion.h"
#include "PhysicsTexts.h"
#include "PicturePlaces.h"
#include "PictureScenes.h"
#include "RayStyle.h"
#include "SharedData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace sim;

namespace {

// The same measure goes to the Compose functions and to inkOf, so that expected and composed
// positions rest on the same letter widths.
const FakeMeasure kMeasure;

// Gives the primitives of one kind in drawing order. The pointers lead into the scene's own
// vector, so the scene must outlive them and must not be added to while they are in use.
std::vector<const Primitive*> ofKind(const Scene& scene, PrimitiveKind kind)
{
    std::vector<const Primitive*> found;
    for (const Primitive& p : scene.primitives)
        if (p.kind == kind)
            found.push_back(&p);
    return found;
}

// Finds the first text that matches exactly, or gives nullptr. Where a text may occur twice, as a
// grid label does on two edges, this finds the one drawn first.
const Primitive* textOf(const Scene& scene, const std::string& text)
{
    for (const Primitive& p : scene.primitives)
        if (p.kind == PrimitiveKind::Text && p.text == text)
            return &p;
    return nullptr;
}

// The box a text's ink takes, as the fake font measures it.
Box inkOf(const Primitive& text)
{
    const double w = kMeasure.width(text.text, text.font);
    // A layout box may have no width: centred, a text 30 wide in a box at x = 100 with w = 0 gets
    // its ink from 100 + (0 - 30) / 2 = 85 to 115. A right-aligned one would run from 70 to 100.
    const double x = text.hAlign == HAlign::Left ? text.box.x
        : text.hAlign == HAlign::Right           ? text.box.right() - w
                                                 : text.box.x + (text.box.w - w) / 2;
    const double h = kMeasure.lineHeight(text.font);
    const double y = text.vAlign == VAlign::Top ? text.box.y
        : text.vAlign == VAlign::Bottom         ? text.box.bottom() - h
                                                : text.box.y + (text.box.h - h) / 2;
    return {x, y, w, h};
}

// Five electrons flying straight along rows 92 to 172, for as long as any motion of the picture.
const Motion& straightMotion()
{
    // Built once, on the first call, and kept until the program ends, because everythingOn stores
    // its address in contents that are returned by value.
    static const Motion motion = [] {
        TracedPaths paths;
        for (std::size_t r = 0; r < paths.size(); ++r) {
            paths[r].startVelocity = {300.0, 0.0};
            // One point per pixel column, 622 for each path, the last at x = 721. Path r stays on
            // row 92 + 20 * r, so r = 4 gives row 172.
            for (int x = 100; x <= 721; ++x)
                paths[r].points.push_back({double(x), 92.0 + 20 * r});
        }
        return Motion(paths, 2013);
    }();
    return motion;
}

AreaContent everythingOn(int screenRow)
{
    // Switches on each kind of mark at once, so that the marks compete for room. The beam stays
    // unset; tests that need one add it themselves.
    AreaContent c;
    c.grid = c.fieldSign = c.screen = c.coloursByMomentum = c.timeMarks = c.arrows = true;
    c.motion = &straightMotion();
    c.motionTime = 1.25;
    c.screenRow = screenRow;
    c.screenCaption = "Schirm";
    c.hits = {60.0, 180.0, 300.0, 420.0, 540.0};
    c.readout = "monoenergetisch";
    // The box gives the place and the height. Its width can be 0 because the ground drawn under
    // the readout takes its width from the text.
    c.readoutBox = {20, 112, 0, 16};
    return c;
}

// A beam of 2 000 electrons whose spectrum lies around x = 612 (σ 4,5 mm, 4,5 mm per %), with a
// slit of 2 mm in its middle.
BeamShown aBeam()
{
    BeamSummary summary;
    summary.setting.electrons = 2000;
    summary.momentumSigmaPercent = 1;
    BeamSpectrum& s = summary.spectrum;
    s.histogram.assign(kAreaWidth, 0);
    // A bell curve with its peak of 180 at column 612; the divisor 40.5 is 2 * 4.5 * 4.5, for a
    // sigma of 4.5 columns. At the outermost columns, 14 away, 180 * exp(-196 / 40.5) is about 1.4
    // and rounds to 1. So none of the 29 columns from 598 to 626 is empty, which the count of bars
    // in the spectrum's test relies on.
    for (int c = 598; c <= 626; ++c)
        s.histogram[std::size_t(c)] = int(std::lround(180 * std::exp(-(c - 612) * (c - 612) / 40.5)));
    s.reached = 2000;
    s.firstColumn = 598;
    s.lastColumn = 626;
    s.meanX = 612;
    s.sigmaMm = 4.5;
    s.referenceX = 612;
    s.dispersionMmPerPercent = 4.5;
    s.tickStepPercent = 1;
    // Seven ticks, 4.5 columns apart: -3 % lies at 598.5, 0 % at 612 and +3 % at 625.5, all within
    // the filled columns.
    for (int p = -3; p <= 3; ++p)
        s.ticks.push_back({double(p), 612 + 4.5 * p});
    summary.slit = SlitReading{{612, 2}, 360, 18, 0.13, 0.44};
    return BeamShownOf(summary, {});
}

// The screen's caption and the rings of its crossings.
std::vector<Box> screenMarks(const Scene& scene, const AreaContent& content)
{
    std::vector<Box> marks;
    // The caption goes in before the rings, because the beam's legend test takes the first of
    // these boxes for the caption.
    if (const Primitive* caption = textOf(scene, content.screenCaption))
        marks.push_back(inkOf(*caption));
    // A ring is stored as centre and radius, so its box runs one radius to each side: a radius of
    // 3 gives a box 6 wide and 6 high. The pen's width is not counted.
    for (const Primitive* ring : ofKind(scene, PrimitiveKind::Ring))
        marks.push_back({ring->centre.x - ring->radius, ring->centre.y - ring->radius, 2 * ring->radius, 2 * ring->radius});
    return marks;
}

} // namespace

TEST(AreaScene, WithEverythingOffIsTheFieldMapTheReadoutAndTheTracersRays)
{
    AreaContent content;
    content.readout = "monoenergetisch";
    content.readoutBox = {20, 112, 0, 16};
    const Scene scene = ComposeArea(content, {}, kMeasure);
    std::vector<PrimitiveKind> kinds;
    for (const Primitive& p : scene.primitives)
        kinds.push_back(p.kind);
    // The whole list is compared, so a primitive too many or in another place fails too. The Fill
    // and the Text are the readout; they come before the second Image, which makes the rays lie
    // over the readout.
    EXPECT_EQ(kinds, (std::vector<PrimitiveKind>{PrimitiveKind::Clip, PrimitiveKind::Image, PrimitiveKind::Fill,
                                                 PrimitiveKind::Text, PrimitiveKind::Image, PrimitiveKind::Unclip}));
    EXPECT_EQ(scene.primitives[1].picture, Picture::FieldMap);
    EXPECT_EQ(scene.primitives[4].picture, Picture::Rays);
    // The readout's ground is as wide as its text.
    EXPECT_DOUBLE_EQ(scene.primitives[2].box.w, std::ceil(kMeasure.width("monoenergetisch", content.readoutFont)));
}

// Composes the ground at one scale and three screen heights, since the size of the labels' letters
// may depend on the display, and checks at each that the labels still find free places.
TEST(AreaScene, GridHasALineEveryCentimetreAndItsLabelsKeepClearOfLinacAndTheReadout)
{
    AreaContent content;
    content.grid = true;
    content.readout = "Geschwindigkeitsdispersion: 5,0 %";
    content.readoutBox = {20, 112, 0, 16};
    // The composed scene is a temporary that ends with this statement. The box is therefore copied
    // out of it; a kept pointer would dangle.
    const Box readout = ofKind(ComposeReadout(content, kMeasure), PrimitiveKind::Fill).front()->box;
    for (const double screenHeight : {0.0, 1080.0, 1440.0}) {
        const AreaDisplay display{1.5, screenHeight};
        // With a line every 10 pixels and none on the edges, a width of 720 gives 720 / 10 - 1 =
        // 71 columns and a height of 570 gives 570 / 10 - 1 = 56 rows.
        const Scene scene = ComposeGround(content, display, kMeasure);
        // 71 columns and 56 rows of lines under the labels.
        EXPECT_EQ(ofKind(scene, PrimitiveKind::Fill).size(), std::size_t(71 + 56));
        // The left edge's "10 cm", at the height of LINAC and the readout (the top edge's comes first).
        const auto labels = ofKind(scene, PrimitiveKind::Text);
        // Both edges carry a label with this same text, so the search runs from the back to reach
        // the left edge's. The result is an iterator over pointers, hence the double dereference
        // below.
        const auto ten = std::find_if(labels.rbegin(), labels.rend(),
                                      [](const Primitive* p) { return p->text == GridLabelText(10); });
        ASSERT_NE(ten, labels.rend());
        for (const auto& r : look::grid::keepClear)
            EXPECT_FALSE(inkOf(**ten).overlaps({double(r[0]), double(r[1]), double(r[2]), double(r[3])}))
                << "at screen height " << screenHeight;
        // Every label's ink lies inside the area, and none lies under the readout, which hides it.
        for (const Primitive* label : ofKind(scene, PrimitiveKind::Text)) {
            EXPECT_LE(inkOf(*label).right(), kAreaWidth) << label->text;
            EXPECT_FALSE(inkOf(*label).overlaps(readout)) << label->text << " at screen height " << screenHeight;
        }
        // Never on the beam, which leaves LINAC along row 92 towards the magnet.
        EXPECT_FALSE(inkOf(**ten).overlaps({80, 91, 400, 3})) << "at screen height " << screenHeight;
        // Still beside its line: its letters end where the line is, or start just under it.
        EXPECT_TRUE(inkOf(**ten).bottom() == 100 || inkOf(**ten).y == 101) << inkOf(**ten).y;
    }
}

// One position of the screen and one display for the legend tests. The name becomes part of the
// test's name.
struct ScreenRowCase
{
    const char* name;
    int row;
    double scale;
    double screenHeight;
    // Cases that leave this out get the colour legend; a case that says false has one legend fewer
    // to place.
    bool coloursByMomentum = true;
};

// Adds nothing to the base class; it only ties the case type to the two tests below, so that each
// of them runs once for each case.
class LegendsBesideTheScreen : public testing::TestWithParam<ScreenRowCase>
{
};

// The legends stand at the foot of the area; the screen moved there must not disappear under them.
TEST_P(LegendsBesideTheScreen, CoverNeitherItsCaptionNorItsHits)
{
    const ScreenRowCase c = GetParam();
    AreaContent content = everythingOn(c.row);
    content.coloursByMomentum = c.coloursByMomentum;
    const AreaDisplay display{c.scale, c.screenHeight};
    const Scene scene = ComposeOverRays(content, display, kMeasure);
    std::vector<Box> legends;
    // The boxes are asked for with the same content and display as the scene above; with others
    // they would not belong to the marks they are compared with. A legend that is not shown gives
    // an empty optional and is left out.
    for (const auto& legend : {ColourLegendBox(content, display, kMeasure), TimeMarkLegendBox(content, display, kMeasure),
                               MotionLegendBox(content, display, kMeasure)})
        if (legend)
            legends.push_back(*legend);
    // Stops here if a legend is missing, since the loops below would pass without checking
    // anything on an empty list. Without colours by momentum the time marks' and the motion's
    // legends remain.
    ASSERT_EQ(legends.size(), c.coloursByMomentum ? 3u : 2u);
    for (const Box& legend : legends) {
        EXPECT_GE(legend.y, 0);
        EXPECT_LE(legend.bottom(), kAreaHeight);
        EXPECT_LE(legend.right(), kAreaWidth);
        for (const Box& mark : screenMarks(scene, content))
            EXPECT_FALSE(legend.overlaps(mark)) << "legend at y " << legend.y;
        // Nor do they cover the grid's labels.
        for (const Box& label : GridLabelBoxes(AreaTextSizesFor(display).labels))
            EXPECT_FALSE(legend.overlaps(label)) << "legend at y " << legend.y;
    }
    // Nor each other.
    for (std::size_t a = 0; a < legends.size(); ++a)
        for (std::size_t b = a + 1; b < legends.size(); ++b)
            EXPECT_FALSE(legends[a].overlaps(legends[b])) << "legends " << a << " and " << b;
}

// With a beam its legend joins the others, and its spectrum on the screen line is kept clear too.
TEST_P(LegendsBesideTheScreen, AndTheBeamsLegendAndSpectrumKeepClearOfThemAndTheScreen)
{
    const ScreenRowCase c = GetParam();
    // The content keeps a pointer to this beam, so it has to stay in scope until the last scene is
    // composed.
    const BeamShown beam = aBeam();
    // The case's coloursByMomentum is not taken over here, so the colour legend is on in each case
    // and its box can be dereferenced below.
    AreaContent content = everythingOn(c.row);
    content.beam = &beam;
    const AreaDisplay display{c.scale, c.screenHeight};
    const Scene scene = ComposeOverRays(content, display, kMeasure);
    const std::optional<Box> spectrum = BeamSpectrumBox(content, display, kMeasure);
    ASSERT_TRUE(spectrum);
    // The order matters: index 2 is the beam's legend, which is checked against the grid's labels
    // on its own further down.
    const std::vector<Box> legends = {*ColourLegendBox(content, display, kMeasure),
                                      *TimeMarkLegendBox(content, display, kMeasure),
                                      *BeamLegendBox(content, display, kMeasure)};
    const std::vector<Box> marks = screenMarks(scene, content);
    const std::vector<Box> gridLabels = GridLabelBoxes(AreaTextSizesFor(display).labels);
    for (std::size_t n = 0; n < legends.size(); ++n) {
        EXPECT_GE(legends[n].y, 0) << n;
        EXPECT_LE(legends[n].bottom(), kAreaHeight) << n;
        EXPECT_FALSE(legends[n].overlaps(*spectrum)) << n;
        for (const Box& mark : marks)
            EXPECT_FALSE(legends[n].overlaps(mark)) << n;
        for (std::size_t m = n + 1; m < legends.size(); ++m)
            EXPECT_FALSE(legends[n].overlaps(legends[m])) << n << " and " << m;
    }
    for (const Box& label : gridLabels)
        EXPECT_FALSE(legends[2].overlaps(label));
    // The scale's labels cover neither the screen's caption nor the grid's labels.
    const Box caption = marks.front();
    // The caption's box is handed in so that the scale can be laid out around it. Its labels lie
    // in the part drawn over the rays, which is the part searched here.
    const BeamSpectrumScene spectrumScene = ComposeBeamSpectrum(content, display, kMeasure, caption);
    for (const Primitive* text : ofKind(spectrumScene.over, PrimitiveKind::Text)) {
        EXPECT_FALSE(inkOf(*text).overlaps(caption)) << text->text;
        for (const Box& label : gridLabels)
            EXPECT_FALSE(inkOf(*text).overlaps(label)) << text->text;
        EXPECT_GE(inkOf(*text).x, 0);
        EXPECT_LE(inkOf(*text).right(), kAreaWidth);
    }
}

// Screen rows near the foot, in the middle and at the top, with row 540 also at scale 1.6 for a
// 1080 pixel screen. The function at the end turns each case's name into the test's suffix, so
// names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Rows, LegendsBesideTheScreen,
                         testing::Values(ScreenRowCase{"AtItsFirstRow", 540, 1, 0},
                                         ScreenRowCase{"AtTheFoot", 565, 1, 0},
                                         ScreenRowCase{"InTheMiddle", 300, 1, 0},
                                         ScreenRowCase{"AtTheTop", 3, 1, 0},
                                         ScreenRowCase{"ProjectorAt540", 540, 1.6, 1080},
                                         ScreenRowCase{"MotionLegendAloneAt540", 540, 1, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// Compares coordinates exactly, without a tolerance: the scenes held against each other come from
// the same calculation, so even a tiny difference means that something else was drawn. Points are
// compared one by one, and lists of different length are not the same.
bool samePrimitive(const Primitive& a, const Primitive& b)
{
    return a.kind == b.kind && a.box == b.box && a.colour == b.colour && a.pen.colour == b.pen.colour
        && a.pen.width == b.pen.width && a.text == b.text && a.font == b.font && a.picture == b.picture
        && a.centre.x == b.centre.x && a.centre.y == b.centre.y && a.radius == b.radius
        && std::equal(a.points.begin(), a.points.end(), b.points.begin(), b.points.end(),
                      [](const AreaPoint& p, const AreaPoint& q) { return p.x == q.x && p.y == q.y; });
}

// Order counts as well as content, because a later primitive is drawn over an earlier one. Scenes
// of different length are never the same.
bool sameScene(const std::vector<Primitive>& a, const std::vector<Primitive>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), samePrimitive);
}

} // namespace

// "Strahl" adds the cloud under the rays and its legend over them; the rays, the ground, the
// readout and everything over the rays stay exactly as they are without it.
TEST(AreaScene, ABeamAddsItsCloudAndLegendAndChangesNothingElse)
{
    TracedPaths paths;
    for (TracedPath& path : paths) {
        path.points = {{100, 92}, {200, 92}, {300, 150}};
        path.startVelocity = {300, 0};
    }
    const BeamShown beam = aBeam();
    // Covers both ways of drawing the rays: as the tracer's picture at scale 1, and as lines at
    // scale 1.6 on a 1080 pixel screen.
    for (const AreaDisplay display : {AreaDisplay{1, 0}, AreaDisplay{1.6, 1080}}) {
        AreaContent without = everythingOn(kDefaultScreenRow);
        // With the screen off there is no spectrum, so the beam's only additions are the cloud and
        // the legend.
        without.screen = false;
        without.paths = &paths;
        // Copied after the other settings are made, so that the two contents differ in nothing but
        // the beam.
        AreaContent with = without;
        with.beam = &beam;

        EXPECT_TRUE(sameScene(ComposeGround(with, display, kMeasure).primitives,
                              ComposeGround(without, display, kMeasure).primitives));
        const Scene rays = ComposeRays(with, display);
        // The first primitive is looked at next, and front() on an empty vector is undefined, so
        // an empty scene has to end the test here.
        ASSERT_FALSE(rays.empty());
        EXPECT_EQ(rays.primitives.front().kind, PrimitiveKind::Image);
        EXPECT_EQ(rays.primitives.front().picture, Picture::BeamCloud);
        // Leaves out the first primitive, the cloud; what remains must match the scene without a
        // beam one for one.
        EXPECT_TRUE(sameScene({rays.primitives.begin() + 1, rays.primitives.end()},
                              ComposeRays(without, display).primitives));

        // Builds the expected scene by hand: what is drawn without a beam, then the legend at its
        // end. The comparison therefore also fixes that the legend is drawn last.
        Scene over = ComposeOverRays(without, display, kMeasure);
        over.append(ComposeBeamLegend(with, display, kMeasure, *BeamLegendBox(with, display, kMeasure)));
        EXPECT_TRUE(sameScene(ComposeOverRays(with, display, kMeasure).primitives, over.primitives));
        EXPECT_NE(textOf(over, beam.texts.legend), nullptr);
        EXPECT_EQ(textOf(over, beam.texts.spectrum), nullptr) << "the spectrum's words come with the screen";
    }
}

TEST(AreaScene, SpectrumStandsOnTheScreenLineWithItsScaleOnTheOtherSide)
{
    const BeamShown beam = aBeam();
    const double height = look::beam::histogramHeight;
    // The rows reach the different layouts: with row 3 there is no room above the line and the
    // bars hang down, while row 565 lies close to the area's foot.
    for (const int row : {540, 300, 3, 565}) {
        AreaContent content = everythingOn(row);
        content.beam = &beam;
        // No caption's box is given here, so the layout is seen without one to keep clear of. The
        // bars come in the part under the rays, the jaws and the scale in the part over them.
        const BeamSpectrumScene spectrum = ComposeBeamSpectrum(content, {}, kMeasure, {});
        const auto bars = ofKind(spectrum.under, PrimitiveKind::Fill);
        ASSERT_EQ(bars.size(), 29u) << row; // one per column from 598 to 626
        // The bars stand upwards when their full height and 10 more pixels fit above the line.
        // This decides on which side the checks below look.
        const bool up = row > height + 10;
        double tallest = 0;
        for (const Primitive* bar : bars) {
            tallest = std::max(tallest, bar->box.h);
            EXPECT_EQ(bar->box.w, 1);
            // The screen line fills the pixel row from row to row + 1. Standing bars end at its
            // top edge and hanging ones start at its bottom edge, so for row 540 they end at 540
            // and for row 3 they start at 4.
            EXPECT_DOUBLE_EQ(up ? bar->box.bottom() : bar->box.y, up ? row : row + 1) << row;
        }
        // The fullest column is stretched to the whole height, and the others in proportion to it
        // stay below.
        EXPECT_DOUBLE_EQ(tallest, height);
        EXPECT_DOUBLE_EQ(bars.front()->box.x, 598);

        // The jaws leave the slit open, 2 mm around x = 612 (the pixel's centre at 612.5).
        const auto jaws = ofKind(spectrum.over, PrimitiveKind::Fill);
        ASSERT_EQ(jaws.size(), 2u);
        // One pixel is one millimetre, so the 2 mm slit reaches 1 to each side of 612.5: the left
        // jaw ends at 611.5 and the right one begins at 613.5.
        EXPECT_DOUBLE_EQ(jaws[0]->box.right(), 611.5);
        EXPECT_DOUBLE_EQ(jaws[1]->box.x, 613.5);
        // Together with the next check this makes the jaws cross the middle of the screen line and
        // not merely touch it.
        EXPECT_LT(jaws[0]->box.y, row + 0.5);
        EXPECT_GT(jaws[0]->box.bottom(), row + 0.5);

        // The zero tick is labelled, on the side of the line away from the bars where there is room.
        const Primitive* zero = textOf(spectrum.over, MomentumTickText(0, 1, {}));
        ASSERT_NE(zero, nullptr) << row;
        EXPECT_NEAR(inkOf(*zero).x + inkOf(*zero).w / 2, 612.5, 1e-9);
        // Tick and label must both fit between the line and the foot of the area. Row 565 leaves
        // 570 - 566 = 4 pixels for them.
        const bool roomUnder = row + 1 + look::beam::tickLength + kMeasure.lineHeight(zero->font) <= kAreaHeight;
        // Three layouts: with standing bars and room below, the label goes under the line; with
        // hanging bars it goes below the bars' ends; with standing bars but no room below, it goes
        // above the tallest bar.
        if (up && roomUnder) {
            EXPECT_GT(zero->box.y, row) << row;
        } else if (!up) {
            EXPECT_GT(zero->box.y, row + height) << row;
        } else {
            EXPECT_LT(zero->box.bottom(), row - height) << row;
        }
        EXPECT_NE(textOf(spectrum.over, std::string(texts::beam::scale)), nullptr) << row;
    }
}

// The picture is used at scales 1 and 2 when no screen height is given. A broken scale such as
// 0.94, or a given screen height even at scale 1, makes the rays lines.
TEST(AreaScene, RaysAreTheTracersPictureAtWholeScalesAndLinesElsewhere)
{
    AreaContent content;
    TracedPaths paths;
    for (TracedPath& path : paths)
        path.points = {{100, 92}, {200, 92}, {300, 150}};
    content.paths = &paths;
    content.coloursByMomentum = true;
    const struct
    {
        AreaDisplay display;
        bool picture;
        double leastWidth;
    } cases[] = {{{1, 0}, true, 0}, {{2, 0}, true, 0}, {{0.94, 0}, false, 1 / 0.94}, {{1.6, 1080}, false, 3 / 1.6},
                 {{1, 768}, false, 3}};
    for (const auto& c : cases) {
        const Scene scene = ComposeRays(content, c.display);
        const auto lines = ofKind(scene, PrimitiveKind::Polyline);
        EXPECT_EQ(ofKind(scene, PrimitiveKind::Image).size(), c.picture ? 1u : 0u) << c.display.scale;
        if (c.picture)
            continue;
        // The loop below indexes the lines by ray, so their number has to be right before it
        // starts.
        ASSERT_EQ(lines.size(), std::size_t(kRayCount));
        for (int r = 0; r < kRayCount; ++r) {
            // The widths come from divisions, so a last-digit rounding error is allowed for.
            EXPECT_GE(lines[r]->pen.width, std::max(1.0, c.leastWidth) - 1e-12);
            // Only the blue part is compared. Line r must carry colour r, so the lines have to
            // come in the rays' order.
            EXPECT_EQ(lines[r]->pen.colour.b, blueOf(kMomentumColours[r]));
            // From where the drawn ray begins, at the pixel's centre.
            EXPECT_DOUBLE_EQ(lines[r]->points.front().x, kRayStartX + 0.5);
        }
    }
}

TEST(AreaScene, TimeMarksAreDotsInTheRaysColours)
{
    AreaContent content;
    TracedPaths paths;
    for (std::size_t r = 0; r < paths.size(); ++r) {
        paths[r].startVelocity = {300.0, 0.0};
        for (int x = 100; x < 700; ++x)
            paths[r].points.push_back({double(x), 92.0 + 20 * r});
    }
    content.paths = &paths;
    content.timeMarks = true;
    const Scene scene = ComposeRays(content, {});
    const auto dots = ofKind(scene, PrimitiveKind::Dot);
    ASSERT_FALSE(dots.empty());
    // The five rays start alike and run equally far, so each must bring the same number of dots
    // and the total divides by the number of rays.
    EXPECT_EQ(dots.size() % kRayCount, 0u);
    for (const Primitive* dot : dots) {
        // Colours by momentum are off here, so the dots share a colour whose blue part is full.
        EXPECT_EQ(dot->colour.b, 255);
        EXPECT_DOUBLE_EQ(dot->radius, look::timeMarks::radius);
    }
    // Their legend is written as the reader writes numbers.
    content.numberStyle.decimalSeparator = ".";
    EXPECT_NE(textOf(ComposeOverRays(content, {}, kMeasure), TimeMarkLegend(content.numberStyle)), nullptr);
    // Makes sure the number style has an effect at all; otherwise the check above would also pass
    // for a legend that ignores it.
    EXPECT_NE(TimeMarkLegend(content.numberStyle), TimeMarkLegend());
}

TEST(SheetScene, WritesTheValuesTablesRichTextAsPlainPartsAndWrapsTheCaptionAndLongLines)
{
    std::vector<std::vector<std::string>> table = {
        {"B = 145,3 mT"}, {"p₀ = 6,49 MeV/c (E<sub>kin</sub> = 6 MeV)"}, {"Bahn", "p/p₀", "Ekin", "β", "α", "x"},
        {"1", "100,2 %", "6,01 MeV", "0,9969", "−3,8°", "−39 mm"}};
    // Lines longer than the table is wide, so many that the table reaches below the area.
    const std::string focus = "Fokus im Magneten, 2,3 cm über seiner Unterkante, 12,5 mm breit";
    // Thirty copies make the table taller than the area, so that a caption placed by the area's
    // height instead of the table's would run into it.
    table.insert(table.end(), 30, {focus});
    // One word of 400 letters offers no place to break, so the line can first be broken at the
    // blank that follows it.
    const std::string caption(400, 'x');
    Scene area;
    area.image(Picture::FieldMap, {0, 0, 720, 570});
    const Scene sheet = ComposeSheet(area, caption + " Programm 17.12.2026", table, kMeasure);
    const Box size = SheetSize(caption + " Programm 17.12.2026", table, kMeasure);
    EXPECT_EQ(size.w, 720 + look::caption::tableWidth);
    std::vector<Box> tableInk;
    // Starts at the sheet's bottom and is lowered to the top of the highest caption text found in
    // the loop.
    double captionTop = size.h;
    for (const Primitive* text : ofKind(sheet, PrimitiveKind::Text)) {
        // A '<' left over would mean that a subscript's tag was written out instead of being cut
        // away.
        EXPECT_EQ(text->text.find('<'), std::string::npos) << text->text;
        EXPECT_LE(text->box.bottom(), size.h);
        // The caption's texts start under the area and the table's to the right of it, so the left
        // edge tells them apart.
        if (text->box.x < kAreaWidth) { // the caption's
            captionTop = std::min(captionTop, text->box.y);
            continue;
        }
        const Box ink = inkOf(*text);
        EXPECT_LE(ink.right(), size.w - look::caption::padding) << text->text;
        // Compares each text with those before it and reports an overlap only between texts that
        // start at the same x, such as lines or cells standing under one another.
        for (const Box& other : tableInk)
            EXPECT_FALSE(ink.overlaps(other) && ink.x == other.x) << text->text;
        tableInk.push_back(ink);
    }
    // The cells of a row stand apart, however wide their columns' cells are.
    for (const Box& ink : tableInk)
        for (const Box& other : tableInk)
            if (other.y == ink.y && other.x > ink.x)
                EXPECT_GE(other.x - ink.right(), 3) << "cells at " << ink.x << " and " << other.x;
    // The focus line is broken between its words onto two lines, and the caption follows the table.
    EXPECT_NE(textOf(sheet, "Fokus im Magneten, 2,3 cm über seiner"), nullptr);
    EXPECT_NE(textOf(sheet, "Unterkante, 12,5 mm breit"), nullptr);
    // Even the lowest line of the table has to end above the caption's first line.
    for (const Box& ink : tableInk)
        EXPECT_LE(ink.bottom(), captionTop);
    // The subscript is a text primitive of its own, in smaller letters than the text around it.
    const Primitive* kin = textOf(sheet, "kin");
    ASSERT_NE(kin, nullptr);
    EXPECT_LT(kin->font.pixelSize, look::caption::pixelSize);
    // The long caption is broken after its long word, onto a second line.
    EXPECT_NE(textOf(sheet, "Programm 17.12.2026"), nullptr);
}

TEST(ProjectorStripScene, FitsItsValuesIntoTheScreenWithoutGoingBelowTheLeastSize)
{
    const std::vector<std::string> values = {"B = 145,3 mT", "r = 14,90 cm", "Fokus 5,9 cm unter dem Magneten"};
    // From ample to tight, at the same height, so that the letters must shrink with the width
    // until they reach their least size.
    for (const double width : {1920.0, 1024.0, 640.0}) {
        const Scene strip = ComposeProjectorStrip(values, width, 1080, kMeasure);
        const auto texts = ofKind(strip, PrimitiveKind::Text);
        ASSERT_EQ(texts.size(), 3u);
        const double size = texts[0]->font.pixelSize;
        EXPECT_LE(size, std::ceil(look::projector::stripTextShare * 1080));
        EXPECT_GE(size, std::ceil(look::projector::stripLeastTextShare * 1080));
        double total = 0;
        for (const Primitive* text : texts)
            total += kMeasure.width(text->text, text->font);
        // Above the least size the values must fit, with four letter sizes left for the space
        // around them: at size 20 that is 80 pixels. At the least size they may be wider than the
        // screen, because the letters shrink no further.
        if (size > std::ceil(look::projector::stripLeastTextShare * 1080)) {
            EXPECT_LE(total + size * 4, width);
        }
        EXPECT_EQ(ofKind(strip, PrimitiveKind::Fill).size(), 3u); // the ground and two rules
    }
}

TEST(TextParts, CutsOurSubscriptsAndLeavesOtherTextAsItIs)
{
    // The three parts are "E", "kin" and " = 6 MeV"; the tags themselves belong to none of them.
    const auto parts = TextParts("E<sub>kin</sub> = 6 MeV");
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[1].text, "kin");
    EXPECT_TRUE(parts[1].subscript);
    // A lone '<' is ordinary text and stays. In the next line a subscript that is never closed
    // loses its tag but keeps its letters.
    EXPECT_EQ(PlainText("a < b"), "a < b");
    EXPECT_EQ(PlainText("x<sub>0"), "x0");
}

TEST(InfoFiguresScene, PutsTheWordsAtTheFocusAndUnderTheFansEnds)
{
    const Scene scene = ComposeInfoFigures(PixelPoint{150, 300}, std::pair<int, int>{2, 236}, kMeasure);
    EXPECT_EQ(ofKind(scene, PrimitiveKind::Image).size(), 2u);
    const Primitive* focus = textOf(scene, std::string(texts::info::focus));
    ASSERT_NE(focus, nullptr);
    // The focus is given in the drawing's own pixels, so the drawing's left edge is added to get
    // its place in the scene.
    const double focusX = look::info::drawings[0][0] + 150;
    // The word has to end before the tick begins, which lies a gap and its own length to the left
    // of the focus.
    EXPECT_LE(inkOf(*focus).right(), focusX - look::info::focusTickGap - look::info::focusTickLength);
    const Box strip{double(look::info::labels[1][0]), double(look::info::labels[1][1]),
                    double(look::info::labels[1][2]), double(look::info::labels[1][3])};
    for (const auto& word : {texts::info::slow, texts::info::fast}) {
        const Primitive* text = textOf(scene, std::string(word));
        ASSERT_NE(text, nullptr);
        EXPECT_GE(inkOf(*text).x, strip.x);
        // The tolerance takes up the rounding in computing a right-aligned text's edge, which may
        // come out a hair past the strip's.
        EXPECT_LE(inkOf(*text).right(), strip.right() + 1e-9);
    }
}

TEST(InfoPageScene, RulesTheTitleAndTheFootAndHoldsTheDrawings)
{
    const Scene scene = ComposeInfoPage(PixelPoint{150, 300}, std::pair<int, int>{2, 236}, kMeasure);
    const Primitive* title = textOf(scene, std::string(texts::info::title));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->hAlign, HAlign::Centre);
    EXPECT_EQ(title->font.family, FontFamily::Page);
    // Under the page's ground: the rules, one pixel high and as wide as what they stand over.
    ASSERT_EQ(scene.primitives.front().kind, PrimitiveKind::Fill);
    std::vector<Box> rules;
    // Rules are drawn as fills, so they are picked out by shape: one pixel high and wider than
    // 100. The grounds and shorter marks drop out.
    for (const Primitive* fill : ofKind(scene, PrimitiveKind::Fill))
        if (fill->box.h == 1 && fill->box.w > 100)
            rules.push_back(fill->box);
    const auto& info = look::info::title;
    EXPECT_EQ(rules, (std::vector<Box>{{double(info[0]), double(look::info::ruleY), double(info[2]), 1},
                                       {double(look::info::model[0]), double(look::info::footRuleY), double(look::info::model[2]), 1},
                                       {double(look::info::relativity[0]), double(look::info::footRuleY),
                                        double(look::info::relativity[2]), 1}}));
    EXPECT_EQ(ofKind(scene, PrimitiveKind::Image).size(), 2u);
}

namespace {

// The first and the last primitive are the same in each scene and the dots lie between them, so
// two such scenes differ in the middle of their lists.
Scene withDots(std::initializer_list<AreaPoint> centres)
{
    Scene scene;
    scene.image(Picture::Rays, {0, 0, 720, 570});
    for (const AreaPoint& c : centres)
        scene.dot(c, 2, kBlack);
    scene.fill({0, 540, 720, 1}, kBlack);
    return scene;
}

bool covers(const std::vector<Box>& boxes, AreaPoint p)
{
    // The edges count as covered, so a point exactly on the border of a box is inside it.
    return std::any_of(boxes.begin(), boxes.end(),
                       [&](const Box& b) { return p.x >= b.x && p.x <= b.right() && p.y >= b.y && p.y <= b.bottom(); });
}

} // namespace

// A front end repaints only what changed between the scene it showed and the next.
TEST(ChangedBoxes, AreThoseOfThePrimitivesThatCameOrWent)
{
    // The picture of the rays spans the whole area, yet in the first three cases its points stay
    // unpainted because the picture itself did not change. In the last one it is gone, so (700,
    // 560), where nothing else lay, must be repainted as well.
    const struct
    {
        const char* name;
        Scene before;
        Scene after;
        // Points that at least one box has to cover; those in the next field must lie outside all
        // of them.
        std::vector<AreaPoint> repainted;
        std::vector<AreaPoint> kept;
    } cases[] = {
        {"alike", withDots({{100, 100}}), withDots({{100, 100}}), {}, {{100, 100}, {300, 540}}},
        {"a dot moved", withDots({{100, 100}, {200, 200}}), withDots({{100, 100}, {210, 200}}), {{200, 200}, {210, 200}},
         {{100, 100}, {300, 540}}},
        {"a dot added between", withDots({{100, 100}, {300, 300}}), withDots({{100, 100}, {200, 200}, {300, 300}}),
         {{200, 200}}, {{100, 100}, {300, 300}, {300, 540}}},
        {"all gone", withDots({{100, 100}}), Scene{}, {{100, 100}, {300, 540}, {700, 560}}, {}},
    };
    for (const auto& c : cases) {
        const std::vector<Box> boxes = ChangedBoxes(c.before, c.after);
        for (const AreaPoint& p : c.repainted)
            EXPECT_TRUE(covers(boxes, p)) << c.name << " at " << p.x << ", " << p.y;
        for (const AreaPoint& p : c.kept)
            EXPECT_FALSE(covers(boxes, p)) << c.name << " at " << p.x << ", " << p.y;
    }
}

// A bent ray is covered by small boxes along it, not by the box of its whole span.
TEST(ChangedBoxes, FollowALineInSmallBoxesThatReachItsPen)
{
    std::vector<AreaPoint> bend;
    // 201 points: level from (100, 100) to (200, 100), then down two pixels for each step to the
    // right, ending at (300, 300).
    for (int n = 0; n <= 200; ++n)
        bend.push_back({100.0 + n, 100.0 + (n > 100 ? 2.0 * (n - 100) : 0.0)});
    Scene line;
    line.polyline(bend, {kBlack, 3});
    const std::vector<Box> boxes = ChangedBoxes(Scene{}, line);
    // The pen of 3 reaches 1.5 to each side of the line. The check goes 1 further, to 2.5, so the
    // boxes must leave a margin beyond the pen.
    for (const AreaPoint& p : bend)
        EXPECT_TRUE(covers(boxes, {p.x, p.y + 2.5})) << p.x;
    // The bound is 32 + 2 * 4 + 2 = 42 pixels, far less than the 200 by 200 that the whole line
    // spans.
    for (const Box& box : boxes)
        EXPECT_LE(std::max(box.w, box.h), 32 + 2 * (3 + 1) + 2);
    EXPECT_FALSE(covers(boxes, {100, 300})); // the corner the bend leaves empty
}
