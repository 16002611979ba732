/*
 * Composes the sentences on focus, time marks and relativity from shared templates and the model's
 * numbers. The outer rays' speed difference is computed from the kinematics in one function, on
 * which the paragraph here and other texts draw, so a change to the beam's constants reaches them
 * together. Nothing is cached between calls.
 */
#include "PhysicsTexts.h"

#include "Kinematics.h"
#include "Measurements.h"
#include "SharedTexts.h"
#include "TimeMarks.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

constexpr double kMmPerCm = 10.0;
constexpr int kBetaDecimals = 3;
constexpr int kTimeMarkDecimals = 1;
/// The outermost rays at the largest spread: two steps of the dispersion from the middle one.
constexpr int kStepsToOutermostRay = 2;
constexpr double kLargestSpeedSpread = 0.3;

std::string_view NoFocusSentence(NoFocusReason reason)
{
    namespace because = texts::measure::noFocusBecause;
    switch (reason) {
    case NoFocusReason::NoMagnet:
        return because::noMagnet;
    case NoFocusReason::RayTrapped:
        return because::rayTrapped;
    case NoFocusReason::RaysCoincide:
        return because::raysCoincide;
    case NoFocusReason::RaysTurnBack:
        return because::raysTurnBack;
    case NoFocusReason::RaysHardlyConverge:
        return because::raysHardlyConverge;
    // Shares the return after the switch, which also gives a value outside the enumeration a
    // sentence.
    case NoFocusReason::RaysDiverge:
        break;
    }
    return because::raysDiverge;
}

} // namespace

std::string FocusText(const FocusFinding& finding, const NumberStyle& style)
{
    // A finding with neither a focus nor a reason reads as diverging rays.
    if (!finding.focus)
        return std::string(NoFocusSentence(finding.noFocus.value_or(NoFocusReason::RaysDiverge)));
    const Focus& focus = *finding.focus;
    // The sign is dropped because the choice of sentence below tells the side: -20 mm becomes 2 cm
    // with the sentence for a focus above.
    const std::string distance = FormatNumber(std::abs(focus.belowMagnetMm) / kMmPerCm, kFocusCmDecimals, style);
    const std::string width = FormatNumber(focus.widthMm, kFocusWidthDecimals, style);
    std::string_view sentence = texts::measure::focus;
    // Being inside the magnet is asked first, so that it decides whatever the sign of the
    // distance.
    if (focus.insideMagnet)
        sentence = texts::measure::focusInside;
    else if (focus.belowMagnetMm < 0)
        sentence = texts::measure::focusAbove;
    const std::string text = FillTemplate(sentence, {distance, width});
    // The finished sentence goes into the outer template as its value.
    return focus.inPicture ? text : FillTemplate(texts::measure::focusOutside, {text});
}

std::string TimeMarkLegend(const NumberStyle& style)
{
    return FillTemplate(texts::legend::timeMarks, {FormatNumber(kTimeMarkIntervalNs, kTimeMarkDecimals, style)});
}

OuterRaySpeeds OuterRaySpeedDifference()
{
    const double middleBeta = Beta(MiddleMomentumMeV());
    const double momentumStepPercent = DispersionPercent(kLargestSpeedSpread) * kStepsToOutermostRay;
    // The larger of the two outermost rays' speed differences, rounded up to the tenth shown.
    double speedPercent = 0;
    // Speed does not grow in proportion to momentum, so equal steps down and up change it by
    // different amounts; both are tried and the larger kept.
    for (const double sign : {-1.0, 1.0}) {
        const double beta = Beta(MomentumMeV(100.0 + sign * momentumStepPercent));
        speedPercent = std::max(speedPercent, std::abs(beta / middleBeta - 1.0) * 100.0);
    }
    // One unit of the last decimal shown, 0.1 for one decimal. Rounding up keeps "less than" true:
    // a difference of 0.14 becomes 0.2, where rounding to the nearest would give 0.1, below the
    // real value.
    const double shownUnit = std::pow(10.0, -kSpeedDifferenceDecimals);
    return {momentumStepPercent, std::ceil(speedPercent / shownUnit) * shownUnit};
}

std::string RelativityParagraph(const NumberStyle& style)
{
    const OuterRaySpeeds outer = OuterRaySpeedDifference();
    // The values fill %1 to %5 by position, so their order here is tied to the template's
    // numbering.
    return FillTemplate(texts::info::relativity,
                        {FormatNumber(kKineticEnergyMeV, 0, style),
                         FormatNumber(Beta(MiddleMomentumMeV()), kBetaDecimals, style),
                         FormatNumber(outer.momentumStepPercent, 0, style),
                         FormatNumber(outer.speedBoundPercent, kSpeedDifferenceDecimals, style),
                         FormatNumber(kTimeMarkIntervalNs, kTimeMarkDecimals, style)});
}

} // namespace sim
