/*
 * Fills the shared sentence templates about the moving electrons with numbers in the caller's
 * style. The functions keep no state, so they can be called in any order. Time, v/c and force take
 * their decimals from the motion look constants, and the outer ray's percentages come from the
 * same calculation as the relativity paragraph, so legend and paragraph show the same figures.
 */
#include "MotionTexts.h"

#include "PhysicsTexts.h"
#include "SharedData.h"

namespace sim {

namespace {

namespace words = texts::motion;
namespace motion = look::motion;

constexpr double kMiddlePercent = 100.0;

} // namespace

std::string MotionTimeText(double t, const NumberStyle& style)
{
    return FillTemplate(words::time, {FormatNumber(t, motion::timeDecimals, style)});
}

std::string MotionTimeSpoken(double t, const NumberStyle& style)
{
    return FillTemplate(words::spokenTime, {FormatNumber(t, motion::timeDecimals, style)});
}

std::string SlowMotionText(int secondsPerNs, const NumberStyle& style)
{
    return FillTemplate(words::slowMotion, {FormatNumber(secondsPerNs, 0, style)});
}

std::string VelocityArrowName()
{
    return std::string(words::velocity);
}

std::string ForceArrowName()
{
    return std::string(words::force);
}

// The calculation gives the step above p₀, so the middle ray's 100 % is added here: a step of 20
// is written as 120.
std::string SameForceSentence(const NumberStyle& style)
{
    const OuterRaySpeeds outer = OuterRaySpeedDifference();
    return FillTemplate(words::sameForce, {FormatNumber(kMiddlePercent + outer.momentumStepPercent, 0, style),
                                           FormatNumber(outer.speedBoundPercent, kSpeedDifferenceDecimals, style)});
}

std::array<std::string, 4> ElectronValueTexts(const Electron& electron, const NumberStyle& style)
{
    // Rays count from 0 in the model and from 1 in the text. Outside the field the force's number
    // is not read at all.
    return {FillTemplate(words::electron, {FormatNumber(electron.ray + 1, 0, style)}),
            FillTemplate(words::speed, {FormatNumber(electron.beta, motion::betaDecimals, style)}),
            FillTemplate(words::momentum, {FormatNumber(electron.momentumMeV, look::decimals::momentum, style)}),
            electron.inField ? FillTemplate(words::forceValue,
                                            {FormatNumber(electron.forcePiconewton, motion::forceDecimals, style)})
                             : std::string(words::noForce)};
}

} // namespace sim
