// The focus finder on exit lines drawn by hand: five rays leaving a magnet whose lower edge is row
// 241, their start directions, where the middle ray entered the field, and where their straight
// lines meet.
#include "FocusFinder.h"

#include <gtest/gtest.h>

#include <string>

using namespace sim;

namespace {

constexpr int kLowestFieldRow = 241;

// Ray 1 starts heading most steeply down the screen, ray 5 most steeply up (divergence), or all
// five straight to the right at different speeds (a fan of momenta).
enum class Start
{
    Divergent,
    Fan
};

struct Line
{
    AreaPoint point;
    AreaPoint velocity;
};

// Every ray enters the field at column `entrance` of row 92: the divergent beam is 40 px wide there
// when it enters at 400.
TracedPaths pathsWith(Start start, const std::array<Line, 5>& exits, double entrance = 400)
{
    TracedPaths paths;
    for (std::size_t r = 0; r < paths.size(); ++r) {
        const double i = double(r) + 1;
        paths[r].startVelocity = start == Start::Divergent ? AreaPoint{300, (3 - i) * 10} : AreaPoint{240 + 30 * (i - 1), 0};
        paths[r].points = {{100, 92}, {entrance, 92}, exits[r].point};
        paths[r].exit = {exits[r].point, exits[r].velocity, 900};
        paths[r].fieldArc = {2, 2};
        paths[r].leftArea = true;
    }
    return paths;
}

// Five lines through points of row 250, spaced 10 px apart from x = left, each heading for the
// same point `towards` (or coming from it, when it lies above the row).
std::array<Line, 5> linesThrough(double left, double step, AreaPoint towards)
{
    std::array<Line, 5> lines{};
    for (std::size_t r = 0; r < lines.size(); ++r) {
        const AreaPoint at{left + step * double(r), 250};
        const double sign = towards.y > at.y ? 1 : -1;
        lines[r] = {at, {sign * (towards.x - at.x), sign * (towards.y - at.y)}};
    }
    return lines;
}

struct FocusCase
{
    const char* name;
    TracedPaths paths;
    std::optional<int> lowestFieldRow;
    std::optional<NoFocusReason> noFocus;
    // When there is a focus:
    AreaPoint waist{0, 0};
    double widthMm = 0;
    bool inPicture = false;
    bool insideMagnet = false;
};

class FocusFinderTest : public testing::TestWithParam<FocusCase>
{
};

TracedPaths withMiddleHeading(TracedPaths paths, AreaPoint velocity)
{
    paths[2].exit.velocity = velocity;
    return paths;
}

TracedPaths withRay5Heading(TracedPaths paths, AreaPoint velocity)
{
    paths[4].exit.velocity = velocity;
    return paths;
}

TracedPaths withRay2Trapped(TracedPaths paths)
{
    paths[1].leftArea = false;
    return paths;
}

const TracedPaths kConverging = pathsWith(Start::Divergent, linesThrough(380, 10, {400, 350}));

// Rays 1 to 4 leave the field in row 250, ray 5 nine rows later, when the beam is 1 px wide and
// its waist, 0.625 px wide, lies 0.375 rows ahead: u = ±(10 − 1.1·t) and ±(5 − 0.5·t) across the
// middle ray, narrowest at t = 9.375. The beam leaving the field is barely wider than its waist.
const std::array<Line, 5> kLeavingAtTheWaist = {{
    {{390, 250}, {110, 100}},
    {{395, 250}, {50, 100}},
    {{400, 250}, {0, 100}},
    {{405, 250}, {-50, 100}},
    {{400.1, 259}, {-110, 100}},
}};

} // namespace

