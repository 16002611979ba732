#include "LabelUnderRays.h"

#include "SceneWidget.h"

#include <QPaintEvent>

LabelUnderRays::LabelUnderRays(QWidget* parent)
    : QLabel(parent)
{
}

void LabelUnderRays::setRays(const SceneWidget* overlay)
{
    if (overlay_)
        disconnect(overlay_, nullptr, this, nullptr);
    overlay_ = overlay;
    if (overlay_)
        connect(overlay_, &SceneWidget::repainting, this, &LabelUnderRays::repaintUnder);
    update();
}

QPoint LabelUnderRays::overlayOrigin() const
{
    return overlay_->pos() - pos();
}

// Being opaque, the label is left out when the overlay below it repaints, so it has to be told.
void LabelUnderRays::repaintUnder(const QRegion& overlayRegion)
{
    const QRegion changed = overlayRegion.translated(overlayOrigin()) & rect();
    if (!changed.isEmpty())
        update(changed);
}

void LabelUnderRays::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!overlay_)
        return;
    // Drawn exactly as the overlay draws itself, so that the rays and marks meet at the label's edges.
    const QTransform transform = overlay_->sceneTransform() * QTransform::fromTranslate(overlayOrigin().x(), overlayOrigin().y());
    ScenePainter painter(this, transform, overlay_->pictures(), event->region());
    painter.paint(overlay_->scene());
}
