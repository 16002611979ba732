#include "KeyboardScrollBar.h"

#include <QKeyEvent>

KeyboardScrollBar::KeyboardScrollBar(QWidget* parent)
    : QScrollBar(parent)
{
}

void KeyboardScrollBar::keyPressEvent(QKeyEvent* event)
{
    // Up, Down, the page keys, Home and End already work this way in QScrollBar.
    const bool forward = isRightToLeft() ? event->key() == Qt::Key_Left : event->key() == Qt::Key_Right;
    const bool back = isRightToLeft() ? event->key() == Qt::Key_Right : event->key() == Qt::Key_Left;
    if (orientation() == Qt::Horizontal && (forward || back)) {
        triggerAction(forward ? SliderSingleStepAdd : SliderSingleStepSub);
        event->accept();
        return;
    }
    QScrollBar::keyPressEvent(event);
}
