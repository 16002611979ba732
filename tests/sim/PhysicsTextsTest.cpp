// The sentences on focus, time marks and relativity, composed from data/de.json and the core's numbers.
#include "PhysicsTexts.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace sim;

namespace {

// Builds focus findings by hand and compares the sentence FocusText makes of them byte for byte,
// then checks the time mark legend and the relativity paragraph. Each finding holds either a focus
// or the reason there is none, which the two helpers ensure. The legend is compared whole, the
// paragraph only searched for the figures it has to carry. Expected texts spell the narrow space
// as its UTF-8 bytes, so a plain space in a sentence fails the test.
const std::string kNarrow = "\xE2\x80\xAF";

struct SentenceCase
{
    const char* name;
    FocusFinding finding;
    std::string text;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of SentenceCase. Without it a failure would show the raw bytes of the struct.
void PrintTo(const SentenceCase& c, std::ostream* os)
{
    *os << c.name;
}

// The row is derived from the distance so that the two agree: 59.4 gives row 300.4, and -20.2,
// above the magnet's lower edge, gives 220.8.
FocusFinding focusAt(double belowMagnetMm, double widthMm, bool inPicture, bool insideMagnet)
{
    Focus focus;
    focus.belowMagnetMm = belowMagnetMm;
    focus.row = 241 + belowMagnetMm;
    focus.widthMm = widthMm;
    focus.inPicture = inPicture;
    focus.insideMagnet = insideMagnet;
    return {focus, std::nullopt};
}

FocusFinding none(NoFocusReason reason)
{
    return {std::nullopt, reason};
}

class FocusTextTest : public testing::TestWithParam<SentenceCase>
{
};

} // namespace

TEST_P(FocusTextTest, OneSentenceForEveryFinding)
{
    EXPECT_EQ(FocusText(GetParam().finding), GetParam().text);
}

// Distances go in as millimetres and come out as centimetres with one decimal, so 59.4 reads 5,9,
// while widths stay in millimetres and the tie 1.75 becomes 1,8. A literal is broken before "cm"
// because c is a hex digit and would extend the escape; m is not, so "mm" may follow directly.
INSTANTIATE_TEST_SUITE_P(
    Findings, FocusTextTest,
    testing::Values(
        // The plain sentence keeps the thin space the window has shown so far.
        SentenceCase{"BelowTheMagnet", focusAt(59.4, 1.75, true, false),
                     "Fokus 5,9\xE2\x80\xAF" "cm unter dem Magneten, 1,8\xE2\x80\xAFmm breit"},
        SentenceCase{"BeyondThePicture", focusAt(159.6, 10.48, false, false),
                     "Fokus 16,0\xE2\x80\xAF" "cm unter dem Magneten, 10,5\xE2\x80\xAFmm breit, außerhalb des Bildes"},
        SentenceCase{"InsideTheMagnet", focusAt(-20.2, 2.89, true, true),
                     "Fokus im Magneten, 2,0" + kNarrow + "cm über seiner Unterkante, 2,9" + kNarrow + "mm breit"},
        SentenceCase{"AboveTheEdgeOutsideTheField", focusAt(-12, 0.5, true, false),
                     "Fokus 1,2" + kNarrow + "cm über der Unterkante des Magneten, 0,5" + kNarrow + "mm breit"},
        SentenceCase{"RaysDiverge", none(NoFocusReason::RaysDiverge), "kein Fokus: die Bahnen laufen auseinander"},
        SentenceCase{"RaysCoincide", none(NoFocusReason::RaysCoincide), "kein Fokus: alle Bahnen fallen zusammen"},
        SentenceCase{"RaysTurnBack", none(NoFocusReason::RaysTurnBack), "kein Fokus: die Bahnen kehren im Magneten um"},
        SentenceCase{"RaysHardlyConverge", none(NoFocusReason::RaysHardlyConverge),
                     "kein Fokus: die Bahnen kommen sich kaum näher"},
        SentenceCase{"NoMagnet", none(NoFocusReason::NoMagnet), "kein Fokus: kein Magnet im Bild"},
        SentenceCase{"RayTrapped", none(NoFocusReason::RayTrapped), "kein Fokus: nicht jede Bahn verlässt das Bild"}),
    [](const testing::TestParamInfo<SentenceCase>& info) { return std::string(info.param.name); });

TEST(PhysicsTextsTest, LegendAndInfoParagraphCarryTheCoresNumbers)
{
    EXPECT_EQ(TimeMarkLegend(), "Zeitmarken alle 0,1" + kNarrow + "ns");
    EXPECT_EQ(TimeMarkLegend({".", true}), "Zeitmarken alle 0.1" + kNarrow + "ns");

    const std::string paragraph = RelativityParagraph();
    // The explicit std::string keeps all elements of the braced list the same type, which the loop
    // needs to deduce its range.
    for (const std::string& part : {"6" + kNarrow + "MeV", std::string("\xCE\xB2\xC2\xA0\xE2\x89\x88\xC2\xA0" "0,997"),
                                    "20" + kNarrow + "% mehr oder weniger Impuls",
                                    "weniger als 0,2" + kNarrow + "%", "alle 0,1" + kNarrow + "ns"})
        EXPECT_NE(paragraph.find(part), std::string::npos) << part << "\nin: " << paragraph;
    EXPECT_EQ(paragraph.find('%' + std::string("1")), std::string::npos) << "every place filled";
}
