#include "LabelUnderRays.h"

#include "RayOverlay.h"

#include <QPainter>
#include <QPaintEvent>

LabelUnderRays::LabelUnderRays(QWidget* parent)
    : QLabel(parent)
{
}

void LabelUnderRays::setRays(const RayOverlay* overlay)
{
    if (overlay_)
        disconnect(overlay_, nullptr, this, nullptr);
    overlay_ = overlay;
    if (overlay_)
        connect(overlay_, &RayOverlay::raysChanged, this, &LabelUnderRays::repaintUnderRays);
    update();
}

QPoint LabelUnderRays::overlayOrigin() const
{
    return overlay_->pos() - pos();
}

// Being opaque, the label is left out when the overlay below it repaints, so it has to be told.
void LabelUnderRays::repaintUnderRays(const QRect& overlayRect)
{
    const QRect changed = overlayRect.translated(overlayOrigin()) & rect();
    if (!changed.isEmpty())
        update(changed);
}

void LabelUnderRays::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!overlay_)
        return;
    // Drawn the same way as the overlay draws them, so the rays meet at the label's edges.
    QPainter painter(this);
    for (const QRect& rect : event->region()) {
        painter.setClipRect(rect);
        painter.drawImage(overlayOrigin(), overlay_->rayImage());
    }
}
