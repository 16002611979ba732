// The electrons in motion over a 90° bend of field built in memory: where they are at a time, their
// forces, the clock's steps, their texts and their layer of the area's scene.
#include "FakeMeasure.h"
#include "FakeTargets.h"
#include "Measurements.h"
#include "Motion.h"
#include "MotionScene.h"
#include "MotionTexts.h"
#include "RayStyle.h"
#include "SharedData.h"
#include "TimeMarks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>

using namespace sim;

namespace {

// Scenes are composed with this measure and their text widths checked with the same one; with two
// different measures the bounds tested below would mean nothing.
const FakeMeasure kMeasure;
// Held as a std::string so that it can be joined to the literals of the expected texts with +.
const std::string kNarrow(kNarrowSpace);

// Field right of column 300 and above row 300: the rays come in along row 92 and turn down through
// about 90°, like the magnet of the picture.
const PixelFieldMap& bendMap()
{
    // Built once, at the first call, and kept to the end of the program, so the reference returned
    // stays valid for every run traced over it.
    static const PixelFieldMap map = [] {
        PixelFieldMap bend = PixelFieldMap::filled(kAreaWidth, kAreaHeight, clWhite);
        for (int y = 0; y < 300; ++y)
            for (int x = 300; x < kAreaWidth; ++x)
                bend.setPixel(x, y, RGB(184, 184, 184));
        return bend;
    }();
    return map;
}

// A run over the bend with its paths and their motion.
struct BendRun
{
    // A content made by movingAt points into the paths and the motion, so a run must not move or
    // go away while such a content is in use.
    SliderPositions positions;
    TracedPaths paths;
    Motion motion;
};

// Traces each combination of positions once and hands out the same run to every test that asks for
// it again. The runs live in a static map to the end of the program, so references and pointers
// into them stay valid while further runs are added.
const BendRun& runAt(const SliderPositions& positions)
{
    static std::map<std::tuple<int, int, int>, std::unique_ptr<BendRun>> runs;
    // Looking up a new key puts an empty pointer there, which is how a run not yet traced is
    // recognised below.
    auto& run = runs[{positions.field, positions.spread, positions.divergence}];
    if (!run) {
        run = std::make_unique<BendRun>();
        run->positions = positions;
        // The tracer needs a target to draw on; what is drawn there is dropped, and only the paths
        // are kept.
        CallLog log;
        TraceQuantities q;
        TraceRays(positions, log, bendMap(), q, kNoStepLimit, &run->paths);
        // Has to follow TraceRays: the motion is made from the paths which that call fills.
        run->motion = Motion(run->paths, positions.field);
    }
    return *run;
}

double distance(const AreaPoint& a, const AreaPoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Measures to the recorded points, not to the segments between them. With no points the result
// stays infinite, so a check against an upper limit fails instead of passing unnoticed.
double nearestPoint(const std::vector<AreaPoint>& points, const AreaPoint& p)
{
    double nearest = INFINITY;
    for (const AreaPoint& q : points)
        nearest = std::min(nearest, distance(p, q));
    return nearest;
}

struct MotionCase
{
    const char* name;
    SliderPositions positions;
};

class MotionTest : public testing::TestWithParam<MotionCase>
{
};

} // namespace

TEST_P(MotionTest, StartsTogetherAtTheOriginAndKeepsToThePathsOnTheTimeMarksClock)
{
    const BendRun& run = runAt(GetParam().positions);
    // At time 0 all five electrons must be present, and exactly at the common start, with no
    // tolerance.
    for (const auto& e : run.motion.electrons(0)) {
        ASSERT_TRUE(e);
        EXPECT_EQ(e->position.x, 100.0);
        EXPECT_EQ(e->position.y, 92.0);
        // The cross product with the start velocity vanishes when the two directions are parallel;
        // dividing by the speed keeps the tolerance independent of how fast the ray is.
        const AreaPoint start = run.paths[e->ray].startVelocity;
        EXPECT_NEAR((e->direction.x * start.y - e->direction.y * start.x) / std::hypot(start.x, start.y), 0, 1e-12)
            << "along its start velocity";
    }
    const auto marks = TimeMarkPoints(run.paths);
    // The times reach from just after the start to when some electrons may have left the area;
    // those have no value and are passed over.
    for (const double t : {0.05, 0.3, 0.77, 1.25, 1.6, 2.05, 2.5}) {
        for (const auto& e : run.motion.electrons(t)) {
            if (!e)
                continue;
            // Half a pixel leaves room for an electron that stands between two recorded points.
            EXPECT_LE(nearestPoint(run.paths[e->ray].points, e->position), 0.5) << "ray " << e->ray + 1 << " at " << t;
        }
    }
    // At 0.1 ns, 0.2 ns, … each electron stands on its ray's time mark.
    for (int r = 0; r < kRayCount; ++r)
        for (std::size_t n = 0; n < marks[r].size(); ++n) {
            // Marks are counted from 0 but there is none at the start, hence n + 1: the mark at
            // index 2 belongs to 0.3 ns.
            const auto e = run.motion.electron(r, double(n + 1) * kTimeMarkIntervalNs);
            ASSERT_TRUE(e) << "ray " << r + 1 << " mark " << n + 1;
            EXPECT_LT(distance(e->position, marks[r][n]), 1e-9) << "ray " << r + 1 << " mark " << n + 1;
        }
}

TEST_P(MotionTest, EndsWhenTheLastElectronHasLeftTheArea)
{
    const BendRun& run = runAt(GetParam().positions);
    const double end = run.motion.endNs();
    int present = 0;
    // In 1e-6 ns an electron flies about 0.0003 px, so whichever is still present at this moment
    // must stand at the edge of the area.
    for (const auto& e : run.motion.electrons(end - 1e-6)) {
        if (!e)
            continue;
        ++present;
        EXPECT_TRUE(e->position.x > 718 || e->position.y > 568 || e->position.x < 0 || e->position.y < 0)
            << "the last one is at the edge";
    }
    // Without this the loop above would also pass with no electron left, that is, with an end set
    // too late.
    EXPECT_GE(present, 1);
    // The end itself is already outside the motion: at exactly this time no electron has a value.
    for (const auto& e : run.motion.electrons(end))
        EXPECT_FALSE(e) << "ray " << e->ray + 1;
}

// Two beams bent by the field, one of them with a single speed for all rays, and one that runs
// straight on at field position 0.
INSTANTIATE_TEST_SUITE_P(Runs, MotionTest,
                         testing::Values(MotionCase{"FanningOut", {1500, 150, 60}},
                                         MotionCase{"Focusing", {1500, 0, 100}},
                                         MotionCase{"NoField", {0, 300, 100}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A divergent beam of one speed: the electrons of equal momentum (rays 1 and 5, 2 and 4) are
// exactly as far from the origin, and all five within a twentieth of a millimetre.
TEST(MotionTest, ElectronsOfEqualMomentumStayLevel)
{
    // With spread 0, the start velocities of rays 1 and 5 differ only in the sign of their upward
    // part, and so do those of rays 2 and 4.
    const BendRun& run = runAt({1500, 0, 100});
    const AreaPoint origin{100, 92};
    // The field begins 200 px from the origin and an electron flies about 299 px in a nanosecond,
    // so it gets there after some 0.67 ns; at 0.6 ns it has gone about 179 px.
    for (const double t : {0.1, 0.35, 0.6}) {
        const auto all = run.motion.electrons(t);
        double from[kRayCount];
        for (int r = 0; r < kRayCount; ++r) {
            ASSERT_TRUE(all[r]);
            ASSERT_LT(all[r]->position.x, 300) << "still before the field";
            from[r] = distance(all[r]->position, origin);
        }
        EXPECT_NEAR(from[0], from[4], 1e-9) << t;
        EXPECT_NEAR(from[1], from[3], 1e-9) << t;
        // Rays 1 and 5 carry 0.2 % more momentum than the middle ray, but so close to the speed of
        // light this puts them only some thousandths of a millimetre ahead.
        for (int r = 0; r < kRayCount; ++r)
            EXPECT_NEAR(from[r], from[2], 0.05) << "ray " << r + 1 << " at " << t;
    }
}

// In the field the force stands at right angles to the velocity and points at the centre of the
// electron's circle: the centre it gives stays put as the electron goes round. Outside, none.
TEST(MotionTest, LorentzForceActsOnlyInTheFieldTowardsTheCircleCentre)
{
    const BendRun& run = runAt({1500, 150, 60});
    // At 0.3 ns the electrons have not reached the field yet, at 2.3 ns they have come out of it
    // below row 300.
    for (const double t : {0.3, 2.3})
        for (const auto& e : run.motion.electrons(t)) {
            ASSERT_TRUE(e);
            EXPECT_FALSE(e->inField) << "ray " << e->ray + 1 << " at " << t;
            EXPECT_EQ(e->forcePiconewton, 0);
            EXPECT_FALSE(ForceArrowTip(*e));
        }
    const double k = run.positions.field / 1000.0;
    for (int r = 0; r < kRayCount; ++r) {
        // r = |v| / |k| in the model's units, 100 px each.
        const AreaPoint v = run.paths[r].startVelocity;
        // For the middle ray at field position 1500 the circle has a radius of 200 px.
        const double radius = std::hypot(v.x, v.y) / k;
        AreaPoint centres[2];
        int n = 0;
        // Between these two times, both in the field, the middle electron flies about 179 px along
        // its circle of 200 px and so turns by some 51°. A force pointing anywhere but at the
        // centre would move the computed centre by far more than the pixel allowed below.
        for (const double t : {0.9, 1.5}) {
            const auto e = run.motion.electron(r, t);
            ASSERT_TRUE(e && e->inField) << "ray " << r + 1 << " at " << t;
            EXPECT_NEAR(e->forceDirection.x * e->direction.x + e->forceDirection.y * e->direction.y, 0, 1e-12);
            // One radius from the electron along the force lies the centre of its circle.
            centres[n++] = {e->position.x + e->forceDirection.x * radius, e->position.y + e->forceDirection.y * radius};
        }
        EXPECT_LT(distance(centres[0], centres[1]), 1.0) << "ray " << r + 1;
    }
}

// F = e·v·B: at field position 1500 (B = 108,26 mT) 5,184 pN on the middle ray, and the same scale of arrow for
// every ray: the faster ray 5 has the longer arrow, by the share its speed is larger.
TEST(MotionTest, ForceIsEvBOnOneScaleForAllRays)
{
    const BendRun& run = runAt({1500, 300, 0});
    const double tesla = FieldMilliTesla(1500) / 1000;
    // Starts at 0, so for ray 1 the comparison in the loop only asks for a force above zero; from
    // then on each ray must feel more than the slower one before it.
    double previous = 0;
    for (const auto& e : run.motion.electrons(1.0)) {
        ASSERT_TRUE(e && e->inField);
        // The first factor is the elementary charge in coulombs, β · 299792458 the speed in m/s,
        // and 1e12 turns newtons into piconewtons.
        EXPECT_NEAR(e->forcePiconewton, 1.602176634e-19 * e->beta * 299792458.0 * tesla * 1e12, 1e-9);
        const double arrow = distance(e->position, *ForceArrowTip(*e));
        EXPECT_NEAR(arrow / e->forcePiconewton, look::motion::forcePixelsPerPiconewton, 1e-9);
        EXPECT_GT(e->forcePiconewton, previous) << "ray " << e->ray + 1;
        previous = e->forcePiconewton;
    }
    const double slowest = run.motion.electron(0, 1.0)->forcePiconewton;
    // After the loop previous holds ray 5's force. Force goes with speed here: 0.997855 / 0.995193
    // − 1 is about 0.27 %, although the momenta differ by half.
    EXPECT_LT(previous / slowest - 1, 0.004) << "80 % and 120 % of p₀ feel almost the same force";
    EXPECT_NEAR(run.motion.electron(2, 1.0)->forcePiconewton, 5.184, 0.001);
}

TEST(MotionTest, StepsGoToTheNextMultipleOfTheStepWithinTheMotion)
{
    // A time between two multiples goes to the nearer one in the direction asked: 1.2371 to 1.25
    // or back to 1.2. A time already on a multiple moves a whole step, even if the product is
    // rounded: 25 · 0.05 goes on to 1.3. Steps stop at 0 and at the end, 3.0, and direction 0
    // leaves the time as it is.
    const struct
    {
        double t;
        int direction;
        double expected;
    } cases[] = {{0, 1, 0.05},       {1.2371, 1, 1.25}, {1.2371, -1, 1.2},     {25 * 0.05, 1, 1.3},
                 {26 * 0.05, -1, 1.25}, {0, -1, 0},     {2.98, 1, 3.0},        {2.99, 1, 3.0},
                 {3.0, 1, 3.0},      {1.25, 0, 1.25}};
    for (const auto& c : cases)
        EXPECT_NEAR(StepTime(c.t, c.direction, 3.0), c.expected, 1e-12) << c.t << " by " << c.direction;
    // The arguments are the time in ns, the seconds passed, the seconds one nanosecond lasts and
    // the end: 1.0 + 2.0 / 4 = 1.5, while 2.9 + 1.0 / 1 = 3.9 is cut to 3.0.
    EXPECT_DOUBLE_EQ(PlayedTime(1.0, 2.0, 4, 3.0), 1.5) << "2 s at 1 ns in 4 s";
    EXPECT_DOUBLE_EQ(PlayedTime(2.9, 1.0, 1, 3.0), 3.0) << "no further than the end";
}

TEST(MotionTexts, WriteTimeSlowMotionAndAnElectronsValues)
{
    const NumberStyle point{".", true};
    // Times are written with two decimals and, unless another style is passed, with the German
    // decimal comma.
    EXPECT_EQ(MotionTimeText(1.25), "t = 1,25" + kNarrow + "ns");
    EXPECT_EQ(MotionTimeText(1.25, point), "t = 1.25" + kNarrow + "ns");
    EXPECT_EQ(MotionTimeSpoken(0.5), "Flugzeit 0,50 Nanosekunden");
    EXPECT_EQ(SlowMotionText(4), "1" + kNarrow + "ns dauert 4" + kNarrow + "s");
    const std::string sentence = SameForceSentence();
    // Only the figures are looked for, so the sentence may be reworded as long as it keeps them.
    EXPECT_NE(sentence.find("120" + kNarrow + "%"), std::string::npos) << sentence;
    EXPECT_NE(sentence.find("0,2" + kNarrow + "%"), std::string::npos) << sentence;

    const BendRun& run = runAt({2013, 0, 0});
    // After 0.1 ns the electron is about 30 px from the start and so well before the field at
    // column 300. Index 2 is shown to the reader as path 3.
    const auto middle = run.motion.electron(2, 0.1);
    ASSERT_TRUE(middle);
    EXPECT_EQ(ElectronValueTexts(*middle),
              (std::array<std::string, 4>{"Elektron auf Bahn 3", "v/c = 0,9969", "p = 6,491" + kNarrow + "MeV/c",
                                          "F = 0: außerhalb des Feldes"}));
    const auto bent = run.motion.electron(2, 1.0);
    ASSERT_TRUE(bent && bent->inField);
    // Force grows in proportion to the field: 5.184 pN at position 1500 gives 5.184 · 2013 / 1500
    // = 6.96 pN here.
    EXPECT_EQ(ElectronValueTexts(*bent)[3], "F = 6,96" + kNarrow + "pN") << "e·v·B at 145,3 mT";
}

namespace {

// Keeps the scene's order, which the dot test relies on to match dots to rays. The pointers lead
// into the scene, so it must be a named object that outlives them, not a temporary.
std::vector<const Primitive*> ofKind(const Scene& scene, PrimitiveKind kind)
{
    std::vector<const Primitive*> found;
    for (const Primitive& p : scene.primitives)
        if (p.kind == kind)
            found.push_back(&p);
    return found;
}

// The content only points to the run's paths and motion; that holds because runAt keeps its runs.
// No electron is picked unless the caller sets one.
AreaContent movingAt(const BendRun& run, double t, bool arrows)
{
    AreaContent content;
    content.paths = &run.paths;
    content.motion = &run.motion;
    content.motionTime = t;
    content.arrows = arrows;
    return content;
}

// The shafts of the arrows that start at this point, in one colour.
std::vector<const Primitive*> shaftsFrom(const Scene& scene, AreaPoint tail, Rgba colour)
{
    std::vector<const Primitive*> shafts;
    // The tail is compared exactly, which works because the tests compute it by the same sum,
    // position plus 0.5, as the scene. A shaft is a line of just two points.
    for (const Primitive* p : ofKind(scene, PrimitiveKind::Polyline))
        if (p->pen.colour == colour && p->points.size() == 2 && p->points[0].x == tail.x && p->points[0].y == tail.y)
            shafts.push_back(p);
    return shafts;
}

} // namespace

TEST(MotionScene, DotsInTheRaysColoursLegibleFromTheBackRow)
{
    const BendRun& run = runAt({1500, 150, 60});
    AreaContent content = movingAt(run, 1.2, false);
    content.coloursByMomentum = true;
    // A screen height of 0 sets no demand on the size, leaving only the least radius. At 2160 px
    // the dot must be 17.28 px across, which at scale 3.2 is a radius of 2.7 in the area's own
    // pixels.
    const struct
    {
        double scale;
        double screenHeight;
    } displays[] = {{1, 0}, {0.94, 0}, {1.6, 1080}, {1, 768}, {3.2, 2160}};
    for (const auto& d : displays) {
        const AreaDisplay display{d.scale, d.screenHeight};
        const Scene scene = ComposeMotion(content, display, kMeasure);
        std::vector<const Primitive*> dots;
        // Halos are dots as well and are told apart by their colour alone; what remains is one dot
        // per ray, in the order of the rays.
        for (const Primitive* dot : ofKind(scene, PrimitiveKind::Dot))
            if (!(dot->colour == ColourOf(look::motion::halo)))
                dots.push_back(dot);
        ASSERT_EQ(dots.size(), std::size_t(kRayCount));
        for (int r = 0; r < kRayCount; ++r) {
            const Electron e = *run.motion.electron(r, 1.2);
            // An electron is drawn half a pixel right of and below its position, in the middle of
            // the pixel; arrow tails and clicks below use the same offset.
            EXPECT_EQ(dots[r]->centre.x, e.position.x + 0.5);
            EXPECT_EQ(dots[r]->centre.y, e.position.y + 0.5);
            EXPECT_EQ(dots[r]->colour.b, blueOf(kMomentumColours[r]));
            // At least 0,8 % of the screen's height across.
            EXPECT_GE(2 * dots[r]->radius * d.scale, 0.008 * d.screenHeight - 1e-9) << d.scale;
            EXPECT_GE(dots[r]->radius, look::motion::dotRadius);
        }
    }
    AreaContent off = content;
    // The null pointer alone switches the motion off: time, paths and colours are still set, and
    // yet nothing is drawn.
    off.motion = nullptr;
    EXPECT_TRUE(ComposeMotion(off, {}, kMeasure).empty());
}

TEST(MotionScene, ArrowsAlongTheVelocityAndAtRightAnglesInTheFieldOnly)
{
    const BendRun& run = runAt({1500, 150, 60});
    const Rgba velocity = ColourOf(look::motion::velocity);
    const Rgba force = ColourOf(look::motion::force);
    // shaftsFrom finds the two kinds of arrow by colour, so with equal colours the counts below
    // would mix them up.
    ASSERT_FALSE(velocity == force);
    // The first time is before the field, the second inside it for all five rays, so both the
    // absence and the presence of the force arrow are covered.
    for (const double t : {0.3, 1.2}) {
        const Scene scene = ComposeMotion(movingAt(run, t, true), {}, kMeasure);
        for (const auto& e : run.motion.electrons(t)) {
            ASSERT_TRUE(e);
            const AreaPoint tail{e->position.x + 0.5, e->position.y + 0.5};
            const auto v = shaftsFrom(scene, tail, velocity);
            const auto f = shaftsFrom(scene, tail, force);
            ASSERT_EQ(v.size(), 1u) << "ray " << e->ray + 1 << " at " << t;
            ASSERT_EQ(f.size(), e->inField ? 1u : 0u) << "ray " << e->ray + 1 << " at " << t;
            const AreaPoint along{v[0]->points[1].x - tail.x, v[0]->points[1].y - tail.y};
            // A zero cross product only says that the arrow is parallel to the flight; the
            // positive dot product after it rules out one pointing backwards.
            EXPECT_NEAR(along.x * e->direction.y - along.y * e->direction.x, 0, 1e-9);
            EXPECT_GT(along.x * e->direction.x + along.y * e->direction.y, 0);
            if (!e->inField)
                continue;
            const AreaPoint across{f[0]->points[1].x - tail.x, f[0]->points[1].y - tail.y};
            // This is the part of the velocity arrow that lies along the force arrow, in pixels;
            // at right angles it is zero.
            EXPECT_NEAR((across.x * along.x + across.y * along.y) / std::hypot(across.x, across.y), 0, 1e-9);
        }
    }
    // Without the arrows, only the dots and the legend of the time.
    const Scene plain = ComposeMotion(movingAt(run, 1.2, false), {}, kMeasure);
    EXPECT_TRUE(ofKind(plain, PrimitiveKind::Polyline).empty());
}

TEST(MotionScene, LegendNamesBothArrowsAndTellsTheTime)
{
    const BendRun& run = runAt({1500, 150, 60});
    const AreaContent content = movingAt(run, 1.25, true);
    const Scene scene = ComposeMotion(content, {}, kMeasure);
    const Box box = *MotionLegendBox(content, {}, kMeasure);
    std::string words;
    // No electron is picked here, so every text in the scene belongs to the legend and has to fit
    // into its box.
    for (const Primitive* text : ofKind(scene, PrimitiveKind::Text)) {
        EXPECT_GE(text->box.x, box.x);
        EXPECT_LE(text->box.x + kMeasure.width(text->text, text->font), box.right() + 1e-9) << text->text;
        EXPECT_LE(text->box.bottom(), box.bottom());
        // The space after each text lets a phrase be found even when the legend breaks it over two
        // lines.
        words += text->text + ' ';
    }
    for (const std::string& expected : {MotionTimeText(1.25), VelocityArrowName(), ForceArrowName()})
        EXPECT_NE(words.find(expected), std::string::npos) << expected;
    EXPECT_NE(words.find("schwächer gekrümmt"), std::string::npos) << words;
    // The box does not change its size while the motion plays.
    for (const double t : {0.0, 0.5, run.motion.endNs()})
        EXPECT_EQ(MotionLegendSize(movingAt(run, t, true), {}, kMeasure), MotionLegendSize(content, {}, kMeasure));
}

TEST(MotionScene, AClickNearADotPicksItsElectronAndShowsItsValues)
{
    const BendRun& fan = runAt({1500, 300, 0});
    const double t = 2.0; // fanned out, some 20 px apart
    const Electron fourth = *fan.motion.electron(3, t);
    // A point 3 px right of and 2 px above the dot's middle, about 3.6 px away: a click need not
    // hit the centre.
    const AreaPoint at{fourth.position.x + 0.5 + 3, fourth.position.y + 0.5 - 2};
    EXPECT_EQ(ElectronAt(fan.motion, t, at, {}), 3);
    EXPECT_FALSE(ElectronAt(fan.motion, t, {at.x + 40, at.y + 40}, {}));
    // Five dots on top of each other: the one drawn last, on top.
    const BendRun& one = runAt({1500, 0, 0});
    // Without spread and divergence all five electrons fly the same path at the same speed, so the
    // middle one's position is that of each.
    const Electron middle = *one.motion.electron(2, t);
    EXPECT_EQ(ElectronAt(one.motion, t, {middle.position.x + 0.5, middle.position.y + 0.5}, {}), kRayCount - 1);

    AreaContent content = movingAt(fan, t, false);
    // Counted from 0, so 3 is the electron on the fourth ray, the one read into fourth above.
    content.pickedElectron = 3;
    const Scene scene = ComposeMotion(content, {}, kMeasure);
    const auto values = ElectronValueTexts(fourth);
    for (const std::string& line : values) {
        // Each value has to be a text of its own that matches exactly; a line joined to another
        // would not be found.
        const auto text = std::find_if(scene.primitives.begin(), scene.primitives.end(), [&](const Primitive& p) {
            return p.kind == PrimitiveKind::Text && p.text == line;
        });
        // Stops the test when the text is missing, since the checks after it read through the
        // iterator.
        ASSERT_NE(text, scene.primitives.end()) << line;
        EXPECT_GE(text->box.x, 0);
        // The values must stay within the width of the area wherever the electron stands, or they
        // would be cut off at its edge.
        EXPECT_LE(text->box.x + kMeasure.width(line, text->font), kAreaWidth);
    }
}
