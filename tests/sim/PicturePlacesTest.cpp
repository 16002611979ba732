// Where the legend and the screen's caption go beside the grid's labels, the label size a projector
// needs, and the texts of the projector's strip and of the values table.
#include "InstrumentTexts.h"
#include "PicturePlaces.h"
#include "SharedData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace sim;

namespace {

// Lays out the screen caption and the legend at several label sizes and checks their boxes against
// the grid labels and the edges of the area. Further tests work out the projector's label size and
// compare the strip, the values table and the picture caption with texts built from the same
// templates and settings. Apart from the parameterised label size, the tests share only constants
// and two box helpers, so they can run in any order.
const AreaBox kArea{0, 0, kAreaWidth, kAreaHeight};

// Touching edges count as inside, so a box flush with the border passes.
bool inside(const AreaBox& box, const AreaBox& outer)
{
    return box.x >= outer.x && box.y >= outer.y && box.x + box.w <= outer.x + outer.w
        && box.y + box.h <= outer.y + outer.h;
}

// Gives the position of the first label covered, or an empty string if there is none. Comparing
// with "" therefore names the label in the failure message.
std::string coveredLabel(const AreaBox& box, int labelPixelSize)
{
    for (const AreaBox& label : GridLabelBoxes(labelPixelSize))
        if (box.overlaps(label))
            return "covers the label at " + std::to_string(label.x) + ", " + std::to_string(label.y);
    return {};
}

} // namespace

// At the normal size and at the sizes projector mode gives them.
class LabelSizeTest : public testing::TestWithParam<int>
{
};

TEST_P(LabelSizeTest, TheScreenCaptionCoversNoGridLabelAtAnyRow)
{
    const int labelSize = GetParam();
    // The caption's size in the layout's bold font, with room to spare.
    const double w = 4.5 * look::screen::captionPixelSize;
    const double h = look::screen::captionPixelSize + look::screen::captionGap;
    // Both line widths are tried because the caption has to keep clear of the line at either one.
    for (const int lineWidth : {1, int(look::screen::focusedLineWidth)}) {
        for (int row = kFirstScreenRow; row <= kLastScreenRow; ++row) {
            const AreaBox caption = ScreenCaptionBox(row, lineWidth, w, h, labelSize);
            // ASSERT rather than EXPECT ends the test at the first bad row, so a broken layout
            // does not report hundreds of rows.
            ASSERT_EQ(coveredLabel(caption, labelSize), "") << "row " << row << ", line " << lineWidth;
            ASSERT_TRUE(inside(caption, kArea)) << "row " << row;
            // Beside the line, never over it.
            const AreaBox line{0, double(row - lineWidth / 2), kAreaWidth, double(lineWidth)};
            // The half width is an integer division: a line of width 3 at row 100 spans 99 to 102,
            // one of width 1 spans 100 to 101.
            ASSERT_FALSE(caption.overlaps(line)) << "row " << row;
        }
    }
}

TEST_P(LabelSizeTest, TheLegendCoversNoGridLabel)
{
    const int labelSize = GetParam();
    // The legend's font grows with the labels; its box is about 12 of its pixel sizes wide.
    const double h = labelSize + 2.0 * look::legend::padding + 3;
    const AreaBox legend = LegendBox(12.0 * labelSize + 100, h, labelSize);
    EXPECT_EQ(coveredLabel(legend, labelSize), "");
    EXPECT_TRUE(inside(legend, kArea));
    // The lower edge stays one margin above the bottom of the area whatever the label size, so a
    // larger legend grows upwards.
    EXPECT_EQ(legend.y + legend.h, kAreaHeight - look::legend::margin);
}

INSTANTIATE_TEST_SUITE_P(NormalAndEnlarged, LabelSizeTest, testing::Values(int(look::grid::labelPixelSize), 16, 24));

