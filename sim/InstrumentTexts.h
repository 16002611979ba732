#pragma once

#include "Measurements.h"
#include "NumberFormat.h"
#include "RayTracer.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace sim {

/// The texts both editions show with numbers in them, composed once: the German words of
/// data/de.json, the decimals of data/look.json, and the numbers written in the reader's style.
/// All are UTF-8.

/// The values under the sliders, in their parts.
struct MeasurementTexts
{
    /// B, the radius measured from the middle path (its fitted circle), the model's radius
    /// r = p/(e·B), the momentum p₀ with the kinetic energy, the half opening angle. The momentum's
    /// line is rich text (kRichBeamLine): it writes E_kin with a <sub>; the others are plain.
    std::array<std::string, 5> beam;
    /// The table of the rays: its heads, and for each ray its number, p/p₀, kinetic energy, β,
    /// start angle and crossing of the screen.
    std::array<std::string, 6> columns;
    std::array<std::array<std::string, 6>, kRayCount> rays;
    /// The screen's row and the beam's width on it.
    std::array<std::string, 2> screen;
    /// Where the focus is, or why there is none (FocusText).
    std::string focus;
};

/// The line of MeasurementTexts::beam that is rich text.
constexpr std::size_t kRichBeamLine = 3;

MeasurementTexts MeasurementTextsOf(const Measurements& m, const NumberStyle& style);

/// The length written beside the radius of "Kreisbahn" (CircleDrawing), as the values name the
/// measured radius: "r gemessen = 14,93 cm".
std::string CircleRadiusText(double radiusMm, const NumberStyle& style);

/// What the three slider labels show under their captions: B, the speed dispersion, the half
/// opening angle.
std::array<std::string, 3> SliderValueTexts(const SliderPositions& positions, const NumberStyle& style);

/// The readout over the picture after a run with this spread position and speed spread s: the
/// speed dispersion with one decimal; none for a beam of equal speeds (spread 0), where the
/// readout shows its own caption, "monoenergetisch".
std::optional<std::string> ReadoutText(int spreadPosition, double speedSpread, const NumberStyle& style);

/// A calendar day.
struct Date
{
    int year = 0;
    int month = 0;
    int day = 0;
};

/// What a saved or printed picture says under the area: each slider's caption (as the form has
/// it) with its value in its unit (B in mT, the spread in %, the half opening angle in °), the
/// program's title and the day with a four-digit year.
std::string CaptionText(const SliderPositions& positions, const std::array<std::string_view, 3>& sliderCaptions,
                        std::string_view title, const Date& date, const NumberStyle& style);

/// The file name offered for a saved picture of these positions.
std::string PictureFileName(const SliderPositions& positions);

/// The info page's section on the model in numbers, at the field of its drawings.
std::string InfoModelText(const NumberStyle& style);

/// The screen's position in words, for screen readers.
std::string ScreenRowText(int row);

/// The label of the grid line `centimetres` from the area's edge.
std::string GridLabelText(int centimetres);

} // namespace sim
