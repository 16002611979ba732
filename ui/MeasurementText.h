#pragma once

#include "Measurements.h"

#include <QLocale>
#include <QString>

/// The German texts of the instruments, with the numbers in the locale's format. The words and
/// units come from data/de.json; a thin space stands before every unit.
namespace MeasurementText {

/// The values shown under the sliders, as rich text: B, r, p₀, the half opening angle, a table of
/// the five rays (momentum, start angle, crossing of the screen), the beam's width on the screen
/// and the focus.
QString values(const sim::Measurements& m, const QLocale& locale = QLocale());

/// The values the slider labels show: the field B, the speed dispersion (in percent of the middle
/// speed between neighbouring rays, as in the readout) and the half opening angle.
/// B in millitesla as a number alone, with the decimals the instruments show.
QString fieldNumber(double fieldMilliTesla, const QLocale& locale = QLocale());
QString fieldValue(const sim::Measurements& m, const QLocale& locale = QLocale());
QString spreadValue(double dispersionPercent, const QLocale& locale = QLocale());
QString divergenceValue(const sim::Measurements& m, const QLocale& locale = QLocale());

} // namespace MeasurementText
