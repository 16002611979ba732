/*
 * Turns events of two watched widgets into the layer's own behaviour. A resize of the parent
 * stretches the layer over it again, and a left press on the mouse source becomes a clicked
 * signal. The filter returns false for these events, so the watched widgets still handle them.
 */
#include "MotionLayer.h"

#include "FieldMap.h"

#include <QMouseEvent>

MotionLayer::MotionLayer(QWidget* parent)
    : SceneWidget(parent, QSizeF(sim::kAreaWidth, sim::kAreaHeight))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(parent->rect());
    parent->installEventFilter(this);
    hide();
}

void MotionLayer::setMouseSource(QWidget* source)
{
    if (mouseSource_)
        mouseSource_->removeEventFilter(this);
    mouseSource_ = source;
    if (mouseSource_)
        mouseSource_->installEventFilter(this);
}

bool MotionLayer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        return false;
    }
    if (watched != mouseSource_ || !isVisible() || event->type() != QEvent::MouseButtonPress)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    // The picture lies under the layer, so the point is mapped through the screen.
    const QPointF here = mapFromGlobal(mouseSource_->mapToGlobal(mouse->position()));
    // The scene transform leads from area to widget coordinates, so its inverse gives the area
    // point.
    emit clicked(sceneTransform().inverted().map(here));
    // The picture may still use the press.
    return false;
}
