#include "ValueBox.h"

#include <QAbstractSlider>
#include <QKeyEvent>

ValueBox::ValueBox(QWidget* parent)
    : QLineEdit(parent)
{
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(this, &QLineEdit::editingFinished, this, &ValueBox::finishInput);
}

void ValueBox::setSlider(QAbstractSlider* slider)
{
    slider_ = slider;
}

void ValueBox::showValue(const QString& text)
{
    // setText leaves the box unmodified, so leaving it hands on nothing.
    shown_ = text;
    if (text != this->text() || isModified())
        setText(text);
}

void ValueBox::finishInput()
{
    if (!isModified())
        return;
    setModified(false);
    emit valueTyped();
}

void ValueBox::keyPressEvent(QKeyEvent* event)
{
    QAbstractSlider::SliderAction action = QAbstractSlider::SliderNoAction;
    switch (event->key()) {
    case Qt::Key_Up:
        action = QAbstractSlider::SliderSingleStepAdd;
        break;
    case Qt::Key_Down:
        action = QAbstractSlider::SliderSingleStepSub;
        break;
    case Qt::Key_PageUp:
        action = QAbstractSlider::SliderPageStepAdd;
        break;
    case Qt::Key_PageDown:
        action = QAbstractSlider::SliderPageStepSub;
        break;
    default:
        break;
    }
    if (action == QAbstractSlider::SliderNoAction || !slider_ || event->modifiers() != Qt::NoModifier) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // A step from the slider's value: what was typed and not yet taken gives way to it, also at
    // either end of the range, where the slider does not move.
    const int before = slider_->value();
    slider_->triggerAction(action);
    if (slider_->value() == before)
        showValue(shown_);
    event->accept();
}
