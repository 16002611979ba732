// Numbers typed into the sliders' boxes, what they do to each slider, and the sliders' values as
// a screen reader says them.
#include "TypedValues.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace sim;

namespace {

// One row of the parser's table: the text as typed and what must come out of it. The rows run
// through DecimalCommaOrPointAndNothingElse below.
struct ParseCase
{
    // Becomes the end of the test's name through the lambda at the foot of the table, so it must
    // be unique there and, as gtest demands, hold nothing but letters, digits and underscores.
    const char* name;
    std::string text;
    // Without a value the text must be refused; a refused text is thus told apart from "0", which
    // is a good number.
    std::optional<double> value;
};

// gtest finds this by the argument's namespace, so it has to stand in the same one as ParseCase.
// Without it a failing case would be shown as a dump of the struct's bytes.
void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << c.name;
}

class ParseTypedNumberTest : public testing::TestWithParam<ParseCase>
{
};

} // namespace

// The value is the double that the decimal stands for, to the bit.
TEST_P(ParseTypedNumberTest, DecimalCommaOrPointAndNothingElse)
{
    const ParseCase& c = GetParam();
    const std::optional<double> value = ParseTypedNumber(c.text);
    // An assertion rather than an expectation: it ends the test on a mismatch, so that `*value`
    // below is not read from an empty optional.
    ASSERT_EQ(value.has_value(), c.value.has_value()) << "'" << c.text << "'";
    if (c.value) {
        // Compared exactly, not with a tolerance. ManyDigits spells out far more digits of the
        // double nearest to 0.1 than a double can hold, and must still give the same bits as the
        // literal 0.1.
        EXPECT_EQ(*value, *c.value) << "'" << c.text << "'";
    }
}

