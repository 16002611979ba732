#pragma once

#include "FocusFinder.h"
#include "NumberFormat.h"
#include "SharedLook.h"

#include <string>

namespace sim {

/// The sentences about the relativistic reading of the model that both editions show, composed
/// from data/de.json and the core's numbers.

/// Decimals of the focus sentence: its distance in cm and its width in mm.
constexpr int kFocusCmDecimals = look::decimals::focusCm;
constexpr int kFocusWidthDecimals = look::decimals::millimetre;

/// Where the focus is, or why there is none: "Fokus 5,9 cm unter dem Magneten, 1,8 mm breit",
/// "…, außerhalb des Bildes", "Fokus im Magneten, 2,0 cm über seiner Unterkante, 2,9 mm breit",
/// "kein Fokus: die Bahnen laufen auseinander".
std::string FocusText(const FocusFinding& finding, const NumberStyle& style = {});

/// The time-mark legend: "Zeitmarken alle 0,1 ns".
std::string TimeMarkLegend(const NumberStyle& style = {});

/// Decimals of a difference in speed, in %.
constexpr int kSpeedDifferenceDecimals = 1;

/// The spread slider's largest step of momentum from p₀ to an outer ray, in % (20), and the most by
/// which that changes the speed, in %, rounded up to the tenth the texts show (0,2).
struct OuterRaySpeeds
{
    double momentumStepPercent = 0;
    double speedBoundPercent = 0;
};
OuterRaySpeeds OuterRaySpeedDifference();

/// The info page's paragraph on momentum and speed at 6 MeV (rich text): the dispersion's
/// percentages are differences in momentum, the speeds differ by less than 0,2 %, and so the time
/// marks stay level.
std::string RelativityParagraph(const NumberStyle& style = {});

} // namespace sim
