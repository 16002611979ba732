#pragma once

#include "RayTracer.h"

namespace sim {

/// The three sliders and what each sets, in the units the instruments show.
enum class Slider
{
    Field,     ///< the field B, in mT
    Spread,    ///< the speed dispersion of neighbouring rays, in % (as the readout shows it)
    Divergence ///< half the opening angle of the beam, in degrees
};

/// The positions a slider can take.
struct PositionRange
{
    int first;
    int last;
};

/// Field 0 to 9000, spread 0 to 300, divergence 0 to 100.
PositionRange SliderPositionRange(Slider slider);

/// The slider's position in a setting.
int PositionOf(Slider slider, const SliderPositions& positions);
/// The setting with the slider moved to this position, the other two as they are.
SliderPositions WithPosition(Slider slider, const SliderPositions& positions, int position);

/// The value the slider stands for in this setting. The divergence's angle depends on the spread
/// too, since the rays' start directions come from both.
double SliderValue(Slider slider, const SliderPositions& positions);

/// The position of the slider whose value is nearest to `value` (the lower one on a tie), the
/// other two sliders as in `positions`; a value beyond either end gives that end.
int NearestPosition(Slider slider, double value, const SliderPositions& positions);

} // namespace sim
