#include "LabelUnderRays.h"

#include "FieldMap.h"
#include "RayOverlay.h"
#include "ScreenLine.h"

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
        connect(overlay_, &RayOverlay::raysChanged, this, &LabelUnderRays::repaintUnder);
    update();
}

void LabelUnderRays::addLayerOver(const AreaLayer* layer)
{
    layersOver_.push_back(layer);
    if (const auto* screen = qobject_cast<const ScreenLine*>(layer))
        connect(screen, &ScreenLine::areaChanged, this, &LabelUnderRays::repaintUnder);
    update();
}

QPoint LabelUnderRays::overlayOrigin() const
{
    return overlay_->pos() - pos();
}

// Being opaque, the label is left out when the overlay below it repaints, so it has to be told.
void LabelUnderRays::repaintUnder(const QRect& areaRect)
{
    if (!overlay_)
        return;
    const qreal sx = qreal(overlay_->width()) / sim::kAreaWidth;
    const qreal sy = qreal(overlay_->height()) / sim::kAreaHeight;
    const qreal margin = RayOverlay::kInkMargin;
    const QRectF widened = QRectF(areaRect).adjusted(-margin, -margin, margin, margin);
    const QRect changed = QRectF(widened.x() * sx, widened.y() * sy, widened.width() * sx, widened.height() * sy)
                              .toAlignedRect()
                              .translated(overlayOrigin())
        & rect();
    if (!changed.isEmpty())
        update(changed);
}

void LabelUnderRays::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!overlay_)
        return;
    // Drawn exactly as the overlay and its layers draw themselves, at their size on the screen, so
    // that the rays and marks meet at the label's edges.
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.translate(overlayOrigin());
    painter.scale(qreal(overlay_->width()) / sim::kAreaWidth, qreal(overlay_->height()) / sim::kAreaHeight);
    const qreal scale = overlay_->areaScale();
    overlay_->paintArea(painter, scale);
    for (const AreaLayer* layer : layersOver_) {
        if (!layer->isVisible())
            continue;
        painter.save();
        layer->paintArea(painter, scale);
        painter.restore();
    }
}
