#pragma once

#include "AreaLayer.h"

#include <QImage>
#include <QPixmap>

/// A picture drawn from the widget's top-left corner, one picture pixel per layout pixel: the
/// field map under the rays. In an enlarged layout every picture pixel becomes a sharp block, never
/// a blur. The form file sets it through the pixmap property.
class PictureView : public AreaLayer
{
    Q_OBJECT
    Q_PROPERTY(QPixmap pixmap READ pixmap WRITE setPixmap)

public:
    explicit PictureView(QWidget* parent = nullptr);

    QPixmap pixmap() const { return QPixmap::fromImage(picture_); }
    void setPixmap(const QPixmap& pixmap);

    const QImage& picture() const { return picture_; }

    void paintArea(QPainter& painter, qreal layoutScale) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};
