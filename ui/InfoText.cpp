#include "InfoText.h"

#include "InfoDrawing.h"
#include "Measurements.h"
#include "Texts.h"

#include <QLocale>

namespace InfoText {

QString title() { return Texts::text("info.title"); }

QStringList paragraphs() { return Texts::list("info.paragraphs"); }

QString model()
{
    // The example is the field of the drawings, which bends the middle ray through 90°.
    const int field = kFocusDrawingPositions.field;
    const QLocale locale;
    return Texts::text("info.model")
        .arg(locale.toString(sim::kKineticEnergyMeV, 'f', 0), locale.toString(sim::MiddleMomentumMeV(), 'f', 2),
             locale.toString(sim::FieldMilliTesla(field), 'f', 0),
             locale.toString(sim::MiddleRadiusMm(field).value_or(0) / 10, 'f', 1));
}

QString caption(int figure)
{
    // The headings use the words of the window's readout.
    const QStringList captions = Texts::list("info.captions");
    return captions.value(figure == 0 ? 0 : 1);
}

QString focusLabel() { return Texts::text("info.focus"); }
QString slowLabel() { return Texts::text("info.slow"); }
QString fastLabel() { return Texts::text("info.fast"); }

} // namespace InfoText
