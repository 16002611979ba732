#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

/// A picture shown unscaled from the widget's top-left corner, one picture pixel per layout pixel.
/// The form file sets it through the pixmap property.
class PictureView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QPixmap pixmap READ pixmap WRITE setPixmap)

public:
    explicit PictureView(QWidget* parent = nullptr);

    QPixmap pixmap() const { return QPixmap::fromImage(picture_); }
    void setPixmap(const QPixmap& pixmap);

    const QImage& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};
