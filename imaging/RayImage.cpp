/*
 * Gives the tracer a QImage's own pixels to draw into, then lays the result over a copy of the
 * picture.
 */
#include "RayImage.h"

#include "FieldMap.h"

#include <QPainter>

// image_ must be initialised before target_, which draws through a pointer to its pixels.
RayImage::RayImage()
    : image_(sim::kAreaWidth, sim::kAreaHeight, QImage::Format_ARGB32_Premultiplied)
    , target_(reinterpret_cast<std::uint32_t*>(image_.bits()), image_.width(), image_.height(),
              int(image_.bytesPerLine() / 4), 0u)
{
    image_.fill(Qt::transparent);
}

QImage RayImage::composedOver(const QImage& fieldMap) const
{
    QImage area = fieldMap.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&area);
    painter.drawImage(0, 0, image_);
    return area;
}