TEST_P(FocusFinderTest, WaistOfTheExitLinesOrWhyThereIsNone)
{
    const FocusCase& c = GetParam();
    const FocusFinding finding = FindFocus(c.paths, c.lowestFieldRow);
    ASSERT_NE(finding.focus.has_value(), finding.noFocus.has_value()) << "exactly one of the two";
    if (c.noFocus) {
        EXPECT_EQ(finding.noFocus, c.noFocus);
        return;
    }
    ASSERT_TRUE(finding.focus) << "no focus: reason " << int(*finding.noFocus);
    const Focus& focus = *finding.focus;
    EXPECT_NEAR(focus.x, c.waist.x, 1e-9);
    EXPECT_NEAR(focus.row, c.waist.y, 1e-9);
    EXPECT_NEAR(focus.belowMagnetMm, c.waist.y - kLowestFieldRow, 1e-9);
    EXPECT_NEAR(focus.widthMm, c.widthMm, 1e-9);
    EXPECT_EQ(focus.inPicture, c.inPicture);
    EXPECT_EQ(focus.insideMagnet, c.insideMagnet);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FocusFinderTest,
    testing::Values(
        // Ray 1, which started downward, leaves on the +across side (left of a beam heading down)
        // as it started: the order turns over ahead, where the lines meet.
        FocusCase{"CrossBelowTheMagnet", kConverging, kLowestFieldRow, std::nullopt, {400, 350}, 0, true, false},
        FocusCase{"CrossBeyondThePictureEdge", pathsWith(Start::Divergent, linesThrough(380, 10, {400, 700})),
                  kLowestFieldRow, std::nullopt, {400, 700}, 0, false, false},
        // Ray 1 leaves on the right: the rays crossed in the field, where their lines meet behind.
        FocusCase{"CrossedInsideTheMagnet", pathsWith(Start::Divergent, linesThrough(420, -10, {400, 200})),
                  kLowestFieldRow, std::nullopt, {400, 200}, 0, true, true},
        // The same lines, but the rays left in their start order: they never crossed.
        FocusCase{"LinesMeetBehindButTheRaysNeverCrossed", pathsWith(Start::Divergent, linesThrough(380, 10, {400, 200})),
                  kLowestFieldRow, NoFocusReason::RaysDiverge},
        FocusCase{"FanOfMomentaWhoseLinesMeetInTheMagnet", pathsWith(Start::Fan, linesThrough(420, -10, {400, 200})),
                  kLowestFieldRow, NoFocusReason::RaysDiverge},
        FocusCase{"LastRayLeavesAtTheWaist", pathsWith(Start::Divergent, kLeavingAtTheWaist), kLowestFieldRow,
                  std::nullopt, {400, 259.375}, 0.625, true, false},
        // Rays 1 to 4 meet in row 350, but ray 5 runs off: 30 px there against 40 where the beam
        // entered the field.
        FocusCase{"WaistWiderThanAThirdOfTheEnteringBeam", withRay5Heading(kConverging, {10, 100}), kLowestFieldRow,
                  NoFocusReason::RaysHardlyConverge},
        // The same lines from a beam that entered the field 0.67 px wide, too thin to be seen narrowing.
        FocusCase{"BeamEnteredNarrowerThanAPixel", pathsWith(Start::Divergent, linesThrough(380, 10, {400, 350}), 105),
                  kLowestFieldRow, NoFocusReason::RaysHardlyConverge},
        // Ray 5 crosses the others early: where rays 1 to 4 meet (row 350) it is 20 px off, but 20
        // rows higher ray 1 meets it and all five lie within 6 px, from 4 left to 2 right of the axis.
        FocusCase{"WaistOfTheWholeBeamNotOfMostRays", withRay5Heading(kConverging, {-30, 100}), kLowestFieldRow,
                  std::nullopt, {399, 330}, 6, true, false},
        FocusCase{"AllRaysOnOneLine", pathsWith(Start::Fan, linesThrough(400, 0, {400, 350})), kLowestFieldRow,
                  NoFocusReason::RaysCoincide},
        FocusCase{"BeamTurnedBackUpward", withMiddleHeading(kConverging, {-300, -10}), kLowestFieldRow,
                  NoFocusReason::RaysTurnBack},
        FocusCase{"BeamTurnedBackBeyond135Degrees", withMiddleHeading(kConverging, {-300, 200}), kLowestFieldRow,
                  NoFocusReason::RaysTurnBack},
        FocusCase{"NoMagnetInThePicture", kConverging, std::nullopt, NoFocusReason::NoMagnet},
        FocusCase{"ARayThatNeverLeftTheArea", withRay2Trapped(kConverging), kLowestFieldRow,
                  NoFocusReason::RayTrapped}),
    [](const testing::TestParamInfo<FocusCase>& info) { return std::string(info.param.name); });
