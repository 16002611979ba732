/*
 * Scales the painter to the widget's current size on each repaint, then lets the subclass draw in
 * area coordinates.
 */
#include "AreaLayer.h"

#include "FieldMap.h"

#include <QPainter>

AreaLayer::AreaLayer(QWidget* parent)
    : QWidget(parent)
{
}

qreal AreaLayer::areaScale() const
{
    return qreal(width()) / sim::kAreaWidth;
}

void AreaLayer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.scale(qreal(width()) / sim::kAreaWidth, qreal(height()) / sim::kAreaHeight);
    paintArea(painter, areaScale());
}
