#include "NumberFormat.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <limits>

namespace {

using sim::FillTemplate;
using sim::FormatNumber;

struct NumberCase
{
    const char* name;
    double value;
    int decimals;
    const char* expected; // with the default style: decimal comma, grouped
};

class FormatNumberTest : public testing::TestWithParam<NumberCase>
{
};

TEST_P(FormatNumberTest, WritesTheNumber)
{
    const NumberCase& c = GetParam();
    EXPECT_EQ(FormatNumber(c.value, c.decimals), c.expected);
}

// "\u2212" is the minus sign, "\u202F" the narrow no-break space between groups.
INSTANTIATE_TEST_SUITE_P(
    Numbers, FormatNumberTest,
    testing::Values(NumberCase{"Zero", 0.0, 1, "0,0"}, NumberCase{"NegativeZero", -0.0, 1, "0,0"},
                    NumberCase{"NoDecimals", 6.0, 0, "6"}, NumberCase{"Rounds", 145.2813, 1, "145,3"},
                    NumberCase{"Negative", -3.814, 1, "\u22123,8"},
                    NumberCase{"NegativeRoundingToZero", -0.04, 1, "0,0"},
                    NumberCase{"FourDigitsUngrouped", 2013.0, 0, "2013"},
                    NumberCase{"FiveDigitsGrouped", 30000.0, 2, "30\u202F000,00"},
                    NumberCase{"SevenDigitsGrouped", -1234567.891, 1, "\u22121\u202F234\u202F567,9"},
                    NumberCase{"CarryIntoNewDigit", 9999.96, 1, "10\u202F000,0"},
                    // Exact binary ties go away from zero, as a pupil rounds.
                    NumberCase{"TieUp", 0.25, 1, "0,3"}, NumberCase{"NegativeTie", -2.5, 0, "\u22123"},
                    NumberCase{"TieOfThreeDecimals", 1.0625, 3, "1,063"},
                    // 2.675 is stored just below the tie, so it rounds down.
                    NumberCase{"JustBelowTie", 2.675, 2, "2,67"},
                    NumberCase{"NotFinite", std::numeric_limits<double>::quiet_NaN(), 1, "\u2013"}),
    [](const testing::TestParamInfo<NumberCase>& info) { return info.param.name; });

TEST(NumberStyle, TakesTheSeparatorAndLeavesOutGroupsForFiles)
{
    const sim::NumberStyle english{".", true};
    EXPECT_EQ(FormatNumber(-12345.678, 2, english), "\u221212\u202F345.68");
    const sim::NumberStyle spreadsheet{",", false};
    EXPECT_EQ(FormatNumber(30000.0, 2, spreadsheet), "30000,00");
}

// A toolkit that takes the user's locale for the C library makes printf write a decimal comma.
TEST(NumberStyle, IsTheSameUnderAnyCLocale)
{
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no German locale here (the CTest entry number_format_german_locale makes one)";
    const bool comma = std::string(std::localeconv()->decimal_point) == ",";
    const std::string german = FormatNumber(145.2813, 1);
    const std::string english = FormatNumber(-12345.678, 2, {".", true});
    std::setlocale(LC_NUMERIC, before.c_str());
    ASSERT_TRUE(comma) << "the German locale writes a decimal comma";
    EXPECT_EQ(german, "145,3");
    EXPECT_EQ(english, "\u221212\u202F345.68");
}

TEST(FillTemplate, FillsEachPlaceOnce)
{
    EXPECT_EQ(FillTemplate("B = %1 mT", {"145,3"}), "B = 145,3 mT");
    EXPECT_EQ(FillTemplate("%2 vor %1", {"a", "b"}), "b vor a");
    // A value holding a place is not filled again; a place without a value and a lone % stay.
    EXPECT_EQ(FillTemplate("%1 und %2", {"%2", "x"}), "%2 und x");
    EXPECT_EQ(FillTemplate("%1 %3 100 %", {"a"}), "a %3 100 %");
}

} // namespace
