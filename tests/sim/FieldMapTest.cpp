/*
 * Checks which colours count as free of field, how a colour's channels are packed, and that a
 * pixel map answers CLR_INVALID for a position it does not hold, which the colour test in turn
 * takes as not free.
 */
#include "FieldMap.h"

#include <gtest/gtest.h>

using namespace sim;

struct ColourCase
{
    const char* name;
    TColor colour;
    bool fieldFree;
};

class FieldFreeTest : public testing::TestWithParam<ColourCase>
{
};

TEST_P(FieldFreeTest, OnlyWhiteAndNearWhiteAreFree)
{
    EXPECT_EQ(IsFieldFree(GetParam().colour), GetParam().fieldFree);
}

// RGB(254, 255, 255) lies between the two free colours yet is not free, so a threshold of 254 per
// channel would fail here.
INSTANTIATE_TEST_SUITE_P(
    Colours, FieldFreeTest,
    testing::Values(ColourCase{"white", 0xFFFFFF, true}, ColourCase{"nearWhite", RGB(254, 254, 254), true},
                    ColourCase{"invalid", CLR_INVALID, false}, ColourCase{"antiAliasedEdge", RGB(236, 236, 236), false},
                    ColourCase{"almostWhiteRed", RGB(254, 255, 255), false},
                    ColourCase{"almostNearWhiteBlue", RGB(254, 254, 255), false},
                    ColourCase{"magnetFill", RGB(184, 184, 184), false}, ColourCase{"labelInk", RGB(1, 1, 1), false},
                    ColourCase{"black", 0, false}),
    [](const testing::TestParamInfo<ColourCase>& info) { return std::string(info.param.name); });

TEST(ColourTest, PacksRedIntoTheLowByte)
{
    EXPECT_EQ(RGB(0x12, 0x34, 0x56), 0x563412u);
    EXPECT_EQ(clBlue, RGB(0, 0, 255));
    // All 32 bits set, so it cannot equal white, 0xFFFFFF.
    EXPECT_EQ(static_cast<std::int32_t>(CLR_INVALID), -1);
}

TEST(PixelFieldMapTest, LooksUpInsideAndReturnsInvalidOutside)
{
    PixelFieldMap map = PixelFieldMap::filled(kAreaWidth, kAreaHeight, clWhite);
    map.setPixel(719, 569, RGB(1, 2, 3));
    map.setPixel(0, 0, RGB(4, 5, 6));
    EXPECT_EQ(map.Pixels(719, 569), RGB(1, 2, 3));
    EXPECT_EQ(map.Pixels(0, 0), RGB(4, 5, 6));
    EXPECT_EQ(map.Pixels(100, 92), clWhite);
    // One coordinate out of range is enough: in a row-by-row index, (720, 0) would otherwise land
    // on (0, 1).
    for (auto [x, y] : {std::pair{720, 0}, {0, 570}, {720, 570}, {-1, 5}, {5, -1}, {100000, 92}})
        EXPECT_EQ(map.Pixels(x, y), CLR_INVALID) << x << "," << y;
}

TEST(PixelFieldMapTest, MismatchedPixelCountGivesAnEmptyMap)
{
    // 3 × 2 needs six pixels and gets five; the width becomes 0, so even (0, 0) is outside.
    const PixelFieldMap map(3, 2, std::vector<TColor>(5, clWhite));
    EXPECT_EQ(map.width(), 0);
    EXPECT_EQ(map.Pixels(0, 0), CLR_INVALID);
}