TEST(PicturePlacesTest, LabelsTakeTheirShareOfTheScreenOnlyWhereItIsLarger)
{
    struct Case
    {
        int normal;
        double screenHeight;
        double areaScale;
        int expected;
    };
    // The last case holds only while the share is at most 0.06: 12 pixels at scale 2 are 24 on the
    // screen, which must reach the share of 400.
    const double share = look::projector::labelShare;
    const Case cases[] = {
        {10, 0, 1, 10},                                           // the normal window
        {10, 1080, 1.45, int(std::ceil(share * 1080 / 1.45))},   // full HD
        {10, 768, 1.0, int(std::ceil(share * 768))},              // 1024 × 768
        {12, 400, 2.0, 12},                                       // the normal size is large enough
    };
    for (const Case& c : cases) {
        // Sizes are in area pixels, which the scale enlarges on the screen; hence the share of the
        // height is divided by it and rounded up. Rounding down could leave a label just under its
        // share.
        const int size = LegiblePixelSize(c.normal, c.screenHeight, c.areaScale);
        EXPECT_EQ(size, c.expected) << c.screenHeight << " / " << c.areaScale;
        if (c.screenHeight > 0) {
            EXPECT_GE(size * c.areaScale, share * c.screenHeight);
        }
    }
}

TEST(PicturePlacesTest, StripNamesFocusOrElseTheBeamWidth)
{
    // The same measurements are changed step by step below, so each check depends on what the
    // earlier ones left set.
    Measurements m;
    m.fieldMilliTesla = 145.3;
    m.radiusMm = 149.0;
    m.widthMm = 81.0;
    m.focus = Focus{};
    m.focus->belowMagnetMm = 57.0;
    const NumberStyle style;
    auto t = ProjectorStripTexts(m, style);
    EXPECT_EQ(t[0], FillTemplate(texts::measure::field, {"145,3"}));
    EXPECT_EQ(t[1], FillTemplate(texts::measure::radius, {"14,90"}));
    EXPECT_EQ(t[2], FillTemplate(texts::projector::focus, {"5,7"}));

    // Only the sign changes here, and that alone switches to the fixed text without a distance.
    m.focus->belowMagnetMm = -12.0;
    EXPECT_EQ(ProjectorStripTexts(m, style)[2], texts::projector::focusInside);
    // With no focus the strip falls back to the beam width, which stays in millimetres, and does
    // not give the reason.
    m.focus.reset();
    m.noFocus = NoFocusReason::RaysDiverge;
    EXPECT_EQ(ProjectorStripTexts(m, style)[2], FillTemplate(texts::projector::width, {"81,0"}));
    m.widthMm.reset();
    m.radiusMm.reset();
    t = ProjectorStripTexts(m, style);
    EXPECT_EQ(t[1], texts::projector::noRadius);
    EXPECT_EQ(t[2], texts::projector::noWidth);
}

TEST(PicturePlacesTest, ValuesTableHoldsEveryLineOfTheInstruments)
{
    Measurements m;
    m.radiusMm = 149.0;
    const MeasurementTexts texts = MeasurementTextsOf(m, NumberStyle{});
    const auto rows = ValuesTableRows(texts);
    // The rows run beam lines, column heads, rays, screen lines, focus. The heads sit at index
    // beam.size(), so the fifth ray is at beam.size() + 5.
    ASSERT_EQ(rows.size(), texts.beam.size() + 1 + texts.rays.size() + texts.screen.size() + 1);
    EXPECT_EQ(rows.front(), std::vector<std::string>{texts.beam[0]});
    EXPECT_EQ(rows[texts.beam.size()], std::vector<std::string>(texts.columns.begin(), texts.columns.end()));
    EXPECT_EQ(rows[texts.beam.size() + 5], std::vector<std::string>(texts.rays[4].begin(), texts.rays[4].end()));
    EXPECT_EQ(rows.back(), std::vector<std::string>{texts.focus});
}

TEST(PicturePlacesTest, CaptionGivesUnitsAndAFourDigitYear)
{
    const std::string caption =
        CaptionText({2013, 300, 100}, {"B", "S", "D"}, "T", {26, 3, 7}, NumberStyle{});
    const std::array<std::string, 3> values = SliderValueTexts({2013, 300, 100}, NumberStyle{});
    // Labels and values alternate in the places of the template, then come the title and the date.
    // Day and month are padded to two digits and the year to four, so year 26 reads 0026 and is
    // not taken for 2026.
    EXPECT_EQ(caption, FillTemplate(texts::picture::caption,
                                    {"B", values[0], "S", values[1], "D", values[2], "T",
                                     FillTemplate(texts::picture::date, {"07", "03", "0026"})}));
    // The bare slider setting must not show in the caption, only the value text made from it.
    EXPECT_EQ(caption.find("2013"), std::string::npos);
}
