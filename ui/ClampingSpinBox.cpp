#include "ClampingSpinBox.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// A whole number with an optional sign, or the sign alone while it is being typed; longer
// numbers than this are surely a slip of the finger.
const QRegularExpression kWholeNumber(QStringLiteral("^[-+]?[0-9]{0,9}$"));

} // namespace

ClampingSpinBox::ClampingSpinBox(QWidget* parent)
    : QSpinBox(parent)
{
    setKeyboardTracking(false);
}

QValidator::State ClampingSpinBox::validate(QString& text, int& position) const
{
    const QValidator::State state = QSpinBox::validate(text, position);
    if (state != QValidator::Invalid)
        return state;
    // Out of range, but a number: let it stand until fixup brings it into the range.
    return kWholeNumber.match(text.trimmed()).hasMatch() ? QValidator::Intermediate : QValidator::Invalid;
}

void ClampingSpinBox::fixup(QString& text) const
{
    bool isNumber = false;
    const qlonglong typed = text.trimmed().toLongLong(&isNumber);
    if (isNumber)
        text = QString::number(std::clamp(typed, qlonglong(minimum()), qlonglong(maximum())));
    else
        QSpinBox::fixup(text);
}
