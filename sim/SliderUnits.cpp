/*
 * Converts between integer slider positions and the values they stand for. Forward, SliderValue
 * reads a whole setting, because the divergence's angle needs the spread too. Backward,
 * NearestPosition uses no inverse formula: it tries positions through WithPosition and
 * SliderValue, within the limits of SliderPositionRange. No state is kept; settings come in by
 * reference and go out as changed copies.
 */
#include "SliderUnits.h"

#include "Measurements.h"

#include <cmath>

namespace sim {

namespace {

constexpr PositionRange kFieldPositions{0, 9000};
constexpr PositionRange kSpreadPositions{0, 300};
constexpr PositionRange kDivergencePositions{0, 100};
// Spread positions count thousandths, so the last one, 300, is a spread of 0.3.
constexpr double kPositionsPerUnit = 1000.0;

} // namespace

PositionRange SliderPositionRange(Slider slider)
{
    switch (slider) {
    case Slider::Field:
        return kFieldPositions;
    case Slider::Spread:
        return kSpreadPositions;
    case Slider::Divergence:
        break;
    }
    return kDivergencePositions;
}

int PositionOf(Slider slider, const SliderPositions& positions)
{
    switch (slider) {
    case Slider::Field:
        return positions.field;
    case Slider::Spread:
        return positions.spread;
    case Slider::Divergence:
        break;
    }
    return positions.divergence;
}

SliderPositions WithPosition(Slider slider, const SliderPositions& positions, int position)
{
    SliderPositions moved = positions;
    switch (slider) {
    case Slider::Field:
        moved.field = position;
        break;
    case Slider::Spread:
        moved.spread = position;
        break;
    case Slider::Divergence:
        moved.divergence = position;
        break;
    }
    return moved;
}

double SliderValue(Slider slider, const SliderPositions& positions)
{
    switch (slider) {
    case Slider::Field:
        return FieldMilliTesla(positions.field);
    case Slider::Spread:
        return DispersionPercent(positions.spread / kPositionsPerUnit);
    case Slider::Divergence:
        break;
    }
    return HalfOpeningDeg(positions);
}

// Every slider's value grows with its position, so the nearest position lies where the values
// pass the one asked for; a binary search finds the first position at or above it.
int NearestPosition(Slider slider, double value, const SliderPositions& positions)
{
    const PositionRange range = SliderPositionRange(slider);
    // Only this slider moves; the other two keep their positions, so a divergence search holds for
    // the given spread.
    const auto valueAt = [&](int position) { return SliderValue(slider, WithPosition(slider, positions, position)); };
    // The negated comparison sends a NaN here too, to the first position.
    if (!(value > valueAt(range.first)))
        return range.first;
    int below = range.first; // value above valueAt(below)
    int above = range.last;
    if (value >= valueAt(above))
        return above;
    // In each round valueAt(below) < value <= valueAt(above) holds; 0 to 100 narrows to two
    // neighbours in at most 7 rounds.
    while (above - below > 1) {
        const int middle = below + (above - below) / 2;
        (valueAt(middle) < value ? below : above) = middle;
    }
    return value - valueAt(below) <= valueAt(above) - value ? below : above;
}

} // namespace sim
