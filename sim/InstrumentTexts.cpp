/*
 * Turns measurements, slider positions and dates into the finished strings that are shown, saved
 * or used as a file name. Each text is a template from the texts' word lists, filled in order with
 * numbers that FormatNumber has written in the caller's style; plain whole numbers and dates
 * bypass that style. Nothing is kept between calls, so the same input gives the same text. A
 * missing optional value mostly gets words of its own instead of a number.
 */
#include "InstrumentTexts.h"

#include "InfoFigures.h"
#include "PhysicsTexts.h"
#include "SharedData.h"
#include "SliderUnits.h"

#include <cstdio>

namespace sim {

namespace {

namespace decimals = look::decimals;
namespace words = texts::measure;

std::string Whole(long value)
{
    return std::to_string(value);
}

// At least `count` digits, with leading zeros.
std::string Digits(int value, int count)
{
    // The count is a minimum: 7 with count 2 gives "07", 123 stays "123". Sixteen bytes hold any
    // 32-bit int with its sign; snprintf would cut off a longer padding.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%0*d", count, value);
    return digits;
}

} // namespace

MeasurementTexts MeasurementTextsOf(const Measurements& m, const NumberStyle& style)
{
    const auto n = [&](double value, int places) { return FormatNumber(value, places, style); };
    MeasurementTexts t;
    // The order is fixed: the momentum line has to stay at index 3, which kRichBeamLine names as
    // the rich text one. Radii arrive in mm and are divided by 10 for cm, so 149.3 mm is written
    // as 14.93. The measured and the model radius can be missing independently.
    t.beam = {
        FillTemplate(words::field, {n(m.fieldMilliTesla, decimals::field)}),
        m.measuredRadiusMm ? CircleRadiusText(*m.measuredRadiusMm, style) : std::string(words::noMeasuredRadius),
        m.radiusMm ? FillTemplate(words::modelRadius, {n(*m.radiusMm / 10, decimals::radiusCm)})
                   : std::string(words::noRadius),
        FillTemplate(words::momentumKinetic, {n(m.p0MeV, decimals::momentum), n(kKineticEnergyMeV, decimals::modelEnergy)}),
        FillTemplate(words::halfOpening, {n(m.halfOpeningDeg, decimals::angle)}),
    };
    for (std::size_t c = 0; c < t.columns.size(); ++c)
        t.columns[c] = words::columns[c];
    for (std::size_t r = 0; r < t.rays.size(); ++r) {
        const RayMeasurement& ray = m.rays[r];
        // The cells must stay in the order of words::columns, which supplies the heads. Rays count
        // from 0 in the array and from 1 in the text; a ray without a crossing gets the words for
        // a miss.
        t.rays[r] = {
            Whole(long(r) + 1),
            FillTemplate(words::percent, {n(ray.momentumPercent, decimals::percent)}),
            FillTemplate(words::megaElectronVolts, {n(ray.kineticEnergyMeV, decimals::kineticEnergy)}),
            n(ray.beta, decimals::beta),
            FillTemplate(words::degrees, {n(ray.angleDeg, decimals::angle)}),
            ray.screenMm ? FillTemplate(words::millimetres, {n(*ray.screenMm, decimals::hit)})
                         : std::string(words::missed),
        };
    }
    t.screen = {
        ScreenRowText(m.screenRow),
        m.widthMm ? FillTemplate(words::width, {n(*m.widthMm, decimals::millimetre)}) : std::string(words::noWidth),
    };
    t.focus = FocusText({m.focus, m.noFocus}, style);
    return t;
}

std::string CircleRadiusText(double radiusMm, const NumberStyle& style)
{
    return FillTemplate(words::measuredRadius, {FormatNumber(radiusMm / 10, decimals::radiusCm, style)});
}

std::array<std::string, 3> SliderValueTexts(const SliderPositions& positions, const NumberStyle& style)
{
    // Field, spread, divergence: CaptionText pairs these by index with the captions it is given,
    // so a new order here would put values under the wrong names.
    return {
        FillTemplate(words::sliders::field,
                     {FormatNumber(SliderValue(Slider::Field, positions), decimals::field, style)}),
        FillTemplate(words::sliders::spread,
                     {FormatNumber(SliderValue(Slider::Spread, positions), decimals::percent, style)}),
        FillTemplate(words::sliders::divergence,
                     {FormatNumber(SliderValue(Slider::Divergence, positions), decimals::angle, style)}),
    };
}

std::optional<std::string> ReadoutText(int spreadPosition, double speedSpread, const NumberStyle& style)
{
    // The slider position decides, not the speed spread: at position 0 the result is none whatever
    // speedSpread holds.
    if (spreadPosition == 0)
        return std::nullopt;
    return FillTemplate(texts::readout::dispersion,
                        {FormatNumber(DispersionPercent(speedSpread), decimals::readout, style)});
}

std::string CaptionText(const SliderPositions& positions, const std::array<std::string_view, 3>& sliderCaptions,
                        std::string_view title, const Date& date, const NumberStyle& style)
{
    // The fifth of March 2024 goes in as "05", "03", "2024".
    const std::string day = FillTemplate(texts::picture::date,
                                         {Digits(date.day, 2), Digits(date.month, 2), Digits(date.year, 4)});
    const std::array<std::string, 3> values = SliderValueTexts(positions, style);
    return FillTemplate(texts::picture::caption, {sliderCaptions[0], values[0], sliderCaptions[1], values[1],
                                                  sliderCaptions[2], values[2], title, day});
}

std::string PictureFileName(const SliderPositions& positions)
{
    // Uses the raw slider positions rather than values with units, so the name does not depend on
    // the number style, and equal positions give the same name.
    return FillTemplate(texts::picture::fileName,
                        {Whole(positions.field), Whole(positions.spread), Whole(positions.divergence)});
}

std::string InfoModelText(const NumberStyle& style)
{
    // The example is the field of the drawings, which bends the middle ray through 90°.
    const int field = InfoFocusPositions().field;
    // Field and radius come from the same position, so the numbers in the sentence belong
    // together. The momentum follows from 6 MeV as √(6 · (6 + 2 · 0.511)) ≈ 6.49 MeV/c. Where the
    // field gives no radius, 0 is written.
    return FillTemplate(texts::info::model,
                        {FormatNumber(kKineticEnergyMeV, decimals::modelEnergy, style),
                         FormatNumber(MiddleMomentumMeV(), decimals::modelMomentum, style),
                         FormatNumber(FieldMilliTesla(field), decimals::modelField, style),
                         FormatNumber(MiddleRadiusMm(field).value_or(0) / 10, decimals::modelRadiusCm, style)});
}

std::string ScreenRowText(int row)
{
    return FillTemplate(words::screenRow, {Whole(row)});
}

std::string GridLabelText(int centimetres)
{
    return FillTemplate(words::gridLabel, {Whole(centimetres)});
}

} // namespace sim
