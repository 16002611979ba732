// The software extended arithmetic (its double and integer paths) against hand-derived roundings (ties
// included), and where the machine has the x87's 80-bit format, against it bit for bit.

#include "Extended.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

using namespace sim;

namespace {

std::uint64_t bitsOf(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The tracer's step: a product, rounded to 64 bits, plus a double, rounded to 64 bits, then to a double.
template <typename E>
double productPlus(double a, double b, double c)
{
    return (E(a) * E(b) + E(c)).toDouble();
}

// What rounding to a double drops of an extended value; exact, so it shows all 64 bits of the value.
template <typename E>
double restBelowDouble(E value)
{
    return (value - E(value.toDouble())).toDouble();
}

struct ProductPlusCase
{
    const char* name;
    double a, b, c;
    double expected;
};

class ProductPlusTest : public testing::TestWithParam<ProductPlusCase>
{
};

TEST_P(ProductPlusTest, RoundsAsTheX87)
{
    const ProductPlusCase& t = GetParam();
    EXPECT_EQ(bitsOf(productPlus<SoftwareExtended>(t.a, t.b, t.c)), bitsOf(t.expected))
        << std::hexfloat << productPlus<SoftwareExtended>(t.a, t.b, t.c) << " instead of " << t.expected;
    EXPECT_EQ(bitsOf(SoftwareExtended::productPlus(t.a, t.b, t.c)), bitsOf(t.expected))
        << std::hexfloat << SoftwareExtended::productPlus(t.a, t.b, t.c) << " instead of " << t.expected;
#ifdef BAHNWENDER_HAS_X87_EXTENDED
    EXPECT_EQ(bitsOf(productPlus<X87Extended>(t.a, t.b, t.c)), bitsOf(t.expected)) << "the x87 itself";
#endif
}

// With c = −1 the result shows the product's lowest bits: how its 64-bit rounding went.
INSTANTIATE_TEST_SUITE_P(
    Roundings, ProductPlusTest,
    testing::Values(
        // (1 + 2^-52)(1 + 2^-12) = 1 + 2^-12 + 2^-52 + 2^-64: a tie at 64 bits, kept bit even: down.
        ProductPlusCase{"productTieToEvenDown", 0x1.0000000000001p0, 0x1.001p0, -1, 0x1.0000000001p-12},
        // (1 + 2^-52)(1 + 2^-11 + 2^-12) ends in 2^-63 + 2^-64: a tie, kept bit odd: up to 2^-62.
        ProductPlusCase{"productTieToEvenUp", 0x1.0000000000001p0, 0x1.003p0, -1, 0x1.8000000000802p-11},
        // 1 + 2^-12 + 2^-51 + 2^-64 + 2^-104: just above the tie, up.
        ProductPlusCase{"productAboveTie", 0x1.0000000000001p0, 0x1.0010000000001p0, -1, 0x1.0000000002002p-12},
        // 1 + 2^-26 + 2^-27 + 2^-51 + 2^-53 + 2^-78: 64 bits drop 2^-78, leaving a tie for the
        // double, which goes to even (down). Rounding once would have gone up.
        ProductPlusCase{"productRoundedTwice", 0x1.0000002p0, 0x1.0000004000002p0, 0, 0x1.0000006000002p0},
        // 1 + 2^-53 + 2^-80: the sum's 64 bits drop 2^-80, the double then sees a tie: even, 1.
        ProductPlusCase{"sumRoundedTwice", 1, 0x1.0000002p-53, 1, 0x1p0},
        // 1 + 2^-52 + 2^-53 − 2^-64 is a tie at 64 bits with an odd kept bit: up to 1 + 2^-52 + 2^-53,
        // a tie for the double with an odd kept bit: up again.
        ProductPlusCase{"sumTieToEvenThenTieToEven", 1, 0x1.ffcp-54, 0x1.0000000000001p0, 0x1.0000000000002p0},
        // Cancellation: the exact zero is +0; only −0 + −0 keeps the sign.
        ProductPlusCase{"exactCancellation", 1.5, 0.5, -0.75, 0.0},
        ProductPlusCase{"negativeZeros", -1, 0.0, -0.0, -0.0},
        ProductPlusCase{"zeroProductKeepsTheSum", 0.0, 3, -2.5, -2.5},
        // A product far below the sum's last bit only decides the direction.
        ProductPlusCase{"tinyProductBelowHalf", 1, 0x1p-200, 0x1.0000000000001p0, 0x1.0000000000001p0},
        ProductPlusCase{"tinyProductAgainstTheSum", 1, 0x1p-200, -0x1p0, -0x1p0}),
    [](const testing::TestParamInfo<ProductPlusCase>& info) { return std::string(info.param.name); });

struct RoundCase
{
    const char* name;
    double x;
    int expected;
};

class HundredfoldTest : public testing::TestWithParam<RoundCase>
{
};

TEST_P(HundredfoldTest, RoundsTheExactProductHalfToEven)
{
    EXPECT_EQ(SoftwareExtended::roundHundredfold(GetParam().x), GetParam().expected);
#ifdef BAHNWENDER_HAS_X87_EXTENDED
    EXPECT_EQ(X87Extended::roundHundredfold(GetParam().x), GetParam().expected);
    EXPECT_EQ(std::nearbyint(100.0L * GetParam().x), GetParam().expected) << "the x87 itself";
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Positions, HundredfoldTest,
    testing::Values(RoundCase{"halfDownToEven", 0.125, 12}, RoundCase{"halfUpToEven", 0.375, 38},
                    RoundCase{"negativeHalfToEven", -0.125, -12}, RoundCase{"negativeHalfUp", -0.375, -38},
                    RoundCase{"wholeAreaHalf", 6.215, 621}, RoundCase{"beyondTheRightEdge", 6.2099999, 621},
                    // 0.015 is a little less than 0.015: its product 1.4999999999999999444 is exact in
                    // 64 bits and rounds down, where a double product would round to the tie 1.5 and up.
                    RoundCase{"justBelowHalfKeepsItsDistance", 0.015, 1},
                    RoundCase{"justAboveHalf", 0.005, 1}, RoundCase{"quarter", 0.0025, 0},
                    RoundCase{"tiny", 1e-300, 0}, RoundCase{"zero", 0.0, 0}, RoundCase{"negativeZero", -0.0, 0},
                    RoundCase{"aboveTheArea", -1.2345, -123}),
    [](const testing::TestParamInfo<RoundCase>& info) { return std::string(info.param.name); });

TEST(QuotientTest, ThousandthsOfTheSliderPositionsAreTheDecimalNumbers)
{
    // For these the two roundings agree with one: the literal is the nearest double.
    EXPECT_EQ(SoftwareExtended::quotient(150, 1000).toDouble(), 0.15);
    EXPECT_EQ(SoftwareExtended::quotient(-2013, 1000).toDouble(), -2.013);
    EXPECT_EQ(SoftwareExtended::quotient(300, 1000).toDouble(), 0.3);
    EXPECT_EQ(SoftwareExtended::quotient(-9000, 1000).toDouble(), -9.0);
    EXPECT_EQ(bitsOf(SoftwareExtended::quotient(0, 1000).toDouble()), bitsOf(0.0));
}

#ifdef BAHNWENDER_HAS_X87_EXTENDED

TEST(SoftwareAgainstX87, EveryQuotientOfASliderPosition)
{
    for (int n = -9000; n <= 9000; ++n) {
        const SoftwareExtended soft = SoftwareExtended::quotient(n, 1000);
        const X87Extended x87 = X87Extended::quotient(n, 1000);
        ASSERT_EQ(bitsOf(soft.toDouble()), bitsOf(x87.toDouble())) << n;
        ASSERT_EQ(bitsOf(restBelowDouble(soft)), bitsOf(restBelowDouble(x87))) << n;
    }
}

// Random doubles with the magnitudes of the tracer's quantities. Half of them have short
// significands, so that products and sums often end exactly on a tie.
class OperandSource
{
public:
    double next()
    {
        std::uint64_t fraction = random_();
        if (random_() & 1)
            fraction &= ~std::uint64_t(0) << (52 - std::uniform_int_distribution<int>(0, 30)(random_));
        const int exponent = std::uniform_int_distribution<int>(-40, 7)(random_);
        const double magnitude = std::ldexp(1.0 + double(fraction & ((std::uint64_t(1) << 52) - 1)) * 0x1p-52, exponent);
        return (random_() & 1) ? -magnitude : magnitude;
    }

    double position() { return std::uniform_real_distribution<double>(-10.5, 10.5)(random_); }
    // Multiples of 1/800: every one is exact, and 100 · x often ends on exactly half.
    double halfwayPosition() { return std::uniform_int_distribution<int>(-8000, 8000)(random_) / 800.0; }

private:
    std::mt19937_64 random_{0x80B17u};
};

constexpr int kRandomOperations = 3'000'000;

TEST(SoftwareAgainstX87, RandomProductsAndSums)
{
    OperandSource source;
    for (int n = 0; n < kRandomOperations; ++n) {
        const double a = source.next(), b = source.next(), c = source.next(), d = source.next();
        const SoftwareExtended softProduct = SoftwareExtended(a) * SoftwareExtended(b);
        const X87Extended x87Product = X87Extended(a) * X87Extended(b);
        const SoftwareExtended softSum = softProduct + SoftwareExtended(c);
        const X87Extended x87Sum = x87Product + X87Extended(c);
        ASSERT_EQ(bitsOf(softProduct.toDouble()), bitsOf(x87Product.toDouble())) << std::hexfloat << a << " · " << b;
        ASSERT_EQ(bitsOf(restBelowDouble(softProduct)), bitsOf(restBelowDouble(x87Product)))
            << std::hexfloat << a << " · " << b;
        ASSERT_EQ(bitsOf(softSum.toDouble()), bitsOf(x87Sum.toDouble()))
            << std::hexfloat << a << " · " << b << " + " << c;
        ASSERT_EQ(bitsOf(restBelowDouble(softSum)), bitsOf(restBelowDouble(x87Sum)))
            << std::hexfloat << a << " · " << b << " + " << c;
        // The same in one go, as the tracer's steps use them.
        ASSERT_EQ(bitsOf(SoftwareExtended::product(a, b)), bitsOf(x87Product.toDouble()))
            << std::hexfloat << a << " · " << b;
        ASSERT_EQ(bitsOf(SoftwareExtended::productPlus(a, b, c)), bitsOf(x87Sum.toDouble()))
            << std::hexfloat << a << " · " << b << " + " << c;
        // Two extended operands, as in a ray's start velocity (3 − 3·s) + i·s.
        const SoftwareExtended softTwoProducts = softProduct + SoftwareExtended(c) * SoftwareExtended(d);
        const X87Extended x87TwoProducts = x87Product + X87Extended(c) * X87Extended(d);
        ASSERT_EQ(bitsOf(restBelowDouble(softTwoProducts)), bitsOf(restBelowDouble(x87TwoProducts)))
            << std::hexfloat << a << " · " << b << " + " << c << " · " << d;
        ASSERT_EQ(bitsOf(softTwoProducts.toDouble()), bitsOf(x87TwoProducts.toDouble()))
            << std::hexfloat << a << " · " << b << " + " << c << " · " << d;
    }
}

TEST(SoftwareAgainstX87, RandomRoundingsOfPositions)
{
    OperandSource source;
    for (int n = 0; n < kRandomOperations; ++n) {
        const double x = (n & 1) ? source.position() : source.halfwayPosition();
        const int expected = int(std::nearbyint(100.0L * x));
        ASSERT_EQ(SoftwareExtended::roundHundredfold(x), expected) << std::hexfloat << x;
        ASSERT_EQ(X87Extended::roundHundredfold(x), expected) << std::hexfloat << x;
    }
}

#endif

} // namespace