// The last two rows pin the length limit: 30 spaces, five characters and 29 spaces make 64 bytes
// and are read, one space more makes 65 and is refused, though the number in it is the same. The
// byte sequences are cut off from the digit after them ("\x92" "2,5") because a hex escape takes
// in every hex digit that follows.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseTypedNumberTest,
    testing::Values(ParseCase{"DecimalComma", "145,3", 145.3}, ParseCase{"DecimalPoint", "145.3", 145.3},
                    ParseCase{"Zero", "0", 0.0}, ParseCase{"UpperEnd", "649,5", 649.5},
                    ParseCase{"Whole", "650", 650.0}, ParseCase{"Negative", "-1", -1.0},
                    ParseCase{"MinusSignAsTheProgramWritesIt", "\xE2\x88\x92" "2,5", -2.5},
                    ParseCase{"PlusSign", "+3", 3.0}, ParseCase{"PointIsNeverAThousandsSeparator", "1.000", 1.0},
                    ParseCase{"TwentyPointFive", "20.5", 20.5}, ParseCase{"SpacesAround", " 7 ", 7.0},
                    ParseCase{"NoBreakSpacesAround", "\xC2\xA0" "7\xE2\x80\xAF", 7.0},
                    ParseCase{"LeadingSeparator", ",5", 0.5}, ParseCase{"TrailingSeparator", "5.", 5.0},
                    ParseCase{"LeadingZeros", "0007,250", 7.25},
                    ParseCase{"ManyDigits", "0.1000000000000000055511151231257827", 0.1},
                    ParseCase{"Letters", "abc", std::nullopt}, ParseCase{"Empty", "", std::nullopt},
                    ParseCase{"OnlySpaces", "   ", std::nullopt}, ParseCase{"Exponent", "1e3", std::nullopt},
                    ParseCase{"SpaceAsThousandsSeparator", "1 000", std::nullopt},
                    ParseCase{"TwoSeparators", "1.000,5", std::nullopt}, ParseCase{"OnlyASeparator", ",", std::nullopt},
                    ParseCase{"Unit", "12 mT", std::nullopt}, ParseCase{"TwoSigns", "--1", std::nullopt},
                    ParseCase{"SignAfterTheNumber", "1-", std::nullopt},
                    ParseCase{"Infinity", "inf", std::nullopt}, ParseCase{"HexNumber", "0x10", std::nullopt},
                    ParseCase{"AsLongAsABoxTakes", std::string(30, ' ') + "145,3" + std::string(29, ' '), 145.3},
                    ParseCase{"LongerThanABoxTakes", std::string(30, ' ') + "145,3" + std::string(30, ' '), std::nullopt}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

namespace {

// One text typed into one slider's box. A row expects either a position and an empty hint, or no
// position and the hint that tells the reader what the box takes.
struct TypedCase
{
    const char* name;
    Slider slider;
    std::string text;
    std::optional<int> position;
    std::string hint;
};

void PrintTo(const TypedCase& c, std::ostream* os)
{
    *os << c.name;
}

class TypedValueTest : public testing::TestWithParam<TypedCase>
{
};

// The end is the top position's 649.54 mT rounded to one decimal, with a narrow no-break space
// before the unit. Text that is no number gets the same sentence after "Keine Zahl. ", a number
// out of range gets it alone.
const std::string kFieldRange = "B zwischen 0 und 649,5\xE2\x80\xAFmT";

} // namespace

// The other sliders stand at 2013, 0, 100 (the divergence's range depends on the spread).
TEST_P(TypedValueTest, NearestPositionOrAHint)
{
    const TypedCase& c = GetParam();
    // With no spread the divergence ends at 3.814°, hence the table's "3,8" in its hint and its
    // refusal of "4".
    const SliderPositions positions{2013, 0, 100};
    const TypedValue typed = ReadTypedValue(c.slider, c.text, positions);
    EXPECT_EQ(typed.position, c.position) << "'" << c.text << "'";
    EXPECT_EQ(typed.hint, c.hint) << "'" << c.text << "'";
}

// The refusals have to come from ReadTypedValue itself, since NearestPosition alone would turn 650
// into 9000 and -1 into 0. A number just past the end is still taken: 649,58 gives 9000, whose
// value is 649.54. A step of the spread is 1/30 %, so 0,05 is one and a half steps and goes up to
// position 2.
INSTANTIATE_TEST_SUITE_P(
    Boxes, TypedValueTest,
    testing::Values(
        // 145.3 mT lies between positions 2013 (145.28) and 2014 (145.35).
        TypedCase{"FieldWithComma", Slider::Field, "145,3", 2013, ""},
        TypedCase{"FieldWithPoint", Slider::Field, "145.3", 2013, ""},
        TypedCase{"FieldZero", Slider::Field, "0", 0, ""},
        // 649.5 mT: nearer to 8999 (649.47) than to 9000 (649.54).
        TypedCase{"FieldAsTheHintWritesItsEnd", Slider::Field, "649,5", 8999, ""},
        TypedCase{"FieldRoundingToTheEnd", Slider::Field, "649,58", 9000, ""},
        TypedCase{"FieldAboveTheRange", Slider::Field, "650", std::nullopt, kFieldRange},
        TypedCase{"FieldBelowTheRange", Slider::Field, "-1", std::nullopt, kFieldRange},
        TypedCase{"FieldNoNumber", Slider::Field, "abc", std::nullopt, "Keine Zahl. " + kFieldRange},
        TypedCase{"FieldEmpty", Slider::Field, "", std::nullopt, "Keine Zahl. " + kFieldRange},
        TypedCase{"FieldExponent", Slider::Field, "1e3", std::nullopt, "Keine Zahl. " + kFieldRange},
        TypedCase{"FieldTwentyPointFive", Slider::Field, "20.5", 284, ""},
        TypedCase{"FieldOnePointNoughtNoughtNought", Slider::Field, "1.000", 14, ""},
        TypedCase{"FieldWithSpaces", Slider::Field, " 7 ", 97, ""},
        TypedCase{"SpreadFivePercent", Slider::Spread, "5", 150, ""},
        TypedCase{"SpreadEnd", Slider::Spread, "10,0", 300, ""},
        TypedCase{"SpreadAboveTheRange", Slider::Spread, "10,1", std::nullopt, "Dispersion zwischen 0 und 10\xE2\x80\xAF%"},
        // Read from the typed text, not from the value shown after it (0,1 %, 649,5 mT, 145,4 mT).
        TypedCase{"SpreadHalfwayBetweenTwoShownValues", Slider::Spread, "0,05", 2, ""},
        TypedCase{"FieldTheTopPositionsValue", Slider::Field, "649,55", 9000, ""},
        TypedCase{"FieldBetweenTwoPositions", Slider::Field, "145,34", 2014, ""},
        // Cut anywhere past what is read (the page's engine at 4 095 bytes), it is refused alike.
        TypedCase{"FieldOverlongText", Slider::Field, "145" + std::string(5000, ' ') + "x", std::nullopt,
                  "Keine Zahl. " + kFieldRange},
        TypedCase{"FieldOverlongSpaces", Slider::Field, "145" + std::string(5000, ' '), std::nullopt,
                  "Keine Zahl. " + kFieldRange},
        TypedCase{"DivergenceEnd", Slider::Divergence, "3,8", 100, ""},
        TypedCase{"DivergenceAboveTheRange", Slider::Divergence, "4", std::nullopt,
                  "halber Öffnungswinkel zwischen 0 und 3,8°"}),
    [](const testing::TestParamInfo<TypedCase>& info) { return std::string(info.param.name); });

// A plain test beside the fixture of the same name: the cases above are listed under
// Boxes/TypedValueTest, so the two suites do not collide.
TEST(TypedValueTest, RangeAndValuesInTheReadersDecimals)
{
    // Calls that pass no style write a decimal comma, as the tables show; this one asks for a
    // point. The German wording around the number stays.
    const NumberStyle point{".", true};
    EXPECT_EQ(SliderRangeHint(Slider::Field, {}, point), "B zwischen 0 und 649.5\xE2\x80\xAFmT");
    // With the largest spread the slow ray starts steeper: the divergence reaches 3.97°.
    EXPECT_EQ(SliderRangeHint(Slider::Divergence, {0, 300, 0}), "halber Öffnungswinkel zwischen 0 und 4°");
    // The bare number without its unit: 145.28 rounded to one decimal.
    EXPECT_EQ(SliderValueNumber(Slider::Field, {2013, 0, 0}, point), "145.3");
    // 4 lies above the true end of 3.97°, but the hint names 4 as the end, so it must be accepted.
    // The same text is refused in the table above, where the spread is 0.
    EXPECT_EQ(ReadTypedValue(Slider::Divergence, "4", {0, 300, 0}).position, 100);
}

// A slider's setting and the words for it. These rows have no names, so gtest numbers them from 0
// and reordering them renames the tests.
struct SpokenCase
{
    Slider slider;
    SliderPositions positions;
    const char* text;
};

class SliderValueTextTest : public testing::TestWithParam<SpokenCase>
{
};

TEST_P(SliderValueTextTest, ValueInWordsWithOneDecimal)
{
    EXPECT_EQ(SliderValueText(GetParam().slider, GetParam().positions), GetParam().text);
}

// Units are written out as words, not as mT, % or °. Unlike the range hints, which write 0 and 10,
// the spoken values keep their decimal even when it is zero: "0,0" and "10,0".
INSTANTIATE_TEST_SUITE_P(Sliders, SliderValueTextTest,
                         testing::Values(SpokenCase{Slider::Field, {2013, 0, 0}, "145,3 Millitesla"},
                                         SpokenCase{Slider::Field, {0, 0, 0}, "0,0 Millitesla"},
                                         SpokenCase{Slider::Spread, {0, 300, 0}, "10,0 Prozent"},
                                         SpokenCase{Slider::Divergence, {0, 0, 100}, "plus minus 3,8 Grad"}));
