#include "PictureView.h"

#include <QPainter>
#include <QPaintEvent>

PictureView::PictureView(QWidget* parent)
    : AreaLayer(parent)
{
}

void PictureView::setPixmap(const QPixmap& pixmap)
{
    picture_ = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    update();
}

void PictureView::paintArea(QPainter& painter, qreal /*layoutScale*/) const
{
    // Without smoothing, an enlarged picture keeps its edges.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(0, 0, picture_);
}

void PictureView::paintEvent(QPaintEvent* event)
{
    // Drawn the same way as the ray overlay above it, so on a scaled screen both map every
    // picture pixel onto the same device pixels. Only the parts that need it are drawn, each
    // rectangle on its own: a simple clip keeps the painter on its fast copy, or in an enlarged
    // layout on its fast enlargement, which a transformed painter would leave for a general one
    // that took 2.5 times as long.
    QPainter painter(this);
    const bool enlarged = areaScale() != 1.0;
    for (const QRect& rect : event->region()) {
        painter.setClipRect(rect);
        if (enlarged)
            painter.drawImage(QRectF(this->rect()), picture_, QRectF(picture_.rect()));
        else
            painter.drawImage(0, 0, picture_);
    }
}
