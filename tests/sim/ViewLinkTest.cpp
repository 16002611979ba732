// The view in a link: what a fragment sets over the view shown, part by part, and the fragment
// each view is written as.
#include "ViewLink.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace sim {
// The view as its fragment, with the row of a screen that is off.
std::ostream& operator<<(std::ostream& os, const ViewSetting& v)
{
    // A switched-off screen is written as screen=off, without its row. Two views that differ in
    // nothing but that row would print alike in a failure message, so the row is added here. The
    // operator stands in namespace sim so that gtest finds it for a ViewSetting.
    return os << ViewLinkFragment(v) << (v.screen ? "" : " (row " + std::to_string(v.screenRow) + ")");
}
} // namespace sim

using namespace sim;

namespace {

// A view with every option on and none of the start's values, to see what a fragment leaves alone.
ViewSetting Busy()
{
    ViewSetting view;
    view.positions = {4000, 150, 50};
    view.values = true;
    view.screen = true;
    // Must stay within 1 to 569, the rows a fragment may name; otherwise the round trip below
    // would lose it.
    view.screenRow = 300;
    view.grid = true;
    view.coloursByMomentum = true;
    view.timeMarks = true;
    view.circle = true;
    view.construction = true;
    return view;
}

ViewSetting Start()
{
    // The defaults of ViewSetting itself: all sliders at 0 and all switches off, as the written
    // fragment further down spells out.
    return {};
}

// Takes the view by value and changes the copy, so an expected view is given as the shown one plus
// the parts the fragment sets. All else must then come through untouched.
template <typename Change>
ViewSetting Changed(ViewSetting view, Change change)
{
    change(view);
    return view;
}

// A fragment read over a shown view, and the view that must result.
struct ReadCase
{
    const char* name;
    std::string fragment;
    ViewSetting shown;
    // Empty when the fragment holds no good part at all. That is not the same as changing nothing:
    // a good part that repeats the shown value still gives a view.
    std::optional<ViewSetting> read;
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReadViewLinkTest : public testing::TestWithParam<ReadCase>
{
};

} // namespace

TEST_P(ReadViewLinkTest, GoodPartsReplaceTheirPartAndBadOnesAreLeftOut)
{
    const ReadCase& c = GetParam();
    const std::optional<ViewSetting> read = ReadViewLink(c.fragment, c.shown);
    // Ends the test on a mismatch, so both optionals hold a view once `read` does.
    ASSERT_EQ(read.has_value(), c.read.has_value()) << c.fragment;
    if (read) {
        // Whole views are compared, so a part the fragment did not name fails the case if it
        // moved, even the row of a hidden screen.
        EXPECT_EQ(*read, *c.read) << "read " << *read << ", wanted " << *c.read;
    }
}

// Each part is judged alone. In OutOfRange 9001, 301, 101 and 570 each lie one past their end and
// are dropped, while grid=on counts. A bad part does not undo an earlier good one: field=1,
// field=2, field=x leaves 2. Values are not percent-decoded, so %35 is no 5. Leading zeros pass in
// 0042, but 0000300 is refused although 300 is in range.
INSTANTIATE_TEST_SUITE_P(
    Fragments, ReadViewLinkTest,
    testing::Values(
        // Old links name the three sliders only; the options stay as shown.
        ReadCase{"OldLinkOverTheStart", "#field=2013&spread=300&divergence=100", Start(),
                 Changed(Start(), [](ViewSetting& v) { v.positions = {2013, 300, 100}; })},
        ReadCase{"OldLinkKeepsTheOptionsShown", "field=2013&spread=0&divergence=100", Busy(),
                 Changed(Busy(), [](ViewSetting& v) { v.positions = {2013, 0, 100}; })},
        ReadCase{"OneSliderKeepsTheOthers", "#field=100", Busy(),
                 Changed(Busy(), [](ViewSetting& v) { v.positions.field = 100; })},
        ReadCase{"EveryPartInAnyOrder",
                 "#construction=on&circle=on&marks=on&colours=on&grid=on&screen=42&values=on&divergence=7&spread=3&field=9000",
                 Start(), ViewSetting{{9000, 3, 7}, true, true, 42, true, true, true, true, true}},
        ReadCase{"EveryOptionOff",
                 "#values=off&screen=off&grid=off&colours=off&marks=off&circle=off&construction=off", Busy(),
                 Changed(Busy(), [](ViewSetting& v) {
                     // The row is not touched: screen=off hides the screen and leaves Busy's 300
                     // in place.
                     v.values = v.screen = v.grid = v.coloursByMomentum = v.timeMarks = false;
                     v.circle = v.construction = false;
                 })},
        // Links written before the drawings leave them as shown.
        ReadCase{"OptionsBeforeTheDrawingsKeepThem", "#values=off&screen=off&grid=off&colours=off&marks=off", Busy(),
                 Changed(Busy(), [](ViewSetting& v) {
                     // The circle and the construction are missing here on purpose: the fragment
                     // does not name them, so they stay on as in Busy.
                     v.values = v.screen = v.grid = v.coloursByMomentum = v.timeMarks = false;
                 })},
        ReadCase{"TheEndsOfEveryRange", "#field=0&spread=300&divergence=100&screen=569", Busy(),
                 Changed(Busy(), [](ViewSetting& v) { v.positions = {0, 300, 100}, v.screenRow = 569; })},
        ReadCase{"TheFirstScreenRow", "#screen=1", Start(),
                 Changed(Start(), [](ViewSetting& v) { v.screen = true, v.screenRow = 1; })},
        // Bad parts, each left out while the good ones count.
        ReadCase{"OutOfRange", "#field=9001&spread=301&divergence=101&screen=570&grid=on", Start(),
                 Changed(Start(), [](ViewSetting& v) { v.grid = true; })},
        ReadCase{"ScreenRowZeroIsNoRow", "#screen=0&divergence=5", Start(),
                 Changed(Start(), [](ViewSetting& v) { v.positions.divergence = 5; })},
        ReadCase{"SignsFractionsSpacesExponents", "#field=-5&spread=2.5&divergence=+7&screen=%35&field=1e3&values=1",
                 Busy(), std::nullopt},
        ReadCase{"SwitchesTakeOnlyOnAndOff", "#values=ON&grid=true&colours=1&marks=yes&screen=on&spread=9", Start(),
                 Changed(Start(), [](ViewSetting& v) { v.positions.spread = 9; })},
        ReadCase{"HugeNumbers", "#field=99999999999999999999&spread=0000300", Start(), std::nullopt},
        ReadCase{"UnknownKeysAndEmptyValues", "#magnet=1&x=&field=&=5&divergence=20", Start(),
                 Changed(Start(), [](ViewSetting& v) { v.positions.divergence = 20; })},
        ReadCase{"LeadingZerosAreWholeNumbers", "#field=0042", Start(),
                 Changed(Start(), [](ViewSetting& v) { v.positions.field = 42; })},
        ReadCase{"TheLastGoodValueCounts", "#field=1&field=2&field=x", Start(),
                 Changed(Start(), [](ViewSetting& v) { v.positions.field = 2; })},
        ReadCase{"ScreenOffKeepsItsRow", "#screen=off", Busy(), Changed(Busy(), [](ViewSetting& v) { v.screen = false; })},
        ReadCase{"Garbage", "#%E0%A4%A&&==&field&\x01\xff=\xfe", Busy(), std::nullopt},
        ReadCase{"Nothing", "", Busy(), std::nullopt},
        ReadCase{"OnlyTheHash", "#", Busy(), std::nullopt},
        ReadCase{"KeysAreCaseSensitive", "#Field=10&FIELD=10", Start(), std::nullopt},
        // As a browser reads the address: '#'s before it skipped, tabs and line ends dropped,
        // spaces and controls at the end too; a space inside stays and spoils its part.
        ReadCase{"DoubledHash", "##field=3000", Start(), Changed(Start(), [](ViewSetting& v) { v.positions.field = 3000; })},
        ReadCase{"TrailingSpacesAndControls", "#field=3000 \x01 ", Start(),
                 Changed(Start(), [](ViewSetting& v) { v.positions.field = 3000; })},
        ReadCase{"TabsAndLineEndsInside", "#fie\tld=30\r\n00", Start(),
                 Changed(Start(), [](ViewSetting& v) { v.positions.field = 3000; })},
        ReadCase{"SpaceInside", "#field=30 00&grid=on", Start(), Changed(Start(), [](ViewSetting& v) { v.grid = true; })},
        ReadCase{"OverlongFragmentGoodPartsCount", "#field=3000&note=" + std::string(5000, 'x') + "&grid=on", Start(),
                 Changed(Start(), [](ViewSetting& v) { v.positions.field = 3000, v.grid = true; })}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(ViewLinkFragment, NamesEveryPartInOneOrder)
{
    // Compared as one string, so a renamed key or a changed order fails here. The leading '#'
    // belongs to the result; ReadViewLink takes a fragment with or without it.
    EXPECT_EQ(ViewLinkFragment(Start()),
              "#field=0&spread=0&divergence=0&values=off&screen=off&grid=off&colours=off&marks=off&circle=off"
              "&construction=off");
    // The screen has no "on": its key carries either off or the row, here 300, and the reader
    // refuses screen=on.
    EXPECT_EQ(ViewLinkFragment(Busy()),
              "#field=4000&spread=150&divergence=50&values=on&screen=300&grid=on&colours=on&marks=on&circle=on"
              "&construction=on");
}

// Whatever was shown before, a written view opens exactly itself (its screen's row where it shows).
TEST(ViewLinkFragment, OpensItsViewOverAnyOther)
{
    // The last two views have every switch set opposite to each other, so a switch that is lost or
    // mixed up with its neighbour shows. The last also puts the sliders and the row at ends of
    // their ranges. The values are given by place, so they depend on the order of ViewSetting's
    // fields.
    const ViewSetting views[] = {
        Start(), Busy(),
        ViewSetting{{2013, 0, 100}, true, false, kDefaultScreenRow, false, true, false, true, false},
        ViewSetting{{9000, 300, 0}, false, true, kLastScreenRow, true, false, true, false, true}};
    // All 16 ordered pairs, a view over itself included: reading must then still give a view,
    // although nothing changes.
    for (const ViewSetting& view : views) {
        for (const ViewSetting& shown : views) {
            const std::optional<ViewSetting> read = ReadViewLink(ViewLinkFragment(view), shown);
            ASSERT_TRUE(read) << view;
            ViewSetting wanted = view;
            // The third view over Busy, for example: its link says only screen=off, so the result
            // keeps Busy's row 300 and not kDefaultScreenRow.
            if (!view.screen)
                wanted.screenRow = shown.screenRow;
            EXPECT_EQ(*read, wanted) << view << " over " << shown;
        }
    }
}

// The result is optional, which keeps an address that ends in '#' (an empty fragment) apart from
// one without any '#' (no fragment).
TEST(LinkFragment, IsWhatFollowsTheFirstHash)
{
    EXPECT_EQ(LinkFragment("https://schule.example/bw/bahnwender.html#field=1&spread=2"), "field=1&spread=2");
    // Cut at the first '#' alone; a later one stays in the fragment.
    EXPECT_EQ(LinkFragment("#field=1#x"), "field=1#x");
    EXPECT_EQ(LinkFragment("bahnwender.html#"), "");
    EXPECT_FALSE(LinkFragment("https://schule.example/bw/bahnwender.html"));
    // Text that is no address at all is treated the same way: no '#', no fragment.
    EXPECT_FALSE(LinkFragment("--help"));
}
