#include "SliderUnits.h"

#include <gtest/gtest.h>

namespace {

using sim::Slider;
using sim::SliderPositions;

constexpr Slider kSliders[] = {Slider::Field, Slider::Spread, Slider::Divergence};

TEST(SliderUnits, ValuesAtKnownSettings)
{
    EXPECT_NEAR(sim::SliderValue(Slider::Field, {2013, 0, 0}), 145.28, 0.01);
    EXPECT_NEAR(sim::SliderValue(Slider::Field, {9000, 0, 0}), 649.54, 0.01);
    EXPECT_DOUBLE_EQ(sim::SliderValue(Slider::Spread, {0, 300, 0}), 10.0);
    EXPECT_NEAR(sim::SliderValue(Slider::Spread, {0, 2, 0}), 0.0667, 0.0001);
    // atan(0.2 / 3): the outer rays start at ±0.2 across and 3 along.
    EXPECT_NEAR(sim::SliderValue(Slider::Divergence, {0, 0, 100}), 3.814, 0.001);
    // With a spread the slow ray starts steeper down than the fast one starts up.
    EXPECT_NEAR(sim::SliderValue(Slider::Divergence, {0, 300, 100}), 3.97, 0.01);
}

// Every position is found again from its own value, whatever the other sliders stand at.
TEST(SliderUnits, EveryPositionIsNearestToItsOwnValue)
{
    for (const SliderPositions others : {SliderPositions{0, 0, 0}, SliderPositions{2013, 300, 100}}) {
        for (const Slider slider : kSliders) {
            const sim::PositionRange range = sim::SliderPositionRange(slider);
            for (int position = range.first; position <= range.last; ++position) {
                const SliderPositions at = sim::WithPosition(slider, others, position);
                ASSERT_EQ(sim::NearestPosition(slider, sim::SliderValue(slider, at), others), position)
                    << "slider " << int(slider) << " at " << position;
            }
        }
    }
}

TEST(SliderUnits, NearestPositionRoundsToTheCloserNeighbour)
{
    // 145.3 mT lies between positions 2013 (145.28) and 2014 (145.35).
    EXPECT_EQ(sim::NearestPosition(Slider::Field, 145.3, {}), 2013);
    EXPECT_EQ(sim::NearestPosition(Slider::Spread, 5.0, {}), 150);
    EXPECT_EQ(sim::NearestPosition(Slider::Spread, 0.04, {}), 1);
    EXPECT_EQ(sim::NearestPosition(Slider::Divergence, 3.8, {}), 100);
}

TEST(SliderUnits, ValuesBeyondTheEndsGiveTheEnds)
{
    EXPECT_EQ(sim::NearestPosition(Slider::Field, -1.0, {}), 0);
    EXPECT_EQ(sim::NearestPosition(Slider::Field, 650.0, {}), 9000);
    EXPECT_EQ(sim::NearestPosition(Slider::Spread, 11.0, {}), 300);
    EXPECT_EQ(sim::NearestPosition(Slider::Divergence, 90.0, {}), 100);
}

} // namespace
